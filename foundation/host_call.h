// Calling the host's own functions from a plug-in.
#pragma once

#include <initializer_list>

#include <mex.h>

namespace tavo {

// name(args...) with one result; an error in it ends the call as the
// host's errors do. Under Octave through builtin, so that no function of
// the user's with the same name stands in for it (MATLAB has some of these
// as functions that builtin does not reach). At most 15 arguments; the caller
// keeps them.
mxArray *call_host(const char *name, std::initializer_list<mxArray *> args);
mxArray *call_host(const char *name, int nargs, mxArray *const *args);

}  // namespace tavo

/*
 * Forwards a named call with one result to the host through mexCallMATLAB.
 */
#include "host_call.h"

namespace tavo {

mxArray *call_host(const char *name, int nargs, mxArray *const *args) {
    mxArray *in[16];
    // One of the 16 slots is reserved for the name that builtin takes first.
    if (nargs > 15) mexErrMsgTxt("Too many arguments for a host call.");
    int n = 0;
#ifdef HAVE_OCTAVE
    in[n++] = mxCreateString(name);
    const char *function = "builtin";
#else
    const char *function = name;
#endif
    for (int i = 0; i < nargs; i++) in[n++] = args[i];
    mxArray *out = nullptr;
    mexCallMATLAB(1, &out, n, in, function);
#ifdef HAVE_OCTAVE
    // Only the name string was made here.
    mxDestroyArray(in[0]);
#endif
    return out;
}

mxArray *call_host(const char *name, std::initializer_list<mxArray *> args) {
    return call_host(name, static_cast<int>(args.size()), args.begin());
}

}  // namespace tavo

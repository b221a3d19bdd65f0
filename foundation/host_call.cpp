#include "host_call.h"

namespace tavo {

mxArray *call_host(const char *name, std::initializer_list<mxArray *> args) {
    mxArray *in[4];
    if (args.size() > 3) mexErrMsgTxt("Too many arguments for a host call.");
    int n = 0;
#ifdef HAVE_OCTAVE
    in[n++] = mxCreateString(name);
    const char *function = "builtin";
#else
    const char *function = name;
#endif
    for (mxArray *a : args) in[n++] = a;
    mxArray *out = nullptr;
    mexCallMATLAB(1, &out, n, in, function);
#ifdef HAVE_OCTAVE
    mxDestroyArray(in[0]);
#endif
    return out;
}

}  // namespace tavo

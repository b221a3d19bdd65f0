#include "sample_reading.h"

#include <wfdb/wfdb.h>

#include "gateway.h"

namespace tavo {

namespace {

// Counting pass of the one-input form: vectors from the start of the
// record, always counted with getvec; the code that ends it is not
// reported.
mwSize count_vectors(WFDB_Sample *buffer) {
    isigsettime(0);
    mwSize count = 0;
    while (getvec(buffer) > 0) count++;
    isigsettime(0);
    return count;
}

}  // namespace

void read_sample_matrix(int nrhs, const mxArray *prhs[], mxArray **result, ReadKind kind) {
    require_at_least(nrhs, 1, "At least one input argument.");
    require_at_most(nrhs, 3, "Too many input arguments");

    unsigned nsig = count_arg(prhs[0], "NSIG");
    WFDB_Sample *buffer = sample_buffer(nsig, kind);

    mwSize nsamp;
    if (nrhs == 1) {
        nsamp = count_vectors(buffer);
    } else {
        nsamp = count_arg(prhs[1], "NSAMP");
        if (nrhs == 3) {
            WFDB_Time time = static_cast<WFDB_Time>(
                integer_arg(prhs[2], "TIME", -(1LL << 53), 1LL << 53));
            isigsettime(time);
        }
    }

    *result = mxCreateDoubleMatrix(nsamp, nsig, mxREAL);
    double *out = mxGetPr(*result);
    for (mwSize r = 0; r < nsamp; r++) {
        int status = kind == ReadKind::vector ? getvec(buffer) : getframe(buffer);
        if (status < 0) {
            const CodeMessage codes[] = {
                {-4, "Failure: checksum error"},
                {-3, "Failure: unexpected physical end of file"}};
            raise_library_code(status, codes, "Unexpected Failure", Fallback::print_code);
        }
        for (mwSize c = 0; c < nsig; c++) out[r + c * nsamp] = buffer[c];
    }
}

}  // namespace tavo

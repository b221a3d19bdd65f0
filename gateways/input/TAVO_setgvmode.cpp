// TAVO_setgvmode(MODE): chooses low ("WFDB_LOWRES") or high ("WFDB_HIGHRES")
// resolution for sample reading.
#include "gateway.h"

#include <cstring>

#include <wfdb/wfdb.h>

namespace {

// Exact, case-sensitive equality of the whole string: no prefix, no blank,
// nothing after a zero character.
bool is_keyword(const mxArray *value, const char *text, const char *keyword) {
    return static_cast<size_t>(tavo::element_count(value)) == std::strlen(keyword) && std::strcmp(text, keyword) == 0;
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input required");
    char *mode = tavo::string_arg(prhs[0], "MODE must be a string");
    if (is_keyword(prhs[0], mode, "WFDB_LOWRES")) {
        setgvmode(WFDB_LOWRES);
    } else if (is_keyword(prhs[0], mode, "WFDB_HIGHRES")) {
        setgvmode(WFDB_HIGHRES);
    } else {
        mexPrintf("MODE: %s unknown.\n", mode);
        tavo::raise("Use WFDB_LOWRES or WFDB_HIGHRES");
    }
    mxFree(mode);
}

// TAVO_annopen(RECORD, ANNINFO): opens the annotators of a record, each
// named with its stat keyword.
#include <cstring>

#include <wfdb/wfdb.h>

#include "gateway.h"

namespace {

struct StatKeyword {
    const char *keyword;
    int stat;
};

// Tried in this order; the whole text must match.
const StatKeyword kStats[] = {{"WFDB_WRITE", WFDB_WRITE},
                              {"WFDB_READ", WFDB_READ},
                              {"WFDB_AHA_READ", WFDB_AHA_READ},
                              {"WFDB_AHA_WRITE", WFDB_AHA_WRITE}};

}  // namespace

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 2, "Two inputs required.");
    char *record = tavo::string_arg(prhs[0], "RECORD must be a string.");
    const mxArray *anninfo = prhs[1];
    if (!mxIsStruct(anninfo)) tavo::raise("ANNINFO must be a structure.");

    mwSize count = tavo::element_count(anninfo);
    WFDB_Anninfo *info = static_cast<WFDB_Anninfo *>(mxCalloc(count > 0 ? count : 1, sizeof *info));
    // An empty ANNINFO only closes the annotators: no field is read then.
    int name_field = count > 0 ? tavo::field_number_arg(anninfo, "name", "ANNINFO") : -1;
    int stat_field = count > 0 ? tavo::field_number_arg(anninfo, "stat", "ANNINFO") : -1;

    // Every element is converted before anything is opened, so a bad one
    // leaves the open annotators as they were.
    for (mwIndex i = 0; i < count; i++) {
        info[i].name = tavo::string_arg(tavo::field_arg(anninfo, i, name_field, "name", "ANNINFO"),
                                        "ANNINFO.name must be a string.");
        char *stat = tavo::string_arg(tavo::field_arg(anninfo, i, stat_field, "stat", "ANNINFO"),
                                      "ANNINFO.stat must be a string.");
        bool known = false;
        for (const StatKeyword &k : kStats) {
            if (std::strcmp(stat, k.keyword) == 0) {
                info[i].stat = k.stat;
                known = true;
                break;
            }
        }
        if (!known) {
            mexPrintf("%s\n", stat);
            tavo::raise("Unknown stat");
        }
    }

    int result = annopen(record, info, static_cast<unsigned>(count));
    if (result < 0) {
        const tavo::CodeMessage codes[] = {
            {-3, "Failure: unable to open input annotation file"},
            {-4, "Failure: unable to open output annotation file"},
            {-5, "Failure: illegal stat specified for annotation file"}};
        tavo::raise_library_code(result, codes, "Failure. Unknown error.", tavo::Fallback::silent);
    }
}

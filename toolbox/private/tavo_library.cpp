// The library calls the high-level functions need and no gateway offers:
//   S = tavo_library('segments')        getseginfo: struct array with the
//                                        fields name, length, start
//   [status, message] = tavo_library('setmsheader', RECORD, NAMES)
//   [status, message] = tavo_library('setannstr', CODE, MNEMONIC)
//   [status, message] = tavo_library('setanndesc', CODE, DESCRIPTION)
//   M = tavo_library('annstr', CODES)    mnemonics (labels included), a cell column
//   C = tavo_library('strann', NAMES)    codes of mnemonics (0: none), a column
//   [N, FILES] = tavo_library('header', RECORD)
//                                        the signals RECORD's header describes
//                                        (or the library's negative code) and
//                                        the signal file of each, a cell column:
//                                        isigopen with a negative count, which
//                                        opens none and closes those open
//   [LENGTH, SKEW, BASE] = tavo_library('extent', NSIG)
//                                        of the open record of NSIG signals: its
//                                        end (strtim "e", in the mode in force),
//                                        its largest skew in frames, and the
//                                        time of sample 0 with milliseconds
// Private to the toolbox: callers go through tavo_library_call, which makes
// sure the signal library is loaded first.
#include <cstring>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "gateway.h"

namespace {

// The status of a call that may fail, and the library's message then.
void status_result(int nlhs, mxArray *plhs[], int status) {
    plhs[0] = mxCreateDoubleScalar(status);
    if (nlhs > 1) {
        std::string message = status < 0 ? wfdberror() : "";
        while (!message.empty() && message.back() == '\n') message.pop_back();
        plhs[1] = mxCreateString(message.c_str());
    }
}

void segments(mxArray *plhs[]) {
    WFDB_Seginfo *table = nullptr;
    int n = getseginfo(&table);
    if (table == nullptr) n = 0;
    const char *fields[] = {"name", "length", "start"};
    mxArray *s = mxCreateStructMatrix(static_cast<mwSize>(n), 1, 3, fields);
    for (int i = 0; i < n; i++) {
        mxSetFieldByNumber(s, i, 0, mxCreateString(table[i].recname));
        mxSetFieldByNumber(s, i, 1, mxCreateDoubleScalar(static_cast<double>(table[i].nsamp)));
        mxSetFieldByNumber(s, i, 2, mxCreateDoubleScalar(static_cast<double>(table[i].samp0)));
    }
    plhs[0] = s;
}

void master_header(int nlhs, mxArray *plhs[], const mxArray *prhs[]) {
    char *record = tavo::string_arg(prhs[1], "RECORD must be a string.");
    if (!mxIsCell(prhs[2])) tavo::raise("NAMES must be a cell array of strings.");
    mwSize n = tavo::element_count(prhs[2]);
    std::vector<char *> names;
    for (mwIndex i = 0; i < n; i++)
        names.push_back(tavo::string_arg(mxGetCell(prhs[2], i), "NAMES must be a cell array of strings."));
    status_result(nlhs, plhs, setmsheader(record, names.data(), static_cast<unsigned>(n)));
}

void header_signals(int nlhs, mxArray *plhs[], const mxArray *prhs[]) {
    char *record = tavo::string_arg(prhs[1], "RECORD must be a string.");
    // The caller opens the record next, which prints the header's warnings:
    // here they are printed only when the header cannot be read.
    wfdbquiet();
    int n = isigopen(record, nullptr, 0);
    wfdbverbose();
    if (n < 0) n = isigopen(record, nullptr, 0);
    mxArray *files = mxCreateCellMatrix(n > 0 ? static_cast<mwSize>(n) : 0, 1);
    if (n > 0) {
        auto *described = static_cast<WFDB_Siginfo *>(mxCalloc(static_cast<mwSize>(n), sizeof(WFDB_Siginfo)));
        wfdbquiet();
        int m = isigopen(record, described, -n);
        wfdbverbose();
        for (int i = 0; i < n && i < m; i++)
            mxSetCell(files, static_cast<mwIndex>(i), mxCreateString(described[i].fname ? described[i].fname : ""));
    }
    plhs[0] = mxCreateDoubleScalar(n);
    if (nlhs > 1) plhs[1] = files;
    else mxDestroyArray(files);
}

void extent(int nlhs, mxArray *plhs[], const mxArray *prhs[]) {
    unsigned nsig = tavo::count_arg(prhs[1], "NSIG");
    char end[] = "e";
    plhs[0] = mxCreateDoubleScalar(static_cast<double>(strtim(end)));
    int skew = 0;
    for (unsigned s = 0; s < nsig; s++) {
        int k = wfdbgetskew(static_cast<WFDB_Signal>(s));
        if (k > skew) skew = k;
    }
    if (nlhs > 1) plhs[1] = mxCreateDoubleScalar(skew);
    if (nlhs > 2) plhs[2] = mxCreateString(mstimstr(0));
}

}  // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_at_least(nrhs, 1, "A command is required.");
    const std::string command = tavo::string_arg(prhs[0], "COMMAND must be a string.");
    if (command == "segments") {
        segments(plhs);
    } else if (command == "setmsheader") {
        tavo::require_exactly(nrhs, 3, "setmsheader takes RECORD and NAMES.");
        master_header(nlhs, plhs, prhs);
    } else if (command == "setannstr" || command == "setanndesc") {
        tavo::require_exactly(nrhs, 3, "A code and a text are required.");
        int code = static_cast<int>(tavo::integer_arg(prhs[1], "CODE", -1000, 1000));
        char *text = tavo::string_arg(prhs[2], "TEXT must be a string.");
        status_result(nlhs, plhs, command == "setannstr" ? setannstr(code, text) : setanndesc(code, text));
    } else if (command == "annstr") {
        tavo::require_exactly(nrhs, 2, "CODES are required.");
        if (!mxIsDouble(prhs[1]) || mxIsComplex(prhs[1]) || mxIsSparse(prhs[1]))
            tavo::raise("CODES must be a real double array.");
        mwSize n = tavo::element_count(prhs[1]);
        mxArray *out = mxCreateCellMatrix(n, 1);
        const double *codes = mxGetPr(prhs[1]);
        for (mwIndex i = 0; i < n; i++) {
            double c = codes[i];
            if (!(c >= -1e6 && c <= 1e6)) tavo::raise("CODES must be annotation codes.");
            mxSetCell(out, i, mxCreateString(annstr(static_cast<int>(c))));
        }
        plhs[0] = out;
    } else if (command == "strann") {
        tavo::require_exactly(nrhs, 2, "NAMES are required.");
        if (!mxIsCell(prhs[1])) tavo::raise("NAMES must be a cell array of strings.");
        mwSize n = tavo::element_count(prhs[1]);
        mxArray *out = mxCreateDoubleMatrix(n, 1, mxREAL);
        double *codes = mxGetPr(out);
        for (mwIndex i = 0; i < n; i++)
            codes[i] = strann(tavo::string_arg(mxGetCell(prhs[1], i), "NAMES must be a cell array of strings."));
        plhs[0] = out;
    } else if (command == "header") {
        tavo::require_exactly(nrhs, 2, "header takes RECORD.");
        header_signals(nlhs, plhs, prhs);
    } else if (command == "extent") {
        tavo::require_exactly(nrhs, 2, "extent takes NSIG.");
        extent(nlhs, plhs, prhs);
    } else {
        tavo::raise("Unknown command.");
    }
}

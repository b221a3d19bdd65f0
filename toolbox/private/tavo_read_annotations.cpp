// The annotations of one open input annotator as columns, for tavo_rdann
// (a private plug-in of the toolbox, linked against the same signal
// library as the gateways):
//
//   [TIME, ANNTYP, SUBTYP, CHAN, NUM, AUXAT, AUXTEXT] =
//       tavo_read_annotations(ANNOTATOR)
//
// reads from the annotator's position to the end of its file: n-by-1
// double columns of the numbers (anntyp, subtyp and num signed, chan
// unsigned), AUXAT, the rows that have an aux text, and AUXTEXT, those
// texts (a cell column, each up to its first zero byte), so that the many
// annotations without aux cost the caller one shared empty string.
// A file that ends in mid-annotation raises "unexpected physical end of
// file"; other failures "Failure: <code>".
#include "gateway.h"
#include "result_matrix.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

namespace {

struct Gathered {
    std::vector<WFDB_Time> time;
    std::vector<int8_t> anntyp, subtyp, num;
    std::vector<uint8_t> chan;
    std::vector<double> aux_at;
    std::vector<std::string> aux_text;
};

mxArray *column(const std::vector<double> &values) {
    mxArray *m = tavo::result_matrix(values.size(), 1);
    double *out = mxGetPr(m);
    for (size_t i = 0; i < values.size(); i++) out[i] = values[i];
    return m;
}

template <typename T>
mxArray *column_of(const std::vector<T> &values) {
    mxArray *m = tavo::result_matrix(values.size(), 1);
    double *out = mxGetPr(m);
    for (size_t i = 0; i < values.size(); i++) out[i] = static_cast<double>(values[i]);
    return m;
}

mxArray *texts(const std::vector<std::string> &values) {
    mxArray *cell = mxCreateCellMatrix(values.size(), 1);
    for (size_t i = 0; i < values.size(); i++)
        mxSetCell(cell, static_cast<mwIndex>(i), mxCreateString(values[i].c_str()));
    return cell;
}

}  // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "tavo_read_annotations: ANNOTATOR is required");
    WFDB_Annotator annotator = static_cast<WFDB_Annotator>(
        tavo::integer_arg(prhs[0], "ANNOTATOR", 0, 0x7FFFFFFF));

    Gathered g;
    WFDB_Annotation a;
    int status;
    while ((status = getann(annotator, &a)) == 0) {
        g.time.push_back(a.time);
        g.anntyp.push_back(static_cast<int8_t>(a.anntyp));
        g.subtyp.push_back(a.subtyp);
        g.chan.push_back(a.chan);
        g.num.push_back(a.num);
        if (a.aux != nullptr && a.aux[0] != 0 && a.aux[1] != 0) {
            // The text after the length byte, up to its first zero byte (the
            // library's aux strings end in one within 255 bytes), as
            // TAVO_getann reads it.
            const char *text = reinterpret_cast<const char *>(a.aux + 1);
            g.aux_at.push_back(static_cast<double>(g.time.size()));
            g.aux_text.emplace_back(text, strnlen(text, 255));
        }
    }
    if (status == -3) tavo::raise("unexpected physical end of file");
    if (status != -1) {
        char message[64];
        std::snprintf(message, sizeof message, "Failure: %d", status);
        tavo::raise(message);
    }

    plhs[0] = column_of(g.time);
    mxArray *outputs[] = {column_of(g.anntyp), column_of(g.subtyp), column_of(g.chan), column_of(g.num),
                          column(g.aux_at), texts(g.aux_text)};
    for (int k = 0; k < 6; k++) {
        if (nlhs > k + 1) plhs[k + 1] = outputs[k];
        else mxDestroyArray(outputs[k]);
    }
}

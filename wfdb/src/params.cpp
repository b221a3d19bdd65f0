/*
 * Keeps the record-wide parameters in one shared object, which header_record_line reads and the
 * functions here derive, reset or restore.
 */
#include "params.h"

#include <cstring>

#include <wfdb/wfdb.h>

namespace wfdb {

RecordParams &params() {
    // Never deleted, so references stay valid even during exit.
    static RecordParams *state = new RecordParams;
    return *state;
}

void update_sfreq() {
    RecordParams &p = params();
    int spf = p.ispfmax > 0 ? p.ispfmax : 1;
    // With WFDB_HIGHRES, ffreq 250 and ispfmax 4 give 1000.
    p.sfreq = (p.gvmode & WFDB_HIGHRES) ? p.ffreq * spf : p.ffreq;
}

void set_current_record(const char *record) {
    if (record == nullptr) return;
    const char *last = std::strrchr(record, '/');
    std::string name = last ? last + 1 : record;
    // A final "-" leaves the previous name standing.
    if (name == "-") return;
    if (name.size() > WFDB_MAXRNL) name.resize(WFDB_MAXRNL);
    params().currec = name;
}

void restart_record_params() {
    RecordParams &p = params();
    p.ffreq = p.sfreq = p.cfreq = p.bcount = 0;
    p.btime = p.bdate = p.nsamples = 0;
}

void restore_initial_params() { params() = RecordParams(); }

// Unlike restart_record_params, this clears ifreq but keeps cfreq and bcount.
void reset_params_on_quit() {
    RecordParams &p = params();
    p.btime = p.bdate = p.nsamples = 0;
    p.sfreq = p.ifreq = p.ffreq = 0;
}

}  // namespace wfdb

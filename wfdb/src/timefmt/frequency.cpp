// The sampling frequency, the counter frequency and the base counter value.
#include <cmath>

#include "messages.h"
#include "params.h"
#include "timefmt.h"

namespace wfdb {

double time_frequency() {
    const RecordParams &p = params();
    if (p.ifreq > 0) return p.ifreq;
    if (p.sfreq > 0) return p.sfreq;
    return 1.0;
}

}  // namespace wfdb

extern "C" {

int setsampfreq(WFDB_Frequency f) {
    // NaN and infinity are refused as a negative frequency is: every time
    // conversion would turn them into meaningless counts.
    if (!(f >= 0) || std::isinf(f)) {
        wfdb::report("setsampfreq: sampling frequency must not be negative\n");
        return -1;
    }
    wfdb::params().ffreq = f;
    wfdb::update_sfreq();
    return 0;
}

void setcfreq(WFDB_Frequency f) { wfdb::params().cfreq = f; }

WFDB_Frequency getcfreq(void) {
    const wfdb::RecordParams &p = wfdb::params();
    return p.cfreq > 0 ? p.cfreq : p.ffreq;
}

void setbasecount(double count) { wfdb::params().bcount = count; }

double getbasecount(void) { return wfdb::params().bcount; }

}

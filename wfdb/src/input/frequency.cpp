// The resolution mode and the frequencies seen by getvec: setgvmode,
// getgvmode, getspf, getifreq, setifreq, sampfreq.
#include <cmath>
#include <cstdlib>

#include <wfdb/wfdb.h>

#include "annotations/annotations.h"
#include "header.h"
#include "messages.h"
#include "params.h"
#include "path.h"
#include "state.h"

extern "C" void setgvmode(int mode) {
    if (mode < 0) {
        const char *env = std::getenv("WFDBGVMODE");
        mode = env ? std::atoi(env) : 0;
    }
    // Only the resolution bit is kept: WFDB_GVPAD cannot be switched on.
    wfdb::params().gvmode = mode & WFDB_HIGHRES;
    wfdb::update_sfreq();
    wfdb::input::signals_changed_resampling();
}

extern "C" int getgvmode(void) { return wfdb::params().gvmode; }

extern "C" int getspf(void) {
    const wfdb::RecordParams &p = wfdb::params();
    if (p.sfreq != p.ffreq && p.ffreq > 0) return static_cast<int>(p.sfreq / p.ffreq + 0.5);
    return 1;
}

extern "C" WFDB_Frequency getifreq(void) {
    const wfdb::RecordParams &p = wfdb::params();
    return p.ifreq > 0 ? p.ifreq : p.sfreq;
}

extern "C" int setifreq(WFDB_Frequency f) {
    using namespace wfdb;
    RecordParams &p = params();
    input::InputState &st = input::state();
    double g = p.sfreq;
    if (!(g > 0)) {
        p.ifreq = 0;
        st.resampler.active = false;
        input::signals_changed_resampling();
        report("setifreq: no open input record\n");
        return -1;
    }
    if (!(f > 0) || !std::isfinite(f)) {
        p.ifreq = 0;
        st.resampler.active = false;
        input::signals_changed_resampling();
        report("setifreq: improper frequency %g (must be > 0)\n", f);
        return -1;
    }
    p.ifreq = f;
    // The greatest common divisor of the two frequencies, to 0.005 Hz:
    // input and output samples are whole numbers of its periods.
    double a = f > g ? f : g, b = f > g ? g : f;
    for (int i = 0; i < 100 && b >= 0.005; i++) {
        double rest = std::fmod(a, b);
        a = b;
        b = (rest < 0.005 || a - rest < 0.005) ? 0 : rest;
    }
    double gcd = b >= 0.005 ? b : a;
    input::Resampler &r = st.resampler;
    r = input::Resampler();
    r.active = true;
    r.in_ticks = static_cast<long>(f / gcd + 0.5);
    r.out_ticks = static_cast<long>(g / gcd + 0.5);
    if (r.in_ticks < 1) r.in_ticks = 1;
    if (r.out_ticks < 1) r.out_ticks = 1;
    input::signals_changed_resampling();
    // Annotations written from now on are in these units too, and say so.
    set_output_time_resolution(f);
    return 0;
}

extern "C" WFDB_Frequency sampfreq(char *record) {
    using namespace wfdb;
    RecordParams &p = params();
    if (record == nullptr) return p.sfreq;
    strip_hea(record);
    set_current_record(record);
    p.ffreq = p.sfreq = 0;
    // Asking a record's frequency is no open: the length in force stays
    // that of the record being read (or becomes this one's if none is),
    // and no length is compared, so there is nothing to warn about.
    long length = p.nsamples;
    p.nsamples = 0;
    Header h;
    int status = read_header(record, h);
    if (length != 0) p.nsamples = length;
    if (status < 0) return status;
    // With multi-frequency inputs open in high resolution, the frequency
    // getvec delivers at.
    input::update_sfreq_after_header(h);
    return p.sfreq;
}

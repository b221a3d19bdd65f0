// Unit conversion: ADC units, physical units and microvolts, with the gain
// and baseline of each input signal of the last isigopen that opened any.
// The table outlives the signals, so conversions still work after the
// inputs close or a later open fails; a signal outside it converts with
// gain 200 and baseline 0.
#include "convert.h"

#include <climits>
#include <cmath>
#include <vector>

namespace wfdb {

namespace {

struct Calibration {
    double gain;   // ADC units per physical unit, never 0
    int baseline;  // ADC value of physical 0
};

std::vector<Calibration> &conversion_table() {
    static auto *table = new std::vector<Calibration>;
    return *table;
}

Calibration calibration(WFDB_Signal s) {
    const std::vector<Calibration> &table = conversion_table();
    if (s < table.size()) return table[s];
    return {WFDB_DEFGAIN, 0};
}

// Half away from zero.
double rounded(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

// Into the range of WFDB_Sample: results beyond it saturate, and NaN gives
// the smallest value, as the hardware conversion does.
WFDB_Sample saturated(double x) {
    if (!(x > static_cast<double>(INT_MIN))) return INT_MIN;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<WFDB_Sample>(x);
}

}  // namespace

void set_conversion_table(const WFDB_Siginfo *signals, unsigned count) {
    std::vector<Calibration> &table = conversion_table();
    table.clear();
    for (unsigned i = 0; i < count; i++)
        table.push_back({signals[i].gain != 0 ? signals[i].gain : WFDB_DEFGAIN, signals[i].baseline});
}

void conversion_quit() { conversion_table().clear(); }

}  // namespace wfdb

extern "C" {

double aduphys(WFDB_Signal s, WFDB_Sample a) {
    wfdb::Calibration c = wfdb::calibration(s);
    return (a - static_cast<double>(c.baseline)) / c.gain;
}

WFDB_Sample physadu(WFDB_Signal s, double v) {
    wfdb::Calibration c = wfdb::calibration(s);
    // The baseline is added after rounding, in ADC units.
    return wfdb::saturated(wfdb::rounded(v * c.gain) + c.baseline);
}

WFDB_Sample muvadu(WFDB_Signal s, int microvolts) {
    return wfdb::saturated(wfdb::rounded(wfdb::calibration(s).gain * microvolts * 0.001));
}

int adumuv(WFDB_Signal s, WFDB_Sample a) {
    return wfdb::saturated(wfdb::rounded(a * 1000.0 / wfdb::calibration(s).gain));
}

}

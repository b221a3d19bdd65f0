// Parsing time strings (strtim): sample numbers, counter values, elapsed
// times and times of day, in sample intervals.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bounds.h"
#include "input.h"
#include "output.h"
#include "params.h"
#include "timefmt.h"

namespace wfdb {

namespace {

bool high_resolution() { return (params().gvmode & WFDB_HIGHRES) != 0; }

long samples_per_frame() { return params().ispfmax > 0 ? params().ispfmax : 1; }

// "S", "M:S" or "H:M:S", each field a decimal number; a fourth field is
// ignored. Text that is not a number counts as 0.
double elapsed_seconds(const char *text) {
    char *end;
    double x = std::strtod(text, &end);
    if (*end == ':') {
        double y = std::strtod(end + 1, &end);
        if (*end == ':') {
            double z = std::strtod(end + 1, &end);
            x = 3600.0 * x + 60.0 * y + z;
        } else {
            x = 60.0 * x + y;
        }
    }
    return x;
}

// "[T]", "[T d]" or "[T dd/mm/yyyy]" (text after the "["): samples from the
// base time to that time of day, as a count >= 0 for times after the base.
// T itself is read as an elapsed time, never as another bracketed form.
WFDB_Time time_of_day(const char *text, double freq) {
    const RecordParams &p = params();
    const char *close = std::strchr(text, ']');
    if (close == nullptr) return 0;
    const char *blank = std::strchr(text, ' ');
    long days;
    if (blank == nullptr || blank > close) {
        days = 0;
    } else {
        const char *slash = std::strchr(blank + 1, '/');
        if (slash == nullptr || slash > close)
            days = std::strtol(blank + 1, nullptr, 10);
        else
            days = parse_date(blank + 1) - p.bdate;
    }
    double x = static_cast<double>(to_time(elapsed_seconds(text) * 1000.0 + 0.5)) -
               static_cast<double>(p.btime);
    if (days > 0) x += static_cast<double>(days) * 86400000.0;
    return to_time(x * freq / 1000.0 + 0.5);
}

}  // namespace

WFDB_Time to_time(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return LONG_MAX;
    if (value <= -9223372036854775807.0) return LONG_MIN;
    return static_cast<WFDB_Time>(value);
}

WFDB_Time parse_time(const char *text, double freq) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') text++;
    const RecordParams &p = params();
    switch (*text) {
    case 'c':  // a counter value
        if (p.cfreq > 0) return to_time((std::strtod(text + 1, nullptr) - p.bcount) * freq / p.cfreq);
        return std::strtol(text + 1, nullptr, 10);
    case 'e':  // the end of the record
        return saturating_product(p.nsamples, high_resolution() ? samples_per_frame() : 1);
    case 'f':  // a frame number
        return to_time(static_cast<double>(std::strtol(text + 1, nullptr, 10)) * freq / p.ffreq);
    case 'i':  // the next input sample
        return to_time(static_cast<double>(input_frame_counter()) *
                       (p.ifreq > 0 ? p.ifreq / p.sfreq : 1.0) *
                       static_cast<double>(high_resolution() ? samples_per_frame() : 1));
    case 'o':  // frames written so far
        return output_frame_counter();
    case 's':  // a sample number
        return std::strtol(text + 1, nullptr, 10);
    case '[': {  // a time of day: counted back from the base time, so <= 0 after it
        WFDB_Time t = time_of_day(text + 1, freq);
        return t == LONG_MIN ? LONG_MAX : -t;
    }
    default:
        return to_time(elapsed_seconds(text) * freq + 0.5);
    }
}

}  // namespace wfdb

extern "C" WFDB_Time strtim(char *string) {
    return string ? wfdb::parse_time(string, wfdb::time_frequency()) : 0;
}

// Time strings: timstr and mstimstr, in elapsed form ("   1:02", " 1:00:00")
// or as a time of day after the base time ("[08:30:00 25/04/1989]").
#include <climits>
#include <cmath>
#include <cstdio>

#include "params.h"
#include "timefmt.h"

namespace wfdb {

namespace {

struct TimeStrings {
    std::string timstr;
    std::string mstimstr;
};

TimeStrings &strings_state() {
    static TimeStrings *state = new TimeStrings;
    return *state;
}

// Milliseconds rounded from a remainder that is normally within one second;
// anything else (a count beyond WFDB_Time) shows as 0.
int rounded_ms(double ms) {
    return (ms > -1001.0 && ms < 1001.0) ? static_cast<int>(ms) : 0;
}

bool is_time_of_day(WFDB_Time t) {
    const RecordParams &p = params();
    return t <= 0 && (p.btime != 0 || p.bdate != 0);
}

// "[HH:MM:SS(.mmm)<date>]": -t samples after the base time. The date is
// worked out on every call from the base date and the day count.
std::string time_of_day_text(WFDB_Time t, bool with_ms) {
    const RecordParams &p = params();
    double x = static_cast<double>(p.btime) - static_cast<double>(t) * 1000.0 / time_frequency();
    long s = to_time(x / 1000.0);
    int ms = rounded_ms(x - static_cast<double>(s) * 1000.0 + 0.5);
    if (ms == 1000 && s < LONG_MAX) {
        ms = 0;
        s++;
    }
    long seconds = s % 60, minutes = (s / 60) % 60, hours = (s / 3600) % 24;
    long days = s / 86400;

    std::string date;
    if (p.bdate > 0) {
        date = date_text(p.bdate + days);
    } else if (days != 0) {
        char text[32];
        std::snprintf(text, sizeof text, " %ld", days);
        date = text;
    }
    char text[128];
    if (with_ms)
        std::snprintf(text, sizeof text, "[%02ld:%02ld:%02ld.%03d%s]", hours, minutes, seconds, ms,
                      date.c_str());
    else
        std::snprintf(text, sizeof text, "[%02ld:%02ld:%02ld%s]", hours, minutes, seconds,
                      date.c_str());
    return text;
}

std::string time_text(WFDB_Time t, bool with_ms) {
    if (is_time_of_day(t)) return time_of_day_text(t, with_ms);
    return elapsed_time_text(static_cast<double>(t), time_frequency(), with_ms);
}

}  // namespace

std::string elapsed_time_text(double ticks, double freq, bool with_ms) {
    double t = std::fabs(ticks);
    long seconds = to_time(t / freq);
    int ms = rounded_ms((t - static_cast<double>(seconds) * freq) * 1000.0 / freq + 0.5);
    // The seconds come from the rounded milliseconds, also without them.
    if (ms == 1000 && seconds < LONG_MAX) {
        ms = 0;
        seconds++;
    }
    long hours = seconds / 3600;
    long minutes = (seconds / 60) % 60;
    long secs = seconds % 60;
    char text[64];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%2ld:%02ld:%02ld", hours, minutes, secs);
    else
        std::snprintf(text, sizeof text, "   %2ld:%02ld", minutes, secs);
    std::string out = text;
    if (with_ms) {
        std::snprintf(text, sizeof text, ".%03d", ms);
        out += text;
    }
    return out;
}

}  // namespace wfdb

extern "C" {

char *timstr(WFDB_Time t) {
    std::string &text = wfdb::strings_state().timstr;
    text = wfdb::time_text(t, false);
    return text.data();
}

char *mstimstr(WFDB_Time t) {
    std::string &text = wfdb::strings_state().mstimstr;
    text = wfdb::time_text(t, true);
    return text.data();
}

}

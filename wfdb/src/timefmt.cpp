/*
 * Formats tick counts as elapsed-time text and keeps the frequencies and base counter value in the
 * shared params() record. The string conversions and setbasetime ignore their arguments and return
 * constants.
 */
#include "timefmt.h"

#include <cmath>
#include <cstdio>

#include <wfdb/wfdb.h>

#include "params.h"

namespace wfdb {

std::string elapsed_time_text(double ticks, double freq, bool with_ms) {
    double t = std::fabs(ticks);
    long seconds = static_cast<long>(t / freq);
    // Rounds the remainder to the nearest millisecond, which can reach 1000: 19999 ticks at 10000
    // give 1 s and 999.9 ms, carried below to 2 s and 0 ms, even when milliseconds are not
    // printed.
    int ms = static_cast<int>((t - static_cast<double>(seconds) * freq) * 1000.0 / freq + 0.5);
    if (ms >= 1000) {
        ms -= 1000;
        seconds++;
    }
    long hours = seconds / 3600;
    int minutes = static_cast<int>((seconds / 60) % 60);
    int secs = static_cast<int>(seconds % 60);
    char text[64];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%2ld:%02d:%02d", hours, minutes, secs);
    else
        std::snprintf(text, sizeof text, "   %2d:%02d", minutes, secs);
    std::string out = text;
    if (with_ms) {
        std::snprintf(text, sizeof text, ".%03d", ms);
        out += text;
    }
    return out;
}

}  // namespace wfdb

// Placeholders until the time functions land.
extern "C" {
int setsampfreq(WFDB_Frequency f) {
    // A refused frequency leaves ffreq as it was.
    if (f < 0) return -1;
    wfdb::params().ffreq = f;
    wfdb::update_sfreq();
    return 0;
}
int setbasetime(char *) { return 0; }
void setbasecount(double count) { wfdb::params().bcount = count; }
double getbasecount(void) { return wfdb::params().bcount; }
void setcfreq(WFDB_Frequency f) { wfdb::params().cfreq = f; }
// A counter frequency of zero or below counts as unset, so ffreq stands in.
WFDB_Frequency getcfreq(void) { return wfdb::params().cfreq > 0 ? wfdb::params().cfreq : wfdb::params().ffreq; }
char *timstr(WFDB_Time) { return const_cast<char *>(""); }
char *mstimstr(WFDB_Time) { return const_cast<char *>(""); }
WFDB_Time strtim(char *) { return 0; }
WFDB_Date strdat(char *) { return 0; }
char *datstr(WFDB_Date) { return const_cast<char *>(""); }
}

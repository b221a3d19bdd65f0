// Dates: "d/m/y" strings and Julian Day Numbers (days counted from noon,
// 1 January 4713 BC, proleptic Julian calendar), as strdat and datstr.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "timefmt.h"

namespace wfdb {

namespace {

// The first day of the Gregorian calendar, 15 October 1582, as d + 31(m + 12y).
constexpr long kGregorianStart = 15 + 31L * (10 + 12L * 1582);

struct DateText {
    std::string datstr;
};

DateText &date_state() {
    static DateText *state = new DateText;
    return *state;
}

}  // namespace

WFDB_Date parse_date(const char *text) {
    const char *month_part = std::strchr(text, '/');
    if (month_part == nullptr) return 0;
    const char *year_part = std::strchr(month_part + 1, '/');
    if (year_part == nullptr) return 0;
    long d = std::strtol(text, nullptr, 10);
    if (d < 1 || d > 31) return 0;
    long m = std::strtol(month_part + 1, nullptr, 10);
    if (m < 1 || m > 12) return 0;
    long y = std::strtol(year_part + 1, nullptr, 10);
    // No year 0; years beyond an int are not dates either (the arithmetic
    // below would leave the range of its types).
    if (y == 0 || y > INT_MAX || y < -INT_MAX) return 0;

    // Months from March, so that the leap day ends the year.
    long jy, jm;
    if (m > 2) {
        jy = y;
        jm = m + 1;
    } else {
        jy = y - 1;
        jm = m + 13;
    }
    WFDB_Date date;
    if (jy > 0)
        date = static_cast<WFDB_Date>(365.25 * static_cast<double>(jy));
    else
        date = -static_cast<long>(-365.25 * (static_cast<double>(jy) + 0.25));
    date += static_cast<long>(30.6001 * static_cast<double>(jm)) + d + 1720995L;
    if (d + 31L * (m + 12L * y) >= kGregorianStart) {
        long century = static_cast<long>(0.01 * static_cast<double>(jy));
        date += 2 - century + static_cast<long>(0.25 * static_cast<double>(century));
    }
    return date;
}

std::string date_text(WFDB_Date day_number) {
    // Far beyond any calendar; kept finite so that the arithmetic stays in range.
    constexpr long kLimit = 1000000000000000L;
    long date = day_number > kLimit ? kLimit : day_number < -kLimit ? -kLimit : day_number;
    if (date >= 2299161L) {
        long century = static_cast<long>((static_cast<double>(date - 1867216L) - 0.25) / 36524.25);
        date += 1 + century - static_cast<long>(0.25 * static_cast<double>(century));
    }
    date += 1524;
    long jy = static_cast<long>(6680 + (static_cast<double>(date - 2439870L) - 122.1) / 365.25);
    long jd = static_cast<long>(static_cast<double>(365L * jy) + 0.25 * static_cast<double>(jy));
    long jm = static_cast<long>(static_cast<double>(date - jd) / 30.6001);
    long d = date - jd - static_cast<long>(30.6001 * static_cast<double>(jm));
    long m = jm - 1;
    if (m > 12) m -= 12;
    long y = jy - 4715;
    if (m > 2) y--;
    if (y <= 0) y--;  // no year 0: 1 BC is -1
    char text[64];
    std::snprintf(text, sizeof text, " %02ld/%02ld/%ld", d, m, y);
    return text;
}

}  // namespace wfdb

extern "C" {

WFDB_Date strdat(char *string) {
    return string ? wfdb::parse_date(string) : 0;
}

char *datstr(WFDB_Date date) {
    std::string &text = wfdb::date_state().datstr;
    text = wfdb::date_text(date);
    return text.data();
}

}

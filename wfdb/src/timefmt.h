// Time and date strings: formatting times as the library's time strings,
// parsing time and date strings, and the record's base time and
// frequencies that both depend on.
#pragma once

#include <string>

#include <wfdb/wfdb.h>

namespace wfdb {

// The elapsed-time form of timstr/mstimstr for `ticks` at `freq` ticks per
// second: "%2d:%02d:%02d" with hours, else three blanks and "%2d:%02d",
// followed by ".%03d" when with_ms. Header writing uses it for the base time
// (freq 1000).
std::string elapsed_time_text(double ticks, double freq, bool with_ms);

// The frequency that time strings count in: the setifreq frequency if set,
// else the input sampling frequency, else 1 (seconds).
double time_frequency();

// strtim's grammar at `freq` ticks per second (setbasetime parses its time
// at 1000, i.e. in milliseconds).
WFDB_Time parse_time(const char *text, double freq);

// A double truncated toward zero into the range of WFDB_Time; NaN gives 0.
WFDB_Time to_time(double value);

// strdat: the Julian Day Number of "d/m/y", or 0 when the text is not such
// a date.
WFDB_Date parse_date(const char *text);

// " dd/mm/yyyy" (with the leading blank) for a Julian Day Number: the
// Julian calendar before 15 October 1582, the Gregorian from then on.
std::string date_text(WFDB_Date day_number);

}  // namespace wfdb

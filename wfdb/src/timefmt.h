// Time and date strings.
#pragma once

#include <string>

namespace wfdb {

// The elapsed-time form of timstr/mstimstr for `ticks` at `freq` ticks per
// second: "%2d:%02d:%02d" with hours, else three blanks and "%2d:%02d",
// followed by ".%03d" when with_ms. Header writing uses it for the base time
// (freq 1000).
std::string elapsed_time_text(double ticks, double freq, bool with_ms);

}  // namespace wfdb

// Unit conversion between ADC units, physical units and microvolts, with the
// gains and baselines of the input signals of the last isigopen that opened
// any.
#pragma once

#include <wfdb/wfdb.h>

namespace wfdb {

// Replaces the conversion table with these signals (isigopen with nsig > 0).
void set_conversion_table(const WFDB_Siginfo *signals, unsigned count);

// Empties it (wfdbquit).
void conversion_quit();

}  // namespace wfdb

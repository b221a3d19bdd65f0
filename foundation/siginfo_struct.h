// The signal-information structure: the MATLAB form of WFDB_Siginfo, with
// its fourteen fields in this order.
#pragma once

#include <mex.h>
#include <wfdb/wfdb.h>

namespace tavo {

constexpr int kSiginfoFieldCount = 14;
extern const char *const kSiginfoFields[kSiginfoFieldCount];

// An n-by-1 struct array built from n library records, stored in *slot as
// soon as it is created.
mxArray *siginfo_struct_array(const WFDB_Siginfo *signals, mwSize n, mxArray **slot);

// Which fields the array conversion reads: osigfopen leaves nsamp and
// cksum at 0, setheader passes them on.
enum class SiginfoCounts { zero, read };

// Fills signals[0..n-1] (zero-filled by the caller) from the first n
// elements of S, field by field down the table; strings are scratch
// memory of the call. Refuses, naming S, a value that is not a struct
// array, a missing field, an empty field, or a field of the wrong class;
// with n 0 only the class is checked.
void read_siginfo_array(const mxArray *S, mwSize n, WFDB_Siginfo *signals,
                        SiginfoCounts counts);

}  // namespace tavo

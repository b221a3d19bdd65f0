// What a record header may make the library do. Every real record lies far
// inside these bounds; a header beyond them is refused as malformed (-2,
// naming the field) instead of exhausting memory or overflowing the sample
// and byte arithmetic. Counters that a header can drive towards the largest
// time saturate there rather than wrap.
#pragma once

#include <climits>

namespace wfdb {

// Samples in one frame, all signals of a record together (so also the
// number of signals): every frame buffer and sample index stays small.
constexpr long kMaxFrameSamples = 1L << 20;

// Signal groups (signal files) of a record: each keeps read buffers of its
// own (a few hundred kilobytes).
constexpr long kMaxSignalGroups = 1024;

// a * b for a, b >= 0, or LONG_MAX when that does not fit.
inline long saturating_product(long a, long b) {
    long product;
    return __builtin_mul_overflow(a, b, &product) ? LONG_MAX : product;
}

// One more frame or sample, stopping at LONG_MAX.
inline void count_one(long &counter) {
    if (counter < LONG_MAX) counter++;
}

// n more (n >= 0), stopping at LONG_MAX.
inline void count_some(long &counter, long n) {
    counter = counter > LONG_MAX - n ? LONG_MAX : counter + n;
}

}  // namespace wfdb

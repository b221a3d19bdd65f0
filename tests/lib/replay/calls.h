// Making one recorded call on our library.
#pragma once

#include <string>

#include "replay.h"

namespace replay {

struct CallContext {
    const Setup &setup;
};

// Makes the call that `call` describes (function, arguments, repetition)
// and returns what it did in the layout of the reference data: ret,
// siginfo, vector, annotation(s), count, final_ret, rets, results, and
// rows_text for repeated reads.
json make_call(const json &call, CallContext &context);

}  // namespace replay

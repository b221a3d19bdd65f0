// What a program does with an open record, shared by the harnesses that
// read records: reading vectors and frames, seeking, asking about the
// signals and converting units. Every loop is bounded by a call count and
// by a total number of values, so a record of huge frames stays quick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fuzz_input.h"

namespace tavo_fuzz {

// An open record's signal descriptions, owned (freed on destruction).
class OpenRecord {
public:
    // isigopen of every signal of `record` (at most kMaxSignals); the
    // result is isigopen's.
    explicit OpenRecord(const std::string &record);
    ~OpenRecord();
    OpenRecord(const OpenRecord &) = delete;
    OpenRecord &operator=(const OpenRecord &) = delete;

    int status() const { return status_; }
    int signals() const { return status_ > 0 ? status_ : 0; }
    const WFDB_Siginfo &info(int s) const { return si_[static_cast<size_t>(s)]; }

    static constexpr int kMaxSignals = 1024;

private:
    std::vector<WFDB_Siginfo> si_;
    int status_ = 0;
};

// Up to `calls` getvec calls (or getframe calls with `frames`), stopping at
// the first negative result or when the input's reading budget is spent;
// returns the number of calls that succeeded.
int read_vectors(int calls, bool frames = false);

// Gives the next input its whole reading budget (start_clean does).
void reset_read_budget();

// The per-signal queries and conversions: skews, start offsets, aduphys,
// physadu, muvadu, adumuv.
void query_signals(const OpenRecord &rec);

// isigsettime(t), then two getvec calls.
void seek_and_read(long t);

// A plan of reads, seeks, mode changes and queries: up to `bytes` bytes
// taken from the back of an input, then followed on an open record.
std::vector<uint8_t> take_plan(FuzzInput &in, int bytes = 64);
void follow_read_plan(FuzzInput &plan, const OpenRecord &rec);

}  // namespace tavo_fuzz

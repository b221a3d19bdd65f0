// Headers of a few dozen bytes that once crashed, hung or exhausted the
// library (found by fuzzing), and headers at and beyond the bounds the
// library sets on them. Each is read the way a program reads a record, in
// a child process with a time limit, so that a crash or a hang is a failed
// case rather than a dead test binary (run under the sanitizers too).
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"

namespace {

using fixture::Dir;

struct Case {
    const char *name;
    std::string header;         // f.hea
    int opened;                 // isigopen with room for every signal
    int first_read;             // the first getvec, when signals opened
    const char *message;        // printed while reading, "" when nothing in particular
};

// Two alternating file names make each signal line a group of its own.
std::string alternating_files(int count, const std::string &format) {
    std::string text;
    for (int i = 0; i < count; i++) text += (i % 2 ? "* " : "~ ") + format + "\n";
    return text;
}

const Case kCases[] = {
    // spf * k, the sample index in high resolution, overflowed int.
    {"hires index", "f 1 360 100\n~ 0x1048576 200 12 0 0 0 0 x\n", 1, 1, ""},
    // A layout segment and no data: the first read wrote through an
    // unsized frame buffer.
    {"layout only", "f/1 0\nsb 0\n", 2, -1, ""},
    // A null signal's skew window was filled frame by frame, 2^31 times.
    {"null skew window", "f 1 360 9223372036854775807\n~ 0:2147483647 200 12 0 0 0 0 x\n", 1, 1, ""},
    // Record length LONG_MAX times the samples per frame.
    {"fast path end", "f 1 360 9223372036854775807\na.dat 16x2 200 16 0 0 0 0 x\n", 1, 1, ""},
    {"end time in samples", "f 1 360 9223372036854775807\na.dat 16x2\n", 1, 1, ""},
    // The frame counter after a seek to LONG_MAX - 1.
    {"frame counter", "f 1 360 9223372036854775807\n~ 0\n", 1, -1, ""},
    // 200 groups of 2^20-sample frames asked for over 2 GB.
    {"wide frames", "f 200 360 1000\n" + alternating_files(200, "0x1048576"), -2, 0,
     "init: samples per frame for signal 1 in record f header is too large (a frame holds at most 1048576 "
     "samples)\n"},
    {"too many signal files", "f 1025 360 10\n" + alternating_files(1025, "0"), -2, 0,
     "init: too many signal files in record f header (at most 1024)\n"},
    {"most signal files", "f 1024 360 10\n" + alternating_files(1024, "0"), 1024, -1, ""},
    {"largest frame in one group", "f 2 360 10\n~ 0x1048575\n~ 0\n", 2, -1, ""},
    // A signal file of unknown size (here a folder) can be sought to any
    // frame; the reads after a seek to LONG_MAX - 1 overflowed the count.
    {"unsized signal file", "f 1 360 1000\n. 8\n", 1, -1, ""},
};

// What a program does with a record: every signal, thousands of reads in
// both resolution modes, the end time, seeks up to the last frame the
// header allows, the info strings. Times must never wrap to negative.
std::string read_like_a_program(const Case &c) {
    std::string problems;
    std::vector<WFDB_Siginfo> info(4096);
    char record[] = "f";
    int opened = isigopen(record, info.data(), static_cast<int>(info.size()));
    if (opened != c.opened) problems += "isigopen gave " + std::to_string(opened) + "\n";
    if (opened > 0) {
        std::vector<WFDB_Sample> v(static_cast<size_t>(wfdb_getframe_size()) + 1);
        int first = getvec(v.data());
        if (first != c.first_read) problems += "the first getvec gave " + std::to_string(first) + "\n";
    }
    std::vector<WFDB_Sample> v(static_cast<size_t>(wfdb_getframe_size()) + 1);
    char end[] = "e", next[] = "i";
    for (int mode : {WFDB_LOWRES, WFDB_HIGHRES}) {
        setgvmode(mode);
        for (int i = 0; i < 3000; i++) getvec(v.data());
        for (int i = 0; i < 3000; i++) getframe(v.data());
        WFDB_Time e = strtim(end);
        if (e < 0) problems += "strtim(\"e\") wrapped\n";
        for (WFDB_Time t : {0L, 1L, 100L, e > 0 ? e - 1 : 0, LONG_MAX - 1, LONG_MAX}) {
            isigsettime(t);
            for (int i = 0; i < 3; i++) getvec(v.data());
            if (strtim(next) < 0) problems += "the read position wrapped after a seek to " + std::to_string(t) + "\n";
        }
    }
    getinfo(record);
    wfdbquit();
    return problems;
}

TEST(HeaderBounds, FindingsAndBoundsNeitherCrashNorHang) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        Dir d("header_bounds");
        d.write("f.hea", c.header);
        d.write("a.dat", std::string(3000, 'U'));
        d.write("sb.hea", "sb 2 360 200 10:00:00 01/02/2003\nsb.dat 16 400(10)/mV 16 0 5 0 0 II\n"
                          "sb.dat 16 100 16 0 -7 0 0 I\n");
        d.write("sb.dat", std::string(780, '\0'));
        fixture::in_child(
            d.path(),
            [&] {
                // The messages of thousands of reads past the end are kept
                // out of the test's output.
                if (std::freopen("messages.txt", "w", stderr) == nullptr) return std::string("no stderr file\n");
                std::string problems = read_like_a_program(c);
                std::fflush(stderr);
                std::string printed = replay::read_file("messages.txt");
                if (printed.find(c.message) == std::string::npos) problems += "missing message: " + std::string(c.message);
                return problems;
            },
            20);
    }
}

// Opens every signal of record f (header and a.dat as given) in a child,
// quietly, then makes the reads; all within 5 s, where the library once
// spent minutes.
void read_quickly(const char *name, const std::string &header, size_t data_bytes, int nsig,
                  const std::function<std::string()> &reads) {
    Dir d(name);
    d.write("f.hea", header);
    d.write("a.dat", std::string(data_bytes, 'U'));
    fixture::in_child(
        d.path(),
        [&] {
            wfdbquiet();
            std::vector<WFDB_Siginfo> info(static_cast<size_t>(nsig));
            char record[] = "f";
            if (isigopen(record, info.data(), nsig) != nsig) return std::string("isigopen failed\n");
            return reads();
        },
        5);
}

// Every read past the end reports each missing sample; filling a skew
// window there stops once a frame's worth of reports is made, not after
// dozens of reads of a frame of a million samples (minutes of messages).
TEST(HeaderBounds, SkewWindowPastTheEndOfHugeFrames) {
    read_quickly("header_bounds_skew_end", "f 2 360 1000\na.dat 16x1048575 200 16 0 0 0 0 x\n~ 0:100\n", 3000,
                 2, [] {
                     std::vector<WFDB_Sample> v(static_cast<size_t>(wfdb_getframe_size()) + 1);
                     int r = getframe(v.data());
                     return r < 0 ? std::string() : "getframe gave " + std::to_string(r) + "\n";
                 });
}

// Resampled to 1 Hz, a record of a million frames per second reads a
// million frames for each vector; past the end of its data it reads none.
TEST(HeaderBounds, ResamplingStopsReadingAtTheEnd) {
    read_quickly("header_bounds_resampling_end", "f 1 1000000 1000\na.dat 16 200 16 0 0 0 0 x\n", 20, 1, [] {
        setifreq(1);
        WFDB_Sample v[2];
        std::string problems;
        for (int i = 0; i < 1000; i++)
            if (getvec(v) >= 0 && i > 0) problems += "vector " + std::to_string(i) + " read past the end\n";
        return problems;
    });
}

// Signals added to those open stay within the frame bound of one record.
TEST(HeaderBounds, AddedSignalsStayWithinOneFrame) {
    Dir d("header_bounds_added");
    d.write("h.hea", "h 1 360 10\n~ 0x600000 200 12 0 0 0\n");
    d.expect(R"([
        {"fn": "isigopen", "args": ["h", null, 1], "ret": 1},
        {"fn": "isigopen", "args": ["+h", null, 1], "ret": 0,
         "stderr": "isigopen: signals of record h not added: the open signals would exceed 1048576 samples per frame or 1024 signal files\nisigopen: none of the signals for record h is readable\n"},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [-32768]}
    ])");
}

}  // namespace

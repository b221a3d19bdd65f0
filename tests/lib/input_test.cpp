// The reading side where it differs from the reference library on purpose,
// and what the reference data do not show, on small records written here.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "replay.h"

namespace {

using fixture::Dir;
using fixture::le16;

std::string frames16(int first, int count, int step, int signals) {
    std::vector<int> v;
    for (int t = 0; t < count; t++)
        for (int s = 0; s < signals; s++) v.push_back(first + t * step + 100 * s);
    return le16(v);
}

// Skew with a prolog: signal s at frame t is raw frame t + skew(s) from the
// first read on, and the last max-skew frames are never delivered.
TEST(Skew, OneGroupWithPrologFromTheFirstRead) {
    Dir d("skew_one_group");
    d.write("sk2.hea", "sk2 2 250 8\nsk2.dat 16+6 200 16 0 0\nsk2.dat 16:2+6 200 16 0 100\n");
    d.write("sk2.dat", std::string(6, 'P') + frames16(0, 8, 1, 2));  // (0,100) (1,101) ...
    d.expect(R"([
        {"fn": "isigopen", "args": ["sk2", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [0, 102]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [1, 103]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [2, 104]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [3, 105]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [4, 106]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [5, 107]},
        {"fn": "getvec", "args": [], "ret": -1},
        {"fn": "isigsettime", "args": [3], "ret": 0},
        {"fn": "getframe", "args": [], "ret": 2, "vector": [3, 105]},
        {"fn": "isigsettime", "args": [0], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [0, 102]}
    ])");
}

// Two groups, each with its own skews, one with a prolog; repositioning one
// group leaves the others where they are.
TEST(Skew, TwoGroupsAndOneGroupRepositioned) {
    Dir d("skew_two_groups");
    d.write("two.hea",
            "two 3 250 10\n"
            "A.dat 16+4 200 16 0 0\n"
            "A.dat 16:2+4 200 16 0 100\n"
            "B.dat 16:1 200 16 0 200\n");
    d.write("A.dat", "head" + frames16(0, 10, 1, 2));  // (t, 100 + t)
    d.write("B.dat", frames16(200, 10, 1, 1));         // 200 + t
    d.expect(R"([
        {"fn": "isigopen", "args": ["two", null, 3], "ret": 3},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [0, 102, 201]},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [1, 103, 202]},
        {"fn": "isigsettime", "args": [7], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [7, 109, 208]},
        {"fn": "getvec", "args": [], "ret": -1},
        {"fn": "isigsettime", "args": [3], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [3, 105, 204]},
        {"fn": "isgsettime", "args": [1, 0], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [4, 106, 201]},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [5, 107, 202]}
    ])");
}

TEST(Skew, WfdbgetskewGivesFrames) {
    Dir d("skew_query");
    d.write("sq.hea", "sq 2 250 4\nsq.dat 16x2:3 200 16 0 0\nsq.dat 16 200 16 0 0\n");
    d.write("sq.dat", frames16(0, 12, 1, 1));
    fixture::in_child(d.path(), [] {
        char record[] = "sq";
        if (isigopen(record, nullptr, 2) != 2) return std::string("isigopen failed\n");
        std::string problems;
        // 3 samples at 2 samples per frame round to 2 frames.
        if (wfdbgetskew(0) != 2) problems += "wfdbgetskew(0) = " + std::to_string(wfdbgetskew(0)) + "\n";
        if (wfdbgetskew(1) != 0) problems += "wfdbgetskew(1) not 0\n";
        if (wfdbgetskew(7) != 0) problems += "wfdbgetskew(7) not 0\n";
        return problems;
    });
}

// Group 0 of a multi-group record is checked like every other group: a wrong
// checksum gives -4 on the read of the last frame, a short file -3.
TEST(Checks, GroupZeroOfSeveralGroups) {
    Dir d("checks_group0");
    // Group 0 holds 1..6 (sum 21) but states 20; group 1 holds 10..15 (75).
    d.write("ck.hea", "ck 2 250 6\nck0.dat 16 200 16 0 1 20\nck1.dat 16 200 16 0 10 75\n");
    d.write("ck0.dat", le16({1, 2, 3, 4, 5, 6}));
    d.write("ck1.dat", le16({10, 11, 12, 13, 14, 15}));
    d.expect(R"([
        {"fn": "isigopen", "args": ["ck", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [1, 10]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [2, 11]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [3, 12]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [4, 13]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [5, 14]},
        {"fn": "getvec", "args": [], "ret": -4, "stderr": "getvec: checksum error in signal 0\n"},
        {"fn": "getvec", "args": [], "ret": -1}
    ])");

    // Group 0's file ends after 4 of its 6 frames.
    d.write("sh.hea", "sh 2 250 6\nsh0.dat 16 200 16 0 1 21\nsh1.dat 16 200 16 0 10 75\n");
    d.write("sh0.dat", le16({1, 2, 3, 4}));
    d.write("sh1.dat", le16({10, 11, 12, 13, 14, 15}));
    d.expect(R"([
        {"fn": "isigopen", "args": ["sh", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [1, 10]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [2, 11]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [3, 12]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [4, 13]},
        {"fn": "getvec", "args": [], "ret": -3,
         "stderr": "getvec: unexpected EOF in signal 0\ngetvec: unexpected EOF in signal 0\n"}
    ])");
}

// Checksums of frames of every width (summed four values at a time where
// the width allows): of W signals, all state their sums, or signal W - 1
// states a wrong one, so that the read of the last frame gives -4 naming
// it. In format 32 a stored invalid code counts in the sum as stored and
// reads as WFDB_INVALID_SAMPLE.
TEST(Checks, FramesOfAnyWidth) {
    Dir d("checks_widths");
    for (int fmt : {16, 32}) {
        for (int width : {3, 8, 12, 20, 68})
        for (bool bad : {false, true}) {
            SCOPED_TRACE("format " + std::to_string(fmt) + ", " + std::to_string(width) + " signals" +
                         (bad ? ", a wrong sum" : ""));
            const int frames = 50;
            std::string data;
            std::vector<unsigned> sums(static_cast<size_t>(width), 0);
            for (int t = 0; t < frames; t++)
                for (int s = 0; s < width; s++) {
                    long v = fmt == 32 && t == 7 && s == 1 ? INT32_MIN : 300 * s + 37 * t - 900;
                    sums[static_cast<size_t>(s)] += static_cast<unsigned>(v);
                    for (int k = 0; k < fmt / 8; k++) data += static_cast<char>((v >> (8 * k)) & 0xFF);
                }
            std::string name = "w" + std::to_string(fmt) + "_" + std::to_string(width) + (bad ? "bad" : "");
            std::string header = name + " " + std::to_string(width) + " 250 " + std::to_string(frames) + "\n";
            for (int s = 0; s < width; s++) {
                int sum = static_cast<int16_t>(sums[static_cast<size_t>(s)] + (bad && s == width - 1 ? 1 : 0));
                header += name + ".dat " + std::to_string(fmt) + " 200 16 0 0 " + std::to_string(sum) + "\n";
            }
            d.write(name + ".hea", header);
            d.write(name + ".dat", data);
            // What the reads gave that they should not have; empty when right.
            std::string wrong = replay::run_in_child(d.path(), [&] {
                setenv("WFDB", ".", 1);
                wfdbquiet();
                std::string found;
                std::vector<WFDB_Siginfo> info(static_cast<size_t>(width));
                if (isigopen(const_cast<char *>(name.c_str()), info.data(), width) != width) return std::string("open");
                std::vector<WFDB_Sample> v(static_cast<size_t>(width));
                for (int t = 0; t < frames; t++) {
                    int status = getvec(v.data());
                    if (status != (bad && t == frames - 1 ? -4 : width)) found += "code " + std::to_string(status) + " at " + std::to_string(t) + "; ";
                    if (fmt == 32 && t == 7 && v[1] != WFDB_INVALID_SAMPLE) found += "invalid sample read as " + std::to_string(v[1]) + "; ";
                    if (v[static_cast<size_t>(width - 1)] != 300 * (width - 1) + 37 * t - 900) found += "value at " + std::to_string(t) + "; ";
                }
                std::string said = wfdberror();
                if (bad ? said != "getvec: checksum error in signal " + std::to_string(width - 1) + "\n"
                        : said.find("checksum") != std::string::npos)
                    found += std::string("message ") + wfdberror();
                if (getvec(v.data()) != -1) found += "no end";
                return found;
            });
            EXPECT_EQ(wrong, "");
        }
    }
}

// In high resolution a seek is skipped only when the time is the current
// sample position: with 3 samples per frame, after isgsettime(0, 5) and four
// reads the position is 9, so isigsettime(3) goes back to frame 1.
TEST(Seeks, HighResolutionPositionIsInSamples) {
    Dir d("seek_highres");
    d.write("hr.hea", "hr 1 100 10\nhr.dat 16x3 200 16 0 0\n");
    std::vector<int> samples;
    for (int i = 0; i < 30; i++) samples.push_back(i);
    d.write("hr.dat", le16(samples));
    d.expect(R"([
        {"fn": "setgvmode", "args": [1]},
        {"fn": "isigopen", "args": ["hr", null, 1], "ret": 1},
        {"fn": "getspf", "args": [], "ret": 3},
        {"fn": "isgsettime", "args": [0, 5], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [5]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [6]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [7]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [8]},
        {"fn": "isigsettime", "args": [3], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [3]},
        {"fn": "isigsettime", "args": [4], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [4]},
        {"fn": "isigsettime", "args": [29], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [29]},
        {"fn": "getvec", "args": [], "ret": -1}
    ])");
}

// A seek into null (format 0) signals that succeeds returns 0.
TEST(Seeks, NullSignals) {
    Dir d("seek_null");
    d.write("nul.hea", "nul 2 100 50\n~ 0 0 0 0 0 0\n~ 0 0 0 0 0 0\n");
    d.expect(R"([
        {"fn": "isigopen", "args": ["nul", null, 2], "ret": 2},
        {"fn": "isigsettime", "args": [10], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "isgsettime", "args": [0, 49], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "isigsettime", "args": [60], "ret": -1}
    ])");
}

// With no input signals open, isgsettime refuses every group at every time
// (the reference crashed when the time was the frame counter).
TEST(Seeks, NothingOpen) {
    Dir d("seek_nothing");
    d.expect(R"([
        {"fn": "isgsettime", "args": [0, 0], "ret": -2, "stderr": "isgsettime: incorrect signal group number 0\n"},
        {"fn": "isgsettime", "args": [1, 0], "ret": -2, "stderr": "isgsettime: incorrect signal group number 1\n"},
        {"fn": "isgsettime", "args": [0, 5], "ret": -2, "stderr": "isgsettime: incorrect signal group number 0\n"},
        {"fn": "isigsettime", "args": [5], "ret": 0}
    ])");
}

// sampfreq(record) with multi-frequency inputs open in high resolution
// gives the frequency getvec delivers at; with nothing open, the frame rate.
TEST(Frequencies, SampfreqInHighResolution) {
    Dir d("sampfreq_highres");
    d.write("mf3.hea", "mf3 1 10 4\nmf3.dat 16x3 200 16 0 0\n");
    d.write("mf3.dat", frames16(0, 12, 1, 1));
    d.expect(R"([
        {"fn": "setgvmode", "args": [1]},
        {"fn": "sampfreq", "args": ["mf3"], "ret": 10},
        {"fn": "getspf", "args": [], "ret": 1},
        {"fn": "isigopen", "args": ["mf3", null, 1], "ret": 1},
        {"fn": "getspf", "args": [], "ret": 3},
        {"fn": "sampfreq", "args": ["mf3"], "ret": 30},
        {"fn": "getspf", "args": [], "ret": 3},
        {"fn": "getifreq", "args": [], "ret": 30},
        {"fn": "setgvmode", "args": [0]},
        {"fn": "sampfreq", "args": [null], "ret": 10},
        {"fn": "getspf", "args": [], "ret": 1}
    ])");
}

// Low resolution averages the samples of a frame (truncating, invalid if
// any is); high resolution holds each signal's samples.
TEST(Frequencies, LowAndHighResolution) {
    Dir d("resolution");
    // Signal 0 at 1 sample per frame, signal 1 at 2, signal 2 at 4.
    d.write("mr.hea", "mr 3 100 2\nmr.dat 16 200 16 0 0\nmr.dat 16x2 200 16 0 0\nmr.dat 16x4 200 16 0 0\n");
    d.write("mr.dat", le16({7, -3, 0, 1, 2, 3, 5, 8, 0, 50, -1, -2, -2, -32768}));
    d.expect(R"([
        {"fn": "isigopen", "args": ["mr", null, 3], "ret": 3},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [7, -1, 2]},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [8, 25, -32768]},
        {"fn": "setgvmode", "args": [1]},
        {"fn": "isigsettime", "args": [0], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [7, -3, 1]},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [7, -3, 2]},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [7, 0, 3]},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [7, 0, 5]},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [8, 0, -1]},
        {"fn": "isigsettime", "args": [4], "ret": 0},
        {"fn": "getframe", "args": [], "ret": 3, "vector": [8, 0, 50, -1, -2, -2, -32768]},
        {"fn": "getframe", "args": [], "ret": -1}
    ])");
}

// setifreq: getvec at another frequency, interpolating linearly between
// the samples read; seeks take times at that frequency.
TEST(Frequencies, Resampling) {
    Dir d("resampling");
    d.write("rs.hea", "rs 1 100 6\nrs.dat 16 200 16 0 0\n");
    d.write("rs.dat", fixture::le16({0, 10, 20, 30, 40, 50}));
    d.expect(R"([
        {"fn": "setifreq", "args": [200], "ret": -1, "stderr": "setifreq: no open input record\n"},
        {"fn": "isigopen", "args": ["rs", null, 1], "ret": 1},
        {"fn": "setifreq", "args": [0], "ret": -1, "stderr": "setifreq: improper frequency 0 (must be > 0)\n"},
        {"fn": "getifreq", "args": [], "ret": 100},
        {"fn": "setifreq", "args": [200], "ret": 0},
        {"fn": "getifreq", "args": [], "ret": 200},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [0]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [5]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [10]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [15]},
        {"fn": "isigsettime", "args": [6], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [30]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [35]},
        {"fn": "getframe", "args": [], "ret": 1, "vector": [50]},
        {"fn": "setifreq", "args": [50], "ret": 0},
        {"fn": "isigsettime", "args": [0], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [0]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [20]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [40]}
    ])");
}

// "+record" adds the record's signals to those open, as further groups.
TEST(Open, AddingSignals) {
    Dir d("open_add");
    d.write("a.hea", "a 1 250 3\na.dat 16 200 16 0 0\n");
    d.write("a.dat", le16({1, 2, 3}));
    d.write("b.hea", "b 2 250 3\nb.dat 16 200 16 0 0\nb.dat 16 200 16 0 0\n");
    d.write("b.dat", le16({10, 20, 11, 21, 12, 22}));
    d.expect(R"([
        {"fn": "isigopen", "args": ["a", null, 1], "ret": 1},
        {"fn": "isigopen", "args": ["+b", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [1, 10, 20]},
        {"fn": "isgsettime", "args": [1, 2], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 3, "vector": [2, 12, 22]},
        {"fn": "isigopen", "args": ["b", null, 1], "ret": 0, "stderr": "isigopen: none of the signals for record b is readable\n"},
        {"fn": "getvec", "args": [], "ret": 0}
    ])");
}

// The descriptions isigopen hands out with nsig > 0 are the caller's, to be
// released with free(); a caller's missing buffers are survived.
TEST(Open, CallerOwnsDescriptions) {
    Dir d("open_owned");
    d.write("o.hea", "o 2 250 3\no.dat 16 200/mV 16 0 0 0 0 first\no.dat 16 100 16 0 0\n");
    d.write("o.dat", le16({1, 2, 3, 4, 5, 6}));
    fixture::in_child(d.path(), [] {
        std::string problems;
        char record[] = "o";
        WFDB_Siginfo s[2];
        if (isigopen(record, s, 2) != 2) return std::string("isigopen failed\n");
        if (std::strcmp(s[0].desc, "first") != 0 || std::strcmp(s[0].units, "mV") != 0 || s[1].units != nullptr)
            problems += "wrong descriptions\n";
        if (std::strcmp(s[1].desc, "record o, signal 1") != 0) problems += "wrong default description\n";
        // The library keeps nothing of these: a new open must not disturb them.
        char again[] = "o";
        isigopen(again, nullptr, 0);
        if (std::strcmp(s[0].fname, "o.dat") != 0) problems += "strings changed by a later open\n";
        for (WFDB_Siginfo &i : s) {
            std::free(i.fname);
            std::free(i.desc);
            std::free(i.units);
        }
        if (isigopen(record, nullptr, 2) != 2) problems += "reopen failed\n";
        if (wfdb_getvec_size() != 2 || wfdb_getframe_size() != 2) problems += "wrong sizes\n";
        if (getvec(nullptr) != 2 || getframe(nullptr) != 2) problems += "null buffers not survived\n";
        return problems;
    });
}

}  // namespace

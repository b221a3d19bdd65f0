// Multi-segment records: what ours does where the reference library kept
// stale segment state or lost frame alignment, and the layouts and failures
// the reference data do not show.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "replay.h"

namespace {

using fixture::Dir;
using fixture::le16;

// Wraps the calls in a one-experiment JSON object and replays them with the reference setup. Each
// problem becomes a non-fatal failure, so one run reports every mismatch rather than stopping at
// the first.
void expect_in_reference_records(const std::string &calls) {
    for (const auto &problem :
         replay::check_experiment({{"calls", replay::json::parse(calls)}}, replay::reference_setup()))
        ADD_FAILURE() << problem;
}

// Every open without '+' forgets the multi-segment record open before:
// `multi` opens again, and an ordinary record after it reads as itself.
TEST(Segments, StateEndsWithTheNextOpen) {
    expect_in_reference_records(R"([
        {"fn": "isigopen", "args": ["multi", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "repeat": "until ret <= 0", "count": 45000, "final_ret": -1},
        {"fn": "isigopen", "args": ["multi", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "repeat": "until ret <= 0", "count": 45000, "final_ret": -1},
        {"fn": "isigopen", "args": ["multi", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [995, 1011]},
        {"fn": "isigopen", "args": ["100s", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "repeat": "until ret <= 0", "count": 21600, "final_ret": -1},
        {"fn": "isigopen", "args": ["multi", null, 0], "ret": 2},
        {"fn": "isigopen", "args": ["100s", null, 2], "ret": 2},
        {"fn": "getframe", "args": [], "repeat": "until ret <= 0", "count": 21600, "final_ret": -1}
    ])");
}

// A seek into a null segment returns 0 and keeps the frames aligned: the
// segment after it starts where the record's frame count says.
TEST(Segments, SeekIntoNullSegment) {
    // The null segment covers frames 21600 to 23399. Frame 21599 is the last real one before it,
    // and the read after frame 23399 gives 995, 1011, the same values as the start of the record.
    // Both edges are crossed by plain reads as well as by seeks. The sampfreq call comes while the
    // record is open, and the seek after it must still be judged against the open record: 45000 is
    // one past the last frame, so it fails.
    expect_in_reference_records(R"([
        {"fn": "isigopen", "args": ["multi", null, 2], "ret": 2},
        {"fn": "isigsettime", "args": [21700], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "isigsettime", "args": [23399], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [995, 1011]},
        {"fn": "isgsettime", "args": [0, 22500], "ret": 0},
        {"fn": "getframe", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "isigsettime", "args": [21599], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [975, 989]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "sampfreq", "args": ["multi"], "ret": 360},
        {"fn": "isigsettime", "args": [45000], "ret": -1, "stderr": "isigsettime: improper seek on signal group 0\n"}
    ])");
}

// A fixed layout with a null segment ("~") in the middle.
TEST(Segments, NullSegmentInFixedLayout) {
    // The files are written into a directory of their own, and the calls below name the records in
    // it.
    Dir d("segments_null");
    // The segment lengths must add up to the record's length: 2 + 3 + 2 = 7 frames. Naming fa
    // twice makes the reader open the same segment again after the gap.
    d.write("fx.hea", "fx/3 2 250 7\nfa 2\n~ 3\nfa 2\n");
    // The last two numbers of each signal line are its first sample and its checksum. Signal 0
    // holds 1 and 3, so 1 and 4; signal 1 holds 2 and 4, so 2 and 6.
    d.write("fa.hea", "fa 2 250 2\nfa.dat 16 200 16 0 1 4\nfa.dat 16 200 16 0 2 6\n");
    d.write("fa.dat", le16({1, 2, 3, 4}));
    // Frames 0-1 are fa, 2-4 the null segment and 5-6 fa again. A seek to 3 therefore leaves two
    // invalid frames before 1, 2 appears, and a seek to 6 lands on the second frame of the last
    // fa, since 6 - 5 = 1.
    d.expect(R"([
        {"fn": "isigopen", "args": ["fx", null, 0], "ret": 2},
        {"fn": "isigopen", "args": ["fx", null, 2], "ret": 2},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [1, 2]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [3, 4]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [1, 2]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [3, 4]},
        {"fn": "getvec", "args": [], "ret": -1},
        {"fn": "isigsettime", "args": [3], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [-32768, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [1, 2]},
        {"fn": "isigsettime", "args": [6], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [3, 4]}
    ])");
}

// A variable layout: segment 0 names the signals with the gains and
// baselines wanted; each data segment's signals are found by description
// and rescaled, and those it lacks read as invalid.
TEST(Segments, VariableLayout) {
    Dir d("segments_variable");
    // A first segment of length 0 is what makes the layout variable. It adds no frames, so the
    // record has 0 + 3 + 3 = 6.
    d.write("vl.hea", "vl/3 2 250 6\nlay 0\ns1 3\ns2 3\n");
    // The layout's signals have no file ("~"). ECG is wanted at 100 units per mV with baseline 0,
    // BP at 50 units per mmHg with baseline 10.
    d.write("lay.hea", "lay 2 250 0\n~ 0 100/mV 12 0 0 0 0 ECG\n~ 0 50(10)/mmHg 12 0 0 0 0 BP\n");
    // ECG is stored here at twice the gain wanted, so samples are halved: 10, 20, 30 read as 5,
    // 10, 15. Going to a coarser gain is what brings the loss of precision warning.
    d.write("s1.hea", "s1 1 250 3\ns1.dat 16 200/mV 16 0 0 0 0 ECG\n");
    d.write("s1.dat", le16({10, 20, 30}));
    // The signals stand in the opposite order from the layout, so matching them by position would
    // swap them. BP is rescaled as (x - 4) * 50 / 25 + 10, which turns 1 into 4 and 2 into 6; ECG
    // already has the gain wanted.
    d.write("s2.hea", "s2 2 250 3\ns2.dat 16 25(4)/mmHg 16 0 0 0 0 BP\ns2.dat 16 100/mV 16 0 0 0 0 ECG\n");
    // The last BP sample is the invalid value -32768. It must come out unchanged, not rescaled
    // like a measurement.
    d.write("s2.dat", le16({1, 7, 2, 8, -32768, 9}));
    // BP reads as invalid throughout s1, which has no such signal. A seek to 4 lands on the second
    // frame of s2 (4 - 3 = 1). The seek back to 1 opens s1 again, so its warning is expected a
    // second time.
    d.expect(R"([
        {"fn": "isigopen", "args": ["vl", null, 2], "ret": 2,
         "stderr": "warning (init):\n loss of precision in signal 0 of segment s1\n"},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [5, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [10, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [15, -32768]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [7, 4]},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [8, 6]},
        {"fn": "getframe", "args": [], "ret": 2, "vector": [9, -32768]},
        {"fn": "getvec", "args": [], "ret": -1},
        {"fn": "isigsettime", "args": [4], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [8, 6]},
        {"fn": "isigsettime", "args": [1], "ret": 0,
         "stderr": "warning (init):\n loss of precision in signal 0 of segment s1\n"},
        {"fn": "getvec", "args": [], "ret": 2, "vector": [10, -32768]}
    ])");
}

// Segments that cannot be read: reading stops there with -3, a seek into
// them fails; a segment may not itself have segments, and a fixed layout
// keeps its signals.
TEST(Segments, UnreadableSegments) {
    Dir d("segments_broken");
    d.write("a.hea", "a 1 250 2\na.dat 16 200 16 0 0\n");
    d.write("a.dat", le16({1, 2}));
    // Well formed by itself, but with two signals where m declares one.
    d.write("two.hea", "two 2 250 2\ntwo.dat 16 200 16 0 0\ntwo.dat 16 200 16 0 0\n");
    d.write("two.dat", le16({1, 2, 3, 4}));
    // A multi-segment record that would be valid if opened directly; only its use as a segment of
    // m is refused.
    d.write("inner.hea", "inner/1 1 250 2\na 2\n");
    // Five segments of 2 frames: a holds 0-1, nope 2-3, inner 4-5, two 6-7 and a again 8-9. No
    // header is written for nope.
    d.write("m.hea", "m/5 1 250 10\na 2\nnope 2\ninner 2\ntwo 2\na 2\n");
    // The seeks to 5 and 6 hit inner and two. The seek to 9 must work after both failures and give
    // the second sample of the last a. The '+' opens are then refused in both directions: a single
    // record added to a multi-segment one, and the reverse.
    d.expect(R"([
        {"fn": "isigopen", "args": ["m", null, 1], "ret": 1},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [1]},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [2]},
        {"fn": "getvec", "args": [], "ret": -3,
         "stderr": "init: can't open header for record nope\ngetvec: error opening segment nope\n"},
        {"fn": "isigsettime", "args": [5], "ret": -1,
         "stderr": "init: record inner cannot be nested in another multi-segment record\nisigsettime: can't open segment inner\n"},
        {"fn": "isigsettime", "args": [6], "ret": -1, "stderr": "isigsettime: can't open segment two\n"},
        {"fn": "isigsettime", "args": [9], "ret": 0},
        {"fn": "getvec", "args": [], "ret": 1, "vector": [2]},
        {"fn": "isigopen", "args": ["+a", null, 1], "ret": -2,
         "stderr": "warning (init):\n record a duration differs from that of previously opened record\nisigopen: signals of record a cannot be added to those of a multi-segment record\n"},
        {"fn": "isigopen", "args": ["a", null, 1], "ret": 1},
        {"fn": "isigopen", "args": ["+m", null, 1], "ret": -2,
         "stderr": "warning (init):\n record m duration differs from that of previously opened record\nisigopen: multi-segment record m cannot be added to open signals\n"}
    ])");
}

}  // namespace

// Annotation times far apart: an MIT file's SKIP holds a signed 32-bit
// step, so a longer one is written as several SKIPs and read back whole;
// an AHA file stores times in 32 bits and refuses the others (-1 and a
// message) instead of wrapping them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "replay.h"

namespace {

constexpr long kTwo31 = 2147483648L;

struct Written {
    long time;
    int anntyp;
};

// Writes `annotations` to annotator "g" of record "gaps" in format `stat`,
// reading back what was accepted; returns what differs.
std::string round_trip(int stat, const std::vector<Written> &annotations, const std::vector<int> &want_results) {
    std::string r;
    WFDB_Anninfo out{const_cast<char *>("g"), stat};
    if (annopen(const_cast<char *>("gaps"), &out, 1) != 0) return "annopen for writing failed\n";
    std::vector<Written> accepted;
    for (size_t i = 0; i < annotations.size(); i++) {
        WFDB_Annotation a{};
        a.time = annotations[i].time;
        a.anntyp = static_cast<char>(annotations[i].anntyp);
        int ret = putann(0, &a);
        if (ret != want_results[i])
            r += "putann of " + std::to_string(a.time) + " gave " + std::to_string(ret) + "\n";
        if (ret == 0) accepted.push_back(annotations[i]);
    }
    WFDB_Anninfo in{const_cast<char *>("g"), stat == WFDB_WRITE ? WFDB_READ : WFDB_AHA_READ};
    if (annopen(const_cast<char *>("gaps"), &in, 1) != 0) return r + "annopen for reading failed\n";
    WFDB_Annotation a;
    size_t n = 0;
    while (getann(0, &a) == 0) {
        if (n < accepted.size() && (a.time != accepted[n].time || a.anntyp != accepted[n].anntyp))
            r += "annotation " + std::to_string(n) + " read as " + std::to_string(a.time) + " (code " +
                 std::to_string(a.anntyp) + "), written as " + std::to_string(accepted[n].time) + "\n";
        n++;
    }
    if (n != accepted.size()) r += std::to_string(n) + " annotations read, " + std::to_string(accepted.size()) + " written\n";
    return r;
}

// Steps of 2^31 - 1 (one SKIP), 2^31 and 3e10 (several), backwards steps
// of the same sizes, and a null annotation (code 0, written with an
// interval of 1 after its SKIPs) far from the one before.
TEST(AnnotationGaps, LongStepsInMitFiles) {
    std::string dir = replay::scratch_dir("annotation_gaps/mit");
    std::string report = replay::run_in_child(dir, [] {
        wfdbquiet();  // (the backward steps bring the advice to sort)
        const std::vector<Written> annotations = {
            {10, 1},
            {10 + kTwo31 - 1, 1},
            {20 + 2 * kTwo31 - 1, 5},
            {30000000000L, 1},
            {30000000000L + 1023, 1},
            {40, 1},                         // back almost 3e10
            {40 + kTwo31, 1},
            {41, 1},                         // back exactly 2^31 - 1
            {9000000000L, 0},                // the null annotation
            {9000000001L, 28},
            {1, 1},
            {400000000000000L, 1},           // about 186,000 SKIPs
        };
        return round_trip(WFDB_WRITE, annotations, std::vector<int>(annotations.size(), 0));
    });
    EXPECT_EQ(report, "");
}

// AHA: the 32-bit times are kept; larger and smaller ones are refused, and
// the file goes on with the next annotation.
TEST(AnnotationGaps, AhaFilesRefuseTimesBeyond32Bits) {
    std::string dir = replay::scratch_dir("annotation_gaps/aha");
    std::string report = replay::run_in_child(dir, [] {
        wfdbquiet();
        const std::vector<Written> annotations = {
            {10, 1}, {kTwo31 - 2, 1}, {kTwo31, 1}, {30000000000L, 1}, {kTwo31 - 1, 1}, {-5000000000L, 1},
        };
        std::string r = round_trip(WFDB_AHA_WRITE, annotations, {0, 0, -1, -1, 0, -1});
        std::string want = "putann: time -5000000000 cannot be written to AHA annotation file gaps.g "
                           "(its times are 32-bit numbers)\n";
        if (wfdberror() != want) r += std::string("message: ") + wfdberror();
        return r;
    });
    EXPECT_EQ(report, "");
}

// A step no bounded number of SKIPs holds (2^51 samples and more) is
// refused with -1, and so is one whose difference overflows.
TEST(AnnotationGaps, StepsBeyondTheBoundAreRefused) {
    std::string dir = replay::scratch_dir("annotation_gaps/bound");
    std::string report = replay::run_in_child(dir, [] {
        wfdbquiet();
        const std::vector<Written> annotations = {
            {5, 1}, {5 + (1L << 52), 1}, {-9000000000000000000L, 1}, {6, 1},
        };
        std::string r = round_trip(WFDB_WRITE, annotations, {0, -1, -1, 0});
        std::string want = "putann: time -9000000000000000000 is too far from the previous annotation's (5) "
                           "for annotation file gaps.g\n";
        if (wfdberror() != want) r += std::string("message: ") + wfdberror();
        return r;
    });
    EXPECT_EQ(report, "");
}

}  // namespace

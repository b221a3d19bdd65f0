// Seeks in multi-segment records of several samples per frame, in both
// resolution modes, across every segment boundary and in both directions:
// each lands where a read from the start arrives. The records are 041s of
// the corpus (read in place), a fixed layout with a null segment and a
// variable layout whose segments lack signals or order them differently.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "replay.h"

namespace {

using fixture::le16;

// Format 16 frames of signals A (3 samples per frame) and B (1) for
// segment `seg` of `frames` frames; `a_first` false puts B first.
std::string segment_data(int seg, int frames, bool a_first) {
    std::vector<int> values;
    for (int f = 0; f < frames; f++) {
        std::vector<int> a = {1000 * seg + 10 * f, 1000 * seg + 10 * f + 1, 1000 * seg + 10 * f + 2};
        int b = -(1000 * seg + 10 * f);
        if (!a_first) values.push_back(b);
        values.insert(values.end(), a.begin(), a.end());
        if (a_first) values.push_back(b);
    }
    return le16(values);
}

void write_fixtures(const fixture::Dir &d) {
    const std::string a = " 16x3 200 16 0 0 0 0 A\n", b = " 16 200 16 0 0 0 0 B\n";
    // Fixed layout: 5, 2 (null), 4 and 3 frames.
    d.write("fixed.hea", "fixed/4 2 100 14\nfs1 5\n~ 2\nfs2 4\nfs3 3\n");
    int seg = 1;
    for (auto [name, frames] : {std::pair<const char *, int>{"fs1", 5}, {"fs2", 4}, {"fs3", 3}}) {
        std::string n = name;
        d.write(n + ".hea", n + " 2 100 " + std::to_string(frames) + "\n" + n + ".dat" + a + n + ".dat" + b);
        d.write(n + ".dat", segment_data(seg++, frames, true));
    }
    // Variable layout: A and B; B alone; a null segment; B then A.
    d.write("var.hea", "var/5 2 100 12\nvlay 0\nvs1 4\nvs2 3\n~ 2\nvs3 3\n");
    d.write("vlay.hea", "vlay 2 100 0\n~ 0x3 200 16 0 0 0 0 A\n~ 0 200 16 0 0 0 0 B\n");
    d.write("vs1.hea", "vs1 2 100 4\nvs1.dat" + a + "vs1.dat" + b);
    d.write("vs1.dat", segment_data(1, 4, true));
    d.write("vs2.hea", "vs2 1 100 3\nvs2.dat" + b);
    d.write("vs2.dat", le16({-2000, -2010, -2020}));
    d.write("vs3.hea", "vs3 2 100 3\nvs3.dat" + b + "vs3.dat" + a);
    d.write("vs3.dat", segment_data(3, 3, false));
}

struct Record {
    const char *name;
    long frames;
    std::vector<long> boundaries;  // the frames at which segments start
    bool every_time;                // seek to every time, not only near boundaries
};

// The rows getvec gives from the start, then every seek of a list, each
// from a position far from it (half the record away), compared with them.
std::string check_seeks(const Record &rec, int mode) {
    std::string where = std::string(rec.name) + (mode == WFDB_HIGHRES ? " high" : " low") + " resolution";
    std::vector<char> name(rec.name, rec.name + std::string(rec.name).size() + 1);
    setgvmode(mode);
    WFDB_Siginfo s[16];
    int nsig = isigopen(name.data(), s, 16);
    if (nsig <= 0) return where + ": isigopen failed\n";
    int spf = mode == WFDB_HIGHRES ? getspf() : 1;
    double freq = sampfreq(nullptr);
    std::vector<std::vector<WFDB_Sample>> rows;
    std::vector<WFDB_Sample> v(static_cast<size_t>(nsig));
    while (getvec(v.data()) == nsig) rows.push_back(v);
    long n = static_cast<long>(rows.size());
    // Segments opened on the way keep the record's frequency.
    if (sampfreq(nullptr) != freq) return where + ": the frequency changed in the later segments\n";
    if (n != rec.frames * spf) return where + ": " + std::to_string(n) + " rows read from the start\n";

    std::set<long> times = {0, n - 1};
    for (long b : rec.boundaries)
        for (long d = -2 * spf; d <= 2 * spf; d++)
            if (b * spf + d >= 0 && b * spf + d < n) times.insert(b * spf + d);
    if (rec.every_time)
        for (long t = 0; t < n; t++) times.insert(t);
    std::string r;
    for (long t : times) {
        for (long target : {(t + n / 2) % n, t}) {
            int ret = isigsettime(target);
            int got = getvec(v.data());
            if (ret != 0 || got != nsig || v != rows[static_cast<size_t>(target)])
                r += where + ": seek to " + std::to_string(target) + " gave " + std::to_string(ret) + ", then " +
                     std::to_string(got) + (got == nsig && v != rows[static_cast<size_t>(target)] ? " with other samples" : "") +
                     "\n";
        }
    }
    // The end is where the reading ends.
    isigsettime(0);
    if (isigsettime(n) != -1) r += where + ": a seek to the end did not fail\n";
    return r;
}

TEST(SegmentSeeks, BothModesAcrossEveryBoundary) {
    fixture::Dir d("segment_seeks");
    write_fixtures(d);
    fixture::in_child(d.path(), [] {
        wfdbquiet();
        std::string r;
        for (int mode : {WFDB_LOWRES, WFDB_HIGHRES}) {
            r += check_seeks({"fixed", 14, {5, 7, 11}, true}, mode);
            r += check_seeks({"var", 12, {4, 7, 9}, true}, mode);
        }
        return r;
    });
    fixture::in_child(replay::corpus_records() + "/041s", [] {
        wfdbquiet();
        std::string r;
        for (int mode : {WFDB_LOWRES, WFDB_HIGHRES}) r += check_seeks({"041s", 2000, {1000}, false}, mode);
        return r;
    });
}

}  // namespace

// wfdb_getvecs and wfdb_getframes against single getvec and getframe calls:
// the same script of reads is played once call by call and once in runs,
// each in a fresh child process, on every record of the reference data, the
// corpus and the EDF files, and on small records made here; rows, codes,
// positions and messages must agree. The count-all script is played as two passes (count,
// rewind, read) against one pass sized by wfdb_getvecs_hint where the hint
// allows it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "replay.h"

namespace {

using fixture::Dir;
using fixture::le16;

// What a script did: per step, the calls made, the last code and a hash of
// the rows; then every message printed, in order.
class Transcript {
public:
    void rows(const std::string &step, long calls, int status, const std::vector<WFDB_Sample> &values) {
        uint64_t h = 1469598103934665603ULL;
        for (WFDB_Sample v : values) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ULL;
        text_ += step + ": " + std::to_string(calls) + " calls, last " + std::to_string(status) + ", rows " +
                 std::to_string(h) + "\n";
    }
    void note(const std::string &line) { text_ += line + "\n"; }
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

// Reads of one kind, made one call at a time or in runs. Like the bulk
// calls, a run stops after the first negative code.
struct Reader {
    bool bulk;
    bool vectors;

    long read(long n, std::vector<WFDB_Sample> &out, int *status) const {
        long width = vectors ? wfdb_getvec_size() : wfdb_getframe_size();
        // Wide frames (EDF data records) in shorter runs, so that the rows
        // stay within some megabytes.
        n = std::min(n, std::max(1L, (1L << 22) / std::max(width, 1L)));
        size_t base = out.size();
        out.resize(base + static_cast<size_t>(n * width) + 1);
        WFDB_Sample *p = out.data() + base;
        long done = 0;
        if (bulk) {
            done = vectors ? wfdb_getvecs(p, n, status) : wfdb_getframes(p, n, status);
        } else {
            for (; done < n; done++) {
                *status = vectors ? getvec(p + done * width) : getframe(p + done * width);
                if (*status < 0) {
                    done++;
                    break;
                }
            }
        }
        out.resize(base + static_cast<size_t>(done * width));
        return done;
    }
};

// Runs of these lengths go from the first frames across block boundaries
// and the end of the data, and on past it.
const long kRuns[] = {1, 5, 1000, 70000, 1000000, 3, 1};

void read_runs(const std::string &step, const Reader &r, Transcript &t) {
    for (long n : kRuns) {
        std::vector<WFDB_Sample> rows;
        int status = 99;
        long calls = r.read(n, rows, &status);
        t.rows(step + " run " + std::to_string(n), calls, status, rows);
    }
}

// The count-all form: every vector from the start, then where that leaves
// the reading. Single calls count, rewind and read again; runs read once
// when the hint allows it and then reposition to the count.
void count_all(const std::string &step, const Reader &r, Transcript &t) {
    isigsettime(0);
    std::vector<WFDB_Sample> rows;
    int status = 99;
    long count = 0;
    // The hint counts vectors: frames only at one sample a frame.
    bool counted = r.vectors || wfdb_getframe_size() == wfdb_getvec_size();
    long hint = r.bulk && counted ? wfdb_getvecs_hint() : -1;
    if (hint >= 0) {
        for (;;) {
            long done = r.read(hint + 1, rows, &status);
            if (status < 0) {
                count += done - 1;
                break;
            }
            count += done;
        }
        long width = r.vectors ? wfdb_getvec_size() : wfdb_getframe_size();
        rows.resize(static_cast<size_t>(count * width));
        // The last row read again puts the reading after it (a multi-segment
        // record refuses a seek to its end); past the hint, a second pass.
        std::vector<WFDB_Sample> again;
        if (count <= hint) {
            isigsettime(count > 0 ? count - 1 : 0);
            if (count > 0) r.read(1, again, &status);
        } else {
            isigsettime(0);
            for (long left = count, done = 1; left > 0 && done > 0; left -= done) {
                again.clear();
                done = r.read(left, again, &status);
            }
        }
    } else {
        Reader counter{r.bulk, true};
        std::vector<WFDB_Sample> scratch;
        for (;;) {
            scratch.clear();
            long done = counter.read(1, scratch, &status);
            if (done == 0 || status <= 0) break;
            count++;
        }
        isigsettime(0);
        r.read(count, rows, &status);
    }
    t.rows(step + " count-all", count, 0, rows);
    std::vector<WFDB_Sample> after;
    long calls = r.read(3, after, &status);
    t.rows(step + " after count-all", calls, status, after);
}

// Every script on the record, from a fresh open each time.
std::string play(const std::string &record, bool bulk) {
    Transcript t;
    std::fflush(stderr);
    std::FILE *captured = std::tmpfile();
    int saved = dup(2);
    dup2(fileno(captured), 2);
    for (int mode : {WFDB_LOWRES, WFDB_HIGHRES}) {
        for (bool vectors : {true, false}) {
            Reader r{bulk, vectors};
            std::string step = std::string(mode == WFDB_HIGHRES ? "high " : "low ") + (vectors ? "getvec" : "getframe");
            auto open = [&] {
                wfdbquit();
                setgvmode(mode);
                std::vector<char> name(record.begin(), record.end());
                name.push_back('\0');
                int n = isigopen(name.data(), nullptr, 0);
                if (n <= 0) return false;
                std::vector<WFDB_Siginfo> s(static_cast<size_t>(n));
                return isigopen(name.data(), s.data(), static_cast<unsigned>(n)) > 0;
            };
            if (!open()) {
                t.note(step + ": not opened");
                continue;
            }
            read_runs(step, r, t);
            open();
            isigsettime(7);
            read_runs(step + " from 7", r, t);
            open();
            count_all(step, r, t);
            count_all(step + " again", r, t);
        }
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string printed(static_cast<size_t>(std::ftell(captured)), '\0');
    std::rewind(captured);
    if (!printed.empty() && std::fread(printed.data(), 1, printed.size(), captured) != printed.size())
        t.note("messages lost");
    std::fclose(captured);
    t.note("messages:\n" + printed);
    return t.text();
}

void expect_same(const std::string &dir, const std::string &record, const std::string &wfdb_path = ".") {
    SCOPED_TRACE(record);
    auto in_child = [&](bool bulk) {
        return replay::run_in_child(dir, [&] {
            setenv("WFDB", wfdb_path.c_str(), 1);
            return play(record, bulk);
        });
    };
    std::string single = in_child(false), runs = in_child(true);
    EXPECT_EQ(runs, single);
}

std::vector<std::string> records_of(const std::string &expected_dir) {
    std::vector<std::string> names;
    replay::json index = replay::load(expected_dir + "/index.json");
    for (const auto &r : index["records"]) names.push_back(r["name"]);
    return names;
}

TEST(BulkReads, EveryReferenceRecord) {
    for (const std::string &name : records_of(replay::reference_expected()))
        expect_same(replay::reference_records(), name);
}

TEST(BulkReads, EveryCorpusRecord) {
    for (const std::string &name : records_of(replay::corpus_expected()))
        expect_same(replay::corpus_records(), name, replay::corpus_setup().env["WFDB"]);
}

TEST(BulkReads, EveryEdfRecord) {
    for (const std::string &name : records_of(replay::edf_expected()))
        expect_same(replay::edf_records(), name, replay::edf_setup().env["WFDB"]);
}

// Small records for the conditions the shared records may not all show:
// each is a header and its signal file.
struct Fixture {
    const char *name;
    const char *header;
    std::string data;
};

std::string counting(int frames, int signals, int first = 1) {
    std::vector<int> v;
    for (int t = 0; t < frames; t++)
        for (int s = 0; s < signals; s++) v.push_back(first + t + 100 * s);
    return le16(v);
}

// Multi-segment records: fixed and variable layouts, gaps, segments longer
// and shorter than the layout says, a segment without a length.
TEST(BulkReads, MultiSegmentRecords) {
    for (const char *name : {"multi", "msgap", "mslong", "msnolen", "mswrong", "vl"})
        expect_same(replay::shared_dir() + "/reference-more/records", name);
}

// An EDF file of `records` data records of 1 s (the header may say
// otherwise), one signal per entry of `spf`, counting samples.
std::string edf_file(const std::vector<int> &spf, int stated, double records) {
    auto field = [](const std::string &text, size_t width) { return text + std::string(width - text.size(), ' '); };
    size_t n = spf.size();
    std::string h = field("0", 8) + field("p", 80) + field("r", 80) + "01.02.03" + "04.05.06" +
                    field(std::to_string(256 * (n + 1)), 8) + field("", 44) + field(std::to_string(stated), 8) +
                    field("1", 8) + field(std::to_string(n), 4);
    const char *each[] = {"S", "t", "uV", "-1", "1", "-32768", "32767", "f"};
    const size_t widths[] = {16, 80, 8, 8, 8, 8, 8, 80};
    for (size_t k = 0; k < 8; k++)
        for (size_t i = 0; i < n; i++) h += field(each[k], widths[k]);
    for (int v : spf) h += field(std::to_string(v), 8);
    for (size_t i = 0; i < n; i++) h += field("", 32);
    std::vector<int> samples;
    int per_record = 0;
    for (int v : spf) per_record += v;
    for (int k = 0; k < static_cast<int>(records * per_record); k++) samples.push_back(k % 30000 - 15000);
    return h + le16(samples);
}

// EDF files read in high resolution, where runs hand out each data record
// as the samples of its signals: equal and unequal samples per record, a
// file that ends inside a data record, one longer than its header says,
// signals and samples in multiples of four.
TEST(BulkReads, EdfFiles) {
    Dir d("bulk_reads_edf");
    d.write("equal.edf", edf_file({16, 16, 16}, 400, 400));
    d.write("cut.edf", edf_file({16, 16, 16}, 400, 390.5));
    d.write("more.edf", edf_file({7, 7}, 300, 310));
    d.write("unequal.edf", edf_file({16, 8, 16}, 200, 200));
    d.write("fours.edf", edf_file({8, 8, 8, 8, 8, 8, 8, 8}, 300, 299.75));  // blocks of four by four
    for (const char *name : {"equal.edf", "cut.edf", "more.edf", "unequal.edf", "fours.edf"})
        expect_same(d.path(), name);
}

TEST(BulkReads, EdgeRecords) {
    // Sums of 1..10 and of 1..5 (signal 0), of 101..110 and 101..105 (1).
    const Fixture fixtures[] = {
        {"longer", "longer 2 250 20\nlonger.dat 16 200 16 0 1 0\nlonger.dat 16 200 16 0 101 0\n", counting(10, 2)},
        {"shorter", "shorter 2 250 5\nshorter.dat 16 200 16 0 1 15\nshorter.dat 16 200 16 0 101 515\n",
         counting(10, 2)},
        {"shortbad", "shortbad 2 250 5\nshortbad.dat 16 200 16 0 1 16\nshortbad.dat 16 200 16 0 101 515\n",
         counting(10, 2)},
        {"exact", "exact 2 250 10\nexact.dat 16 200 16 0 1 55\nexact.dat 16 200 16 0 101 1055\n", counting(10, 2)},
        {"badsum", "badsum 2 250 10\nbadsum.dat 16 200 16 0 1 55\nbadsum.dat 16 200 16 0 101 1\n",
         counting(10, 2)},
        {"prolog", "prolog 2 250 10\nprolog.dat 16+6 200 16 0 1 55\nprolog.dat 16+6 200 16 0 101 1055\n",
         "PROLOG" + counting(10, 2)},
        {"skewed", "skewed 2 250 10\nskewed.dat 16 200 16 0 1\nskewed.dat 16:3 200 16 0 101\n", counting(10, 2)},
        {"halfunit", "halfunit 1 250 0\nhalfunit.dat 212 200 12 0 0\n", std::string("\x01\x02\x03\x04\x05", 5)},
        {"halfframe", "halfframe 2 250 0\nhalfframe.dat 16 200 16 0 0\nhalfframe.dat 16 200 16 0 0\n",
         counting(10, 2) + le16({7})},
        {"wide", "wide 2 250 0\nwide.dat 16x3 200 16 0 0\nwide.dat 16 200 16 0 0\n", counting(4000, 4)},
        {"big310", "big310 3 250 0\nbig310.dat 310 200 10 0 0\nbig310.dat 310 200 10 0 0\nbig310.dat 310 200 10 0 0\n",
         std::string(40001, '\x35')},
        {"big311", "big311 1 250 0\nbig311.dat 311 200 10 0 0\n", std::string(90002, '\x53')},
    };
    Dir d("bulk_reads");
    for (const Fixture &f : fixtures) {
        d.write(std::string(f.name) + ".hea", f.header);
        d.write(std::string(f.name) + ".dat", f.data);
    }
    for (const Fixture &f : fixtures) expect_same(d.path(), f.name);
    // Three groups read side by side: one whole, one whose file ends two
    // frames early, one with a prolog and a wrong sum; and the same groups
    // skewed.
    d.write("g_a.dat", counting(10, 2));
    d.write("g_b.dat", counting(8, 1, 500));
    d.write("g_c.dat", "PRO" + counting(10, 1, 700));
    d.write("groups3.hea",
            "groups3 4 250 10\ng_a.dat 16 200 16 0 1 55\ng_a.dat 16 200 16 0 101 1055\n"
            "g_b.dat 16 200 16 0 500 0\ng_c.dat 16+3 200 16 0 700 1\n");
    d.write("skew3.hea",
            "skew3 4 250 10\ng_a.dat 16 200 16 0 1 55\ng_a.dat 16:2 200 16 0 101 1055\n"
            "g_b.dat 16 200 16 0 500 0\ng_c.dat 16+3 200 16 0 700 1\n");
    expect_same(d.path(), "groups3");
    expect_same(d.path(), "skew3");
}

}  // namespace

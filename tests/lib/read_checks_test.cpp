// The checks made while reading, as single reads and bulk reads make them:
// checksums compared in all 16 bits, a group with a prolog read in bulk
// from frame 0 (length and checksum still checked), and the bulk-read size
// hint of signal files of unequal length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"

namespace {

using fixture::le16;

struct Reading {
    long rows = 0;                   // reads that delivered a vector
    int end = 0;                     // the code that ended the reading
    std::vector<WFDB_Sample> values;
    std::string message;
};

// Reads record `name` from the start to its end, one getvec at a time or
// in one bulk read.
Reading read_record(const char *name, bool bulk) {
    Reading r;
    std::vector<char> record(name, name + std::string(name).size() + 1);
    WFDB_Siginfo s[4];
    int nsig = isigopen(record.data(), s, 4);
    if (nsig <= 0) return r;
    std::vector<WFDB_Sample> v(static_cast<size_t>(nsig));
    if (bulk) {
        std::vector<WFDB_Sample> out(static_cast<size_t>(nsig) * 100);
        long calls = wfdb_getvecs(out.data(), 100, &r.end);
        r.rows = calls - 1;
        out.resize(static_cast<size_t>(r.rows * nsig));
        r.values = out;
    } else {
        while ((r.end = getvec(v.data())) == nsig) {
            r.rows++;
            r.values.insert(r.values.end(), v.begin(), v.end());
        }
    }
    r.message = wfdberror();
    return r;
}

std::string describe(const Reading &r) {
    return std::to_string(r.rows) + " rows, then " + std::to_string(r.end) + " (" + r.message + ")";
}

// Each record is read singly and in bulk; both give `end` after `rows`.
struct Case {
    const char *name;
    long rows;
    int end;
};

std::string check_cases(const std::vector<Case> &cases) {
    std::string report;
    for (const Case &c : cases) {
        for (bool bulk : {false, true}) {
            Reading r = read_record(c.name, bulk);
            if (r.rows != c.rows || r.end != c.end)
                report += std::string(c.name) + (bulk ? " in bulk: " : ": ") + describe(r) + "; expected " +
                          std::to_string(c.rows) + " rows, then " + std::to_string(c.end) + "\n";
        }
        Reading single = read_record(c.name, false), bulk = read_record(c.name, true);
        if (single.values != bulk.values || single.message != bulk.message)
            report += std::string(c.name) + ": bulk read differs: " + describe(bulk) + " vs " + describe(single) + "\n";
    }
    return report;
}

std::string header(const std::string &name, const std::string &file_format, long nsamp, int cksum) {
    return name + " 1 250 " + std::to_string(nsamp) + "\n" + name + ".dat " + file_format + " 200 16 0 1 " +
           std::to_string(cksum) + " 0 s\n";
}

// Samples 1..10 sum to 55. A checksum that differs only in bit 15, or only
// in bit 0, is wrong; so is a length the file does not hold. Records with
// a prolog (byte offset 6) read the same in bulk as singly.
TEST(ReadChecks, ChecksumsAndLengthsInSingleAndBulkReads) {
    fixture::Dir d("read_checks");
    std::vector<int> samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const char *prolog : {"", "p"}) {
        std::string p = prolog;
        std::string format = p.empty() ? "16" : "16+6";
        std::string data = (p.empty() ? "" : std::string("PROLOG")) + le16(samples);
        for (const char *name : {"good", "bit15", "bit0", "short"}) {
            std::string n = p + name;
            d.write(n + ".dat", data);
        }
        d.write(p + "good.hea", header(p + "good", format, 10, 55));
        d.write(p + "bit15.hea", header(p + "bit15", format, 10, 55 - 32768));
        d.write(p + "bit0.hea", header(p + "bit0", format, 10, 54));
        d.write(p + "short.hea", header(p + "short", format, 12, 55));
    }
    fixture::in_child(d.path(), [] {
        wfdbquiet();
        // A group with a prolog is positioned past it before its first
        // read, and a positioned group is not checked (as in 10.5.24): bulk
        // reads from frame 0 keep that too.
        return check_cases({{"good", 10, -1},  {"bit15", 9, -4},  {"bit0", 9, -4},  {"short", 10, -3},
                            {"pgood", 10, -1}, {"pbit15", 10, -1}, {"pbit0", 10, -1}, {"pshort", 10, -1}});
    });
}

// The hint is the shortest file's frames, whichever group it is and
// whatever its format.
TEST(ReadChecks, SizeHintOfUnequalFiles) {
    fixture::Dir d("read_hint");
    d.write("long.dat", le16(std::vector<int>(10, 3)));
    d.write("short.dat", std::string(9, '\0'));  // format 212: 6 samples
    d.write("ls.hea", "ls 2 250 10\nlong.dat 16 200 16 0 3 30 0 a\nshort.dat 212 200 12 0 0 0 0 b\n");
    d.write("sl.hea", "sl 2 250 10\nshort.dat 212 200 12 0 0 0 0 b\nlong.dat 16 200 16 0 3 30 0 a\n");
    fixture::in_child(d.path(), [] {
        wfdbquiet();
        std::string r;
        for (const char *name : {"ls", "sl"}) {
            std::vector<char> record(name, name + 3);
            WFDB_Siginfo s[2];
            if (isigopen(record.data(), s, 2) != 2) return r + name + ": isigopen failed\n";
            long hint = wfdb_getvecs_hint();
            if (hint != 6) r += std::string(name) + ": hint " + std::to_string(hint) + "\n";
            Reading got = read_record(name, true);
            if (got.rows != 6 || got.end != -3) r += std::string(name) + ": " + describe(got) + "\n";
        }
        return r;
    });
}

}  // namespace

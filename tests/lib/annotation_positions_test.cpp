// wfdb_anntell, wfdb_annseek and wfdb_annreads: an input annotator goes
// back to a saved position whatever the order of the times in its file,
// with the chan, num and aux its annotations had, and no other annotator
// moves; every annotation read is counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "annotation_files.h"
#include "fixture.h"

namespace {

using fixture::Aha;
using fixture::Dir;
using fixture::Mit;

// "time/type/subtyp/chan/num/aux" of one annotation, or the code getann
// returned.
std::string next(WFDB_Annotator an) {
    WFDB_Annotation a;
    int r = getann(an, &a);
    if (r != 0) return std::to_string(r);
    std::string aux = a.aux ? std::string(reinterpret_cast<const char *>(a.aux + 1), a.aux[0]) : "";
    return std::to_string(a.time) + "/" + std::to_string(a.anntyp) + "/" + std::to_string(a.subtyp) + "/" +
           std::to_string(a.chan) + "/" + std::to_string(a.num) + "/" + aux;
}

std::string reads(WFDB_Annotator an, int n) {
    std::string text;
    for (int i = 0; i < n; i++) text += (i ? " " : "") + next(an);
    return text;
}

int open_inputs(const char *record, std::vector<const char *> names, int stat = WFDB_READ) {
    std::vector<WFDB_Anninfo> info;
    for (const char *n : names) info.push_back(WFDB_Anninfo{const_cast<char *>(n), stat});
    std::string r = record;
    return annopen(r.data(), info.data(), static_cast<unsigned>(info.size()));
}

// Collects what differs from what is expected, for the parent to report.
struct Check {
    std::string problems;
    void equal(const std::string &what, const std::string &got, const std::string &want) {
        if (got != want) problems += what + ": got \"" + got + "\", expected \"" + want + "\"\n";
    }
    void equal(const std::string &what, long got, long want) {
        equal(what, std::to_string(got), std::to_string(want));
    }
};

// Files whose times go back, repeat or start below 0 read again from a
// saved position exactly as they read the first time: each annotation
// once, in file order, with the chan, num and aux it carried.
TEST(AnnotatorPositions, ReadAgainInFileOrder) {
    Dir d("annotation_positions_order");
    d.write("t.down", Mit().skip(30).ann(1, 0).word(62u << 10 | 7).skip(-20).ann(5, 0).aux("abc")
                          .word(60u << 10 | 3).skip(10).ann(8, 0).end().bytes);
    d.write("t.neg", Mit().skip(-5).ann(1, 0).skip(8).ann(5, 0).end().bytes);
    d.write("t.same", Mit().ann(1, 4).ann(5, 0).word(62u << 10 | 1).ann(8, 0).ann(1, 2).end().bytes);
    fixture::in_child(d.path(), [] {
        struct Case {
            const char *name;
            int count;
            const char *expected;
        };
        const Case cases[] = {
            {"down", 3, "30/1/0/7/0/ 10/5/0/7/3/abc 20/8/0/7/3/"},
            {"neg", 2, "-4/1/0/0/0/ 3/5/0/0/0/"},
            {"same", 4, "4/1/0/0/0/ 4/5/0/1/0/ 4/8/0/1/0/ 6/1/0/1/0/"},
        };
        Check c;
        for (const Case &k : cases) {
            std::string name = k.name;
            open_inputs("t", {k.name});
            WFDB_Annpos start, second;
            c.equal(name + " tell", wfdb_anntell(0, &start), 0);
            c.equal(name + " first pass", reads(0, k.count + 1), std::string(k.expected) + " -1");
            c.equal(name + " seek", wfdb_annseek(0, &start), 0);
            c.equal(name + " second pass", reads(0, k.count), k.expected);
            c.equal(name + " at the end", next(0), "-1");
            wfdb_annseek(0, &start);
            next(0);
            wfdb_anntell(0, &second);
            std::string rest = reads(0, k.count - 1);
            wfdb_annseek(0, &second);
            c.equal(name + " from the second", reads(0, k.count - 1), rest);
            // Annopen's look-ahead and the rest of the first pass, the second
            // pass, the first annotation, and the rest twice.
            c.equal(name + " annotations decoded", wfdb_annreads(0), 1 + (k.count - 1) + k.count + 1 + 2L * (k.count - 1));
        }
        return c.problems;
    });
}

// A position of one annotator moves only that one, and stays its own when
// closing an annotator before it renumbers it; a position of another
// annotator, or an annotator that is not open, is refused with -2.
TEST(AnnotatorPositions, OnlyItsAnnotator) {
    Dir d("annotation_positions_own");
    d.write("t.a", Mit().ann(1, 3).ann(1, 3).ann(1, 3).end().bytes);
    d.write("t.b", Mit().ann(5, 10).ann(5, 10).ann(5, 10).end().bytes);
    fixture::in_child(d.path(), [] {
        Check c;
        open_inputs("t", {"a", "b"});
        WFDB_Annpos a0, b1;
        wfdb_anntell(0, &a0);
        next(1);
        wfdb_anntell(1, &b1);
        c.equal("a", reads(0, 2), "3/1/0/0/0/ 6/1/0/0/0/");
        wfdb_annseek(0, &a0);
        c.equal("b has not moved", next(1), "20/5/0/0/0/");
        c.equal("a back at its start", next(0), "3/1/0/0/0/");
        c.equal("another's position", wfdb_annseek(0, &b1), -2);
        c.equal("its message", wfdberror(), "wfdb_annseek: the position was not taken from annotator 0\n");
        c.equal("a where it was", next(0), "6/1/0/0/0/");
        WFDB_Annpos none;
        c.equal("tell, no such annotator", wfdb_anntell(2, &none), -2);
        c.equal("its message", wfdberror(), "wfdb_anntell: can't read annotator 2\n");
        c.equal("seek, no such annotator", wfdb_annseek(2, &a0), -2);
        c.equal("reads, no such annotator", wfdb_annreads(2), -1);
        iannclose(0);
        c.equal("b renumbered keeps its position", wfdb_annseek(0, &b1), 0);
        c.equal("b from its second", next(0), "20/5/0/0/0/");
        c.equal("a's position after a is closed", wfdb_annseek(0, &a0), -2);
        return c.problems;
    });
}

// Where the data end: a position at the end meets the end again, and a
// file cut short gives its last whole annotation and then -3 again. AHA
// files, label blocks and iannsettime's look-ahead keep their positions.
TEST(AnnotatorPositions, EndsLabelsAndLookAhead) {
    Dir d("annotation_positions_ends");
    d.write("t.cut", Mit().ann(1, 3).ann(5, 2).ann(1, 5).bytes);
    d.write("t.aha", Aha().ann('N', 7, 1).ann('V', 3, 5).ann('N', 9, 1).end().bytes);
    d.write("t.lab", Mit().ann(22, 0).aux("42 CAL Calibration").skip(-1).ann(0, 1).ann(42, 10).ann(1, 5).end().bytes);
    fixture::in_child(d.path(), [] {
        Check c;
        WFDB_Annpos p;
        struct Case {
            const char *name;
            int stat;
            int skipped;       // annotations read before the position is taken
            int count;         // reads after it
            const char *rest;  // what they give
            const char *end;   // what a read at the end gives
        };
        const Case cases[] = {
            {"cut", WFDB_READ, 2, 2, "10/1/0/0/0/ -3", "-3"},
            {"aha", WFDB_AHA_READ, 1, 3, "3/5/0/5/0/ 9/1/0/1/0/ -1", "-1"},
        };
        for (const Case &k : cases) {
            std::string name = k.name;
            open_inputs("t", {k.name}, k.stat);
            reads(0, k.skipped);
            wfdb_anntell(0, &p);
            c.equal(name, reads(0, k.count), k.rest);
            wfdb_annseek(0, &p);
            c.equal(name + " again", reads(0, k.count), k.rest);
            wfdb_anntell(0, &p);
            wfdb_annseek(0, &p);
            c.equal(name + " at the end", next(0), k.end);
        }

        open_inputs("t", {"lab"});
        wfdb_anntell(0, &p);
        c.equal("labels", reads(0, 2), "10/42/0/0/0/ 15/1/0/0/0/");
        wfdb_annseek(0, &p);
        c.equal("labels are not read again", next(0), "10/42/0/0/0/");
        c.equal("the code they define", anndesc(42), "Calibration");
        c.equal("iannsettime", iannsettime(12), 0);
        wfdb_anntell(0, &p);
        c.equal("after iannsettime", next(0), "15/1/0/0/0/");
        wfdb_annseek(0, &p);
        c.equal("its look-ahead again", next(0), "15/1/0/0/0/");
        return c.problems;
    });
}

}  // namespace

// The public headers as programs written for 10.5 use them (c_interface.c,
// built as C), and the library's behaviour where it mends the reference's
// faults, on small fixtures.
#include <gtest/gtest.h>

#include <wfdb/wfdb.h>

#include <string>
#include <vector>

#include "c_interface.h"
#include "fixture.h"
#include "replay.h"

namespace {

using replay::json;

TEST(Headers, EveryFunctionOfTheInterfaceLinks) {
    // The 98 functions of the 10.5 interface, and wfdb_error and
    // wfdb_me_fatal, which its memory macros call.
    EXPECT_EQ(c_interface_function_count(), 100);
}

TEST(Headers, MappingMacrosGiveTheReferenceTables) {
    json doc = replay::load(replay::more_expected() + "/ecgmap.json");
    const json &m = (*replay::find_experiment(doc, "tables"))["header_macros"];
    const char *names[C_MACRO_COUNT] = {"isann", "isqrs", "map1", "map2", "annpos",
                                        "mamap_subtyp0", "mamap_subtyp_minus1", nullptr};
    for (size_t i = 0; i < m["codes"].size(); i++) {
        int code = m["codes"][i], values[C_MACRO_COUNT];
        c_header_macros(code, values);
        for (int k = 0; k < C_MACRO_COUNT - 1; k++)
            EXPECT_EQ(values[k], m[names[k]][i].get<int>()) << names[k] << "(" << code << ")";
    }
    for (size_t i = 0; i < m["ammap_codes"].size(); i++) {
        int code = m["ammap_codes"][i], values[C_MACRO_COUNT];
        c_header_macros(code, values);
        EXPECT_EQ(values[C_MACRO_COUNT - 1], m["ammap"][i].get<int>()) << "ammap(" << code << ")";
    }
}

TEST(Headers, MacroTablesAndMemoryMacros) {
    fixture::Dir dir("headers");
    fixture::in_child(dir.path(), [] {
        std::string problems;
        if (int r = c_header_setters()) problems += "setters: " + std::to_string(r) + "\n";
        if (c_macro_single_evaluation() != 0) problems += "a macro evaluated its code twice\n";
        if (int r = c_memory_macros()) problems += "memory macros: " + std::to_string(r) + "\n";
        return problems;
    });
}

}  // namespace

namespace {

// Label definitions read from a file are carried to the files written
// after it: a copy made annotation by annotation is the same file, byte
// for byte, its label block included.
TEST(Labels, ReadThenWriteCopyIsIdentical) {
    fixture::Dir dir("labels_copy");
    dir.write("r.hea", "r 1 360 100\r\nr.dat 16 200 12 0 0 0 0 x\r\n");
    fixture::in_child(dir.path(), [] {
        setannstr(42, const_cast<char *>("X"));
        setanndesc(42, const_cast<char *>("my own beat"));
        setannstr(43, const_cast<char *>("Y"));  // no description: "(null)"
        WFDB_Anninfo out{const_cast<char *>("src"), WFDB_WRITE};
        if (annopen(const_cast<char *>("r"), &out, 1) != 0) return std::string("annopen src");
        unsigned char aux[] = {2, 'h', 'i', 0};
        WFDB_Annotation a{};
        for (int i = 0; i < 4; i++) {
            a.time = 10 * i;
            a.anntyp = static_cast<char>(i % 2 ? 42 : 43);
            a.aux = i == 2 ? aux : nullptr;
            if (putann(0, &a) != 0) return std::string("putann");
        }
        wfdbquit();
        return std::string();
    });
    fixture::in_child(dir.path(), [] {
        WFDB_Anninfo io[2] = {{const_cast<char *>("src"), WFDB_READ}, {const_cast<char *>("cpy"), WFDB_WRITE}};
        if (annopen(const_cast<char *>("r"), io, 2) != 0) return std::string("annopen");
        std::string problems;
        if (strann(const_cast<char *>("X")) != 42) problems += "X is not code 42 after reading\n";
        WFDB_Annotation a;
        while (getann(0, &a) == 0) putann(0, &a);
        wfdbquit();
        return problems;
    });
    std::string source = replay::read_file(dir.path() + "/r.src");
    EXPECT_GT(source.size(), 100u);
    EXPECT_NE(source.find("42 X my own beat"), std::string::npos);
    EXPECT_NE(source.find("43 Y (null)"), std::string::npos);
    EXPECT_EQ(replay::hex_of(replay::read_file(dir.path() + "/r.cpy")), replay::hex_of(source));
}

}  // namespace

namespace {

// sample() on a record whose signal 0 is its own time: every request, in
// any order, near or far, gives the frame of that time; past the end, the
// last frame with sample_valid() 0.
TEST(Sample, EveryRequestGivesTheFrameOfItsTime) {
    fixture::Dir dir("sample_ring");
    std::vector<int> frames;
    for (int t = 0; t < 5000; t++) {
        frames.push_back(t);
        frames.push_back(-t);
    }
    dir.write("ramp.dat", fixture::le16(frames));
    dir.write("ramp.hea", "ramp 2 100 5000\r\nramp.dat 16 200 16 0 0 0 0 t\r\nramp.dat 16 200 16 0 0 0 0 minus t\r\n");
    fixture::in_child(dir.path(), [] {
        std::string problems;
        if (isigopen(const_cast<char *>("ramp"), nullptr, 0) != 2) return std::string("no record");
        WFDB_Siginfo si[2];
        if (isigopen(const_cast<char *>("ramp"), si, 2) != 2) return std::string("isigopen");
        struct Case {
            unsigned s;
            long t;
            int value, valid;
        } cases[] = {{0, 4999, 4999, 1}, {0, 5000, 4999, 0}, {1, 904, -904, 1}, {0, 903, 903, 1},
                     {0, 4998, 4998, 1}, {0, 100, 100, 1},   {1, 4300, -4300, 1}, {0, 9000, 4999, 0},
                     {0, -3, 0, 1},      {2, 7, WFDB_INVALID_SAMPLE, -1},       {0, 20000, WFDB_INVALID_SAMPLE, 0}};
        for (const Case &c : cases) {
            int v = sample(c.s, c.t), valid = sample_valid();
            if (v != c.value || valid != c.valid)
                problems += "sample(" + std::to_string(c.s) + ", " + std::to_string(c.t) + ") = " +
                            std::to_string(v) + " valid " + std::to_string(valid) + "\n";
        }
        // getvec moved by the caller: the buffer seeks before it reads on.
        isigsettime(10);
        WFDB_Sample v[2];
        getvec(v);
        if (sample(0, 30) != 30) problems += "after getvec: not frame 30\n";
        return problems;
    });
}

}  // namespace

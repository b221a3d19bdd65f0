// The writer where our library departs from 10.5.24 on purpose, and the
// behaviour the write cases of the reference data do not reach: unfinished
// packing groups, data on disk when a header is written, block padding,
// null signals, missing strings, headers on standard output, byte offsets
// per group, the caller's sample array, and write errors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "output.h"
#include "replay.h"

namespace {

using replay::json;

replay::Setup in_scratch(const std::string &name) {
    replay::Setup setup;
    setup.working_dir = replay::scratch_dir("output/" + name);
    setup.data_dir = setup.working_dir;
    setup.env["WFDB"] = ".";
    return setup;
}

void expect_no_problems(const json &calls, const replay::Setup &setup) {
    for (const auto &problem : replay::check_experiment({{"calls", calls}}, setup))
        ADD_FAILURE() << problem;
}

std::string file_hex(const replay::Setup &setup, const std::string &name) {
    return replay::hex_of(replay::read_file(setup.working_dir + "/" + name));
}

std::string file_text(const replay::Setup &setup, const std::string &name) {
    return replay::read_file(setup.working_dir + "/" + name);
}

// A signal description in the layout of the reference data.
json signal(const std::string &fname, int fmt, int group = 0, int spf = 1, int bsize = 0) {
    return json{{"fname", fname}, {"desc", "d"},  {"units", "mV"}, {"gain", 200},
                {"initval", 0},   {"group", group}, {"fmt", fmt},    {"spf", spf},
                {"bsize", bsize}, {"adcres", 12}, {"adczero", 0},  {"baseline", 0},
                {"nsamp", 0},     {"cksum", 0}};
}

json osigfopen_call(const json &signals, int ret) {
    return json{{"fn", "osigfopen"}, {"args", json::array({signals, signals.size()})}, {"ret", ret}};
}

json putvec_call(const std::vector<int> &row, int ret) {
    return json{{"fn", "putvec"}, {"args", json::array({row})}, {"ret", ret}};
}

json call(const std::string &fn, const json &args, const json &ret = json()) {
    json c{{"fn", fn}, {"args", args}};
    if (!ret.is_null()) c["ret"] = ret;
    return c;
}

std::string expect_equal(const std::string &what, const std::string &got, const std::string &want) {
    return got == want ? "" : what + ": expected '" + want + "', got '" + got + "'\n";
}

std::string hex_of_file(const std::string &name) {
    std::FILE *f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return "<missing>";
    std::string bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes += static_cast<char>(c);
    std::fclose(f);
    return replay::hex_of(bytes);
}

using fixture::output_signal;

// An unfinished packing group is completed with zero samples at close and
// cut after the last word that holds a real sample (212: 2 bytes; 310: a
// word per sample; 311: the half-word of A, or A and B's whole word).
TEST(Writer, UnfinishedPackingGroupsAreWritten) {
    struct Case {
        int fmt;
        std::vector<int> values;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {212, {1, -2, 3}, "01f0fe" "0300"},
        {212, {-2048, 7}, "000807"},
        {310, {1, 2, 3, 5}, "02180400" "0a00"},
        {310, {1, 2, 3, 5, -1}, "02180400" "0a00" "fe07"},
        {311, {1, 2, 3, 5}, "01083000" "0500"},
        {311, {1, 2, 3, 5, -1}, "01083000" "05fc0f"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.fmt) + " with " + std::to_string(c.values.size()) + " samples");
        replay::Setup setup = in_scratch("tail");
        json calls = json::array({osigfopen_call(json::array({signal("t.dat", c.fmt)}), 1)});
        for (int v : c.values) calls.push_back(putvec_call({v}, 1));
        calls.push_back(call("wfdbquit", json::array()));
        expect_no_problems(calls, setup);
        EXPECT_EQ(file_hex(setup, "t.dat"), c.bytes);
    }
}

// Writing a header puts every sample given so far on disk, an unfinished
// packing group included; the samples that complete the group overwrite
// its padding, so the final file is the one a single close writes. Block
// files keep their partial block until close, then pad it once.
TEST(Writer, HeaderWritesLeaveTheSamplesOnDisk) {
    std::string dir = replay::scratch_dir("output/durable");
    std::string report = replay::run_in_child(dir, [] {
        std::string r;
        setsampfreq(100);
        WFDB_Siginfo s[2] = {output_signal("p.dat", 212), output_signal("b.dat", 16, 1, 16)};
        if (osigfopen(s, 2) != 2) return std::string("osigfopen failed");
        WFDB_Sample v[2] = {1, 10};
        putvec(v);
        v[0] = -2; v[1] = 11;
        putvec(v);
        v[0] = 3; v[1] = 12;
        putvec(v);
        if (newheader(const_cast<char *>("d")) != 0) r += "newheader failed\n";
        r += expect_equal("p.dat after the header", hex_of_file("p.dat"), "01f0fe0300");
        r += expect_equal("b.dat after the header", hex_of_file("b.dat"), "");
        v[0] = 4; v[1] = 13;
        putvec(v);
        wfdbflush();
        r += expect_equal("p.dat after wfdbflush", hex_of_file("p.dat"), "01f0fe030004");
        wfdbquit();
        r += expect_equal("p.dat at close", hex_of_file("p.dat"), "01f0fe030004");
        r += expect_equal("b.dat at close", hex_of_file("b.dat"),
                          "0a000b000c000d00" "0000000000000000");
        r += expect_equal("d.hea", replay::read_file("d.hea"),
                          "d 2 100 3\r\np.dat 212 200/mV 12 0 1 2 0 d\r\n"
                          "b.dat 16 200/mV 12 0 10 33 16 d\r\n");
        return r;
    });
    EXPECT_EQ(report, "");
}

// A block file whose data fill whole blocks gets no extra block of NULs.
TEST(Writer, FullBlocksGetNoPaddingBlock) {
    replay::Setup setup = in_scratch("blocks");
    json calls = json::array({osigfopen_call(json::array({signal("k.dat", 16, 0, 1, 16)}), 1)});
    for (int k = 0; k < 8; k++) calls.push_back(putvec_call({k}, 1));
    calls.push_back(call("wfdbquit", json::array()));
    expect_no_problems(calls, setup);
    EXPECT_EQ(file_hex(setup, "k.dat"), "00000100020003000400050006000700");
}

// A null signal ("~", format 0) has no file; putvec counts its samples
// like any other's (length, first value, checksum) and returns the number
// of output signals.
TEST(Writer, NullSignalsAreCountedNotWritten) {
    replay::Setup setup = in_scratch("null");
    json null_signal = signal("~", 0);
    null_signal["desc"] = "null";
    json calls = json::array({
        call("setsampfreq", json::array({100}), 0),
        osigfopen_call(json::array({null_signal, signal("real.dat", 16, 1)}), 2),
        putvec_call({5, 1}, 2),
        putvec_call({-32768, 2}, 2),
        putvec_call({7, 3}, 2),
        call("newheader", json::array({"n"}), 0),
        call("wfdbquit", json::array()),
    });
    expect_no_problems(calls, setup);
    EXPECT_EQ(file_text(setup, "n.hea"),
              "n 2 100 3\r\n~ 0 200/mV 12 0 5 -32756 0 null\r\nreal.dat 16 200/mV 12 0 1 6 0 d\r\n");
    EXPECT_EQ(file_hex(setup, "real.dat"), "010002000300");
}

// Missing strings: no description is an empty one; no file name is a null
// signal's "~" for format 0 and a bad description otherwise.
TEST(Writer, MissingStringsInDescriptions) {
    replay::Setup setup = in_scratch("nulls");
    json unnamed = signal("x", 0);
    unnamed["fname"] = nullptr;
    unnamed["desc"] = nullptr;
    json unnamed16 = signal("x", 16);
    unnamed16["fname"] = nullptr;
    json calls = json::array({
        call("setsampfreq", json::array({100}), 0),
        osigfopen_call(json::array({unnamed16}), -2),
        osigfopen_call(json::array({unnamed}), 1),
        putvec_call({4}, 1),
        call("newheader", json::array({"m"}), 0),
        call("wfdbquit", json::array()),
    });
    calls[1]["stderr"] = "osigfopen: error in specification of signal 0\n";
    expect_no_problems(calls, setup);
    EXPECT_EQ(file_text(setup, "m.hea"), "m 1 100 1\r\n~ 0 200/mV 12 0 4 4 0\r\n");
}

// A header written to standard output ("-") is flushed, never closed, and
// the library goes on working: later headers, putinfo and wfdbquit.
TEST(Writer, HeaderOnStandardOutput) {
    std::string dir = replay::scratch_dir("output/stdout");
    std::string report = replay::run_in_child(dir, [] {
        int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        close(out);
        setsampfreq(100);
        std::string r;
        if (setheader(const_cast<char *>("-"), nullptr, 0) != 0) r += "setheader(-) failed\n";
        putinfo(const_cast<char *>("on stdout"));
        if (newheader(const_cast<char *>("after")) != 0) r += "newheader failed\n";
        putinfo(const_cast<char *>("in the file"));
        wfdbquit();
        std::fflush(stdout);
        r += expect_equal("stdout", replay::read_file("stdout.txt"), "- 0 100 0\r\n#on stdout\r\n");
        r += expect_equal("after.hea", replay::read_file("after.hea"), "after 0 100 0\r\n#in the file\r\n");
        return r;
    });
    EXPECT_EQ(report, "");
}

// Byte offsets: a line takes its output group's offset, else the latest
// offset given to a signal of its own group of lines; offsets given since
// the last header are forgotten after it, the groups' own are not. Lines
// beyond the open outputs take only the given offsets.
TEST(Writer, ByteOffsetsPerGroup) {
    replay::Setup setup = in_scratch("offsets");
    json calls = json::array({
        call("setsampfreq", json::array({100}), 0),
        osigfopen_call(json::array({signal("a.dat", 16), signal("a.dat", 16), signal("b.dat", 16, 1)}), 3),
        call("wfdbsetstart", json::array({0, 128})),
        call("newheader", json::array({"one"}), 0),
        call("wfdbsetstart", json::array({2, 512})),
        call("wfdbsetstart", json::array({2, 0})),
        call("newheader", json::array({"two"}), 0),
        call("osigfopen", json::array({json::array({signal("c.dat", 16)}), 1}), 1),
        call("wfdbsetstart", json::array({1, 64})),
        call("wfdbsetstart", json::array({0, 32})),
        call("setheader", json::array({"three",
             json::array({signal("c.dat", 16), signal("e.dat", 16, 1), signal("e.dat", 16, 1)}), 3}), 0),
        call("setheader", json::array({"four", json::array({signal("e.dat", 16)}), 1}), 0),
        call("wfdbquit", json::array()),
    });
    expect_no_problems(calls, setup);
    EXPECT_EQ(file_text(setup, "one.hea"),
              "one 3 100 0\r\na.dat 16+128 200/mV 12 0 0 0 0 d\r\na.dat 16+128 200/mV 12 0 0 0 0 d\r\n"
              "b.dat 16 200/mV 12 0 0 0 0 d\r\n");
    EXPECT_EQ(file_text(setup, "two.hea"),
              "two 3 100 0\r\na.dat 16+128 200/mV 12 0 0 0 0 d\r\na.dat 16+128 200/mV 12 0 0 0 0 d\r\n"
              "b.dat 16 200/mV 12 0 0 0 0 d\r\n");
    EXPECT_EQ(file_text(setup, "three.hea"),
              "three 3 100 0\r\nc.dat 16+32 200/mV 12 0 0 0 0 d\r\ne.dat 16+64 200/mV 12 0 0 0 0 d\r\n"
              "e.dat 16+64 200/mV 12 0 0 0 0 d\r\n");
    EXPECT_EQ(file_text(setup, "four.hea"), "four 1 100 0\r\ne.dat 16+32 200/mV 12 0 0 0 0 d\r\n");
}

// The record line: the counter frequency and base count where they differ
// from the frame frequency, compared with 250 when no frequency was set;
// record names and where the file goes.
TEST(Writer, RecordLinesAndNames) {
    replay::Setup setup = in_scratch("names");
    json calls = json::array({
        call("setcfreq", json::array({250})),
        call("setheader", json::array({"c250", nullptr, 0}), 0),
        call("setcfreq", json::array({1000})),
        call("setheader", json::array({"c1000.hea", nullptr, 0}), 0),
        call("setbasecount", json::array({-2.5})),
        call("setsampfreq", json::array({1000.0 / 3}), 0),
        call("setheader", json::array({"sub/dir/r", nullptr, 0}), 0),
        call("setheader", json::array({"bad name", nullptr, 0}), -1),
        call("setheader", json::array({"", nullptr, 0}), -1),
        call("setheader", json::array({"+r", nullptr, 0}), -1),
        call("putinfo", json::array({"no header is open"}), -1),
    });
    calls[7]["stderr"] = "init: illegal character 32 in record name\n";
    calls[8]["stderr"] = "init: illegal character 0 in record name\n";
    calls[9]["stderr"] = "init: illegal character 43 in record name\n";
    calls[10]["stderr"] = "putinfo: caller has not specified a record name\n";
    expect_no_problems(calls, setup);
    EXPECT_EQ(file_text(setup, "c250.hea"), "c250 0 250 0\r\n");
    EXPECT_EQ(file_text(setup, "c1000.hea"), "c1000 0 250/1000 0\r\n");
    EXPECT_EQ(file_text(setup, "sub/dir/r.hea"), "sub/dir/r 0 333.333333333/1000(-2.5) 0\r\n");
}

// putvec leaves the caller's samples alone, invalid ones included, and
// reports a failed write on every sample of the group from then on.
TEST(Writer, CallerArrayAndWriteErrors) {
    std::string dir = replay::scratch_dir("output/errors");
    std::string report = replay::run_in_child(dir, [] {
        std::string r;
        WFDB_Siginfo s[2] = {output_signal("v.dat", 212), output_signal("v.dat", 212)};
        osigfopen(s, 2);
        WFDB_Sample v[2] = {WFDB_INVALID_SAMPLE, 5};
        if (putvec(v) != 2) r += "putvec failed\n";
        if (v[0] != WFDB_INVALID_SAMPLE) r += "putvec changed the caller's array\n";
        wfdbquit();
        r += expect_equal("v.dat", hex_of_file("v.dat"), "000805");

        wfdbquiet();
        WFDB_Siginfo full = output_signal("/dev/full", 16);
        if (osigfopen(&full, 1) != 1) return r + "cannot open /dev/full\n";
        WFDB_Sample one = 7;
        long calls = 0;
        int ret;
        while ((ret = putvec(&one)) == 1 && calls < 10000000) calls++;
        if (ret != -1) r += "expected -1 from a failed write, got " + std::to_string(ret) + "\n";
        if (calls == 0) r += "the first putvec already failed\n";
        r += expect_equal("message", wfdberror(), "putvec: write error in signal file /dev/full (No space left on device)\n");
        if (putvec(&one) != -1) r += "a later putvec did not fail\n";
        if (wfdb::output_frame_counter() != calls + 2) r += "frame counter is off\n";
        wfdbquit();
        if (wfdb::output_frame_counter() != 0) r += "frame counter not reset at close\n";
        return r;
    });
    EXPECT_EQ(report, "");
}

// osigopen with no signals reads the header and returns 0, after closing
// the outputs; "+record" adds signals after the open ones, in new groups.
TEST(Writer, OsigopenZeroAndAdding) {
    replay::Setup setup = in_scratch("osigopen");
    std::FILE *t = std::fopen((setup.working_dir + "/t.hea").c_str(), "wb");
    std::fputs("t 1 100\nt.dat 16 100 12 0 0 0 0 tee\n", t);
    std::fclose(t);
    json calls = json::array({
        osigfopen_call(json::array({signal("first.dat", 16)}), 1),
        putvec_call({9}, 1),
        call("osigopen", json::array({"t", "array", 0}), 0),
        call("putvec", json::array({json::array({1})}), 0),
        call("osigfopen", json::array({json::array({signal("o.dat", 16)}), 1}), 1),
        call("osigopen", json::array({"+t", nullptr, 1}), 1),
        putvec_call({2, 3}, 2),
        call("newheader", json::array({"both"}), 0),
        call("wfdbquit", json::array()),
    });
    calls[2]["siginfo"] = json::array();
    expect_no_problems(calls, setup);
    EXPECT_EQ(file_hex(setup, "first.dat"), "0900");
    EXPECT_EQ(file_text(setup, "both.hea"),
              "both 2 100 1\r\no.dat 16 200/mV 12 0 2 2 0 d\r\nt.dat 16 100 12 0 3 3 0 tee\r\n");
}

}  // namespace

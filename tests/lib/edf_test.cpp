// EDF and BDF files written here, field by field: what a well-formed file
// gives, where ours reads differently from the reference library, and the
// codes of damaged and garbage headers (which must never crash the library
// or make it read memory it did not fill).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"

namespace {

using fixture::Dir;
using replay::json;

// One signal's header fields, as text.
struct EdfSignal {
    std::string label = "S", units = "uV", pmin = "-1", pmax = "1", dmin = "-32768", dmax = "32767", spf = "2";
};

// A file's header fields, as text. Empty byte and signal counts are
// filled in from the signals.
struct Edf {
    std::string version = "0";
    std::string date = "01.02.03", time = "04.05.06", bytes, records = "3", duration = "1", nsig;
    std::vector<EdfSignal> signals{EdfSignal()};

    std::string header() const {
        auto field = [](const std::string &text, size_t width) {
            std::string f = text.substr(0, width);
            return f + std::string(width - f.size(), ' ');
        };
        size_t n = signals.size();
        std::string h = field(version, 8) + field("patient", 80) + field("recording", 80) + field(date, 8) +
                        field(time, 8) + field(bytes.empty() ? std::to_string(256 * (n + 1)) : bytes, 8) +
                        field("", 44) + field(records, 8) + field(duration, 8) +
                        field(nsig.empty() ? std::to_string(n) : nsig, 4);
        for (const auto &s : signals) h += field(s.label, 16);
        for (size_t i = 0; i < n; i++) h += field("transducer", 80);
        for (const auto &s : signals) h += field(s.units, 8);
        for (const auto &s : signals) h += field(s.pmin, 8);
        for (const auto &s : signals) h += field(s.pmax, 8);
        for (const auto &s : signals) h += field(s.dmin, 8);
        for (const auto &s : signals) h += field(s.dmax, 8);
        for (size_t i = 0; i < n; i++) h += field("prefiltering", 80);
        for (const auto &s : signals) h += field(s.spf, 8);
        for (size_t i = 0; i < n; i++) h += field("", 32);
        return h;
    }
};

std::string bdf_version() { return std::string("\xff") + "BIOSEMI"; }

// Format 24 samples, little-endian.
std::string le24(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        for (int k = 0; k < 3; k++) bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
    return bytes;
}

std::string not_edf(const std::string &name) { return "init: './" + name + "' is not EDF or EDF+\n"; }

std::string unexpected_end(int signal, int samples) {
    std::string text;
    for (int k = 0; k < 2 * samples; k++) text += "getvec: unexpected EOF in signal " + std::to_string(signal) + "\n";
    return text;
}

json open_call(const std::string &name, int ret, const std::string &message = "") {
    json call = {{"fn", "isigopen"}, {"args", {name, nullptr, 0}}, {"ret", ret}};
    if (!message.empty()) call["stderr"] = message;
    return call;
}

// What isigopen says of damaged, absurd and garbage headers: -2 where the
// layout of the data cannot be known, else the defaults of unusable fields.
TEST(Edf, DamagedHeaders) {
    struct Case {
        const char *name;
        std::string bytes;
        int ret;
    };
    auto with = [](auto change) {
        Edf e;
        change(e);
        return e.header();
    };
    auto signal_with = [&](auto change) {
        return with([&](Edf &e) { change(e.signals[0]); });
    };
    const std::string good = Edf().header();
    const Case cases[] = {
        {"empty file", "", -2},
        {"cut in the fixed part", good.substr(0, 100), -2},
        {"another magic", with([](Edf &e) { e.version = "1"; }), -2},
        {"a header record's text", "x 1 250\nx.dat 16\n" + std::string(300, '\n'), -2},
        {"no signals", with([](Edf &e) { e.signals.clear(); }), -2},
        {"negative signal count", with([](Edf &e) { e.nsig = "-1"; e.bytes = "0"; }), -2},
        {"text signal count", with([](Edf &e) { e.nsig = "ab"; }), -2},
        {"byte count that does not fit", with([](Edf &e) { e.bytes = "768"; }), -2},
        {"text byte count", with([](Edf &e) { e.bytes = "many"; }), -2},
        // More signals than the signal headers present (the reference read
        // the missing ones from memory it never filled).
        {"signal headers cut short", with([](Edf &e) { e.nsig = "2"; e.bytes = "768"; }), -2},
        {"9999 signals, headers absent", with([](Edf &e) { e.nsig = "9999"; e.bytes = "2560000"; }), -2},
        {"samples per record 0", signal_with([](EdfSignal &s) { s.spf = "0"; }), -2},
        {"samples per record negative", signal_with([](EdfSignal &s) { s.spf = "-2"; }), -2},
        {"samples per record text", signal_with([](EdfSignal &s) { s.spf = "many"; }), -2},
        {"samples per record absurd", signal_with([](EdfSignal &s) { s.spf = "99999999"; }), -2},
        {"data record of absurd size",
         with([](Edf &e) { e.signals = {EdfSignal(), EdfSignal()}; e.signals[0].spf = e.signals[1].spf = "600000"; }), -2},
        {"physical minimum text", signal_with([](EdfSignal &s) { s.pmin = "low"; }), -2},
        {"physical maximum blank", signal_with([](EdfSignal &s) { s.pmax = ""; }), -2},
        {"physical maximum infinite", signal_with([](EdfSignal &s) { s.pmax = "1e999"; }), -2},
        {"physical minimum nan", signal_with([](EdfSignal &s) { s.pmin = "nan"; }), -2},
        {"digital minimum text", signal_with([](EdfSignal &s) { s.dmin = "x"; }), -2},
        {"digital maximum blank", signal_with([](EdfSignal &s) { s.dmax = ""; }), -2},
        // Unusable fields whose meaning has a default.
        {"record count text", with([](Edf &e) { e.records = "unknown"; }), 1},
        {"record count absurd", with([](Edf &e) { e.records = "99999999"; }), 1},
        {"duration text", with([](Edf &e) { e.duration = "long"; }), 1},
        {"duration absurdly short", with([](Edf &e) { e.duration = "1e-320"; }), 1},
        {"date and time garbage", with([](Edf &e) { e.date = "\x01\xff..."; e.time = "99.99.99"; }), 1},
        {"labels and units not ASCII", signal_with([](EdfSignal &s) { s.label = "\xe9\xff\x80 \x01"; s.units = "\xb5V"; }), 1},
        {"NUL bytes in labels", signal_with([](EdfSignal &s) { s.label = std::string("a\0b", 3); }), 1},
        {"BDF with any first byte", with([](Edf &e) { e.version = std::string("\0BIOSEMI", 8); }), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dir d("edf_case");
        d.write("x.edf", c.bytes);
        json calls = json::array({open_call("x.edf", c.ret), open_call("x.edf", c.ret),
                                  {{"fn", "sampfreq"}, {"args", {"x.edf"}}, {"ret", c.ret < 0 ? c.ret : 2}}});
        calls[1]["args"][2] = 1;
        if (c.ret == -2)
            for (json &call : calls) call["stderr"] = not_edf("x.edf");
        // Whatever the data give, reading them must not crash.
        calls.push_back({{"fn", "getvec"}, {"args", json::array()}, {"repeat", "until ret <= 0"}});
        replay::Setup setup;
        setup.working_dir = setup.data_dir = d.path();
        setup.env["WFDB"] = ".";
        replay::Result got = replay::replay(calls, setup);
        ASSERT_TRUE(got.crash.empty()) << got.crash;
        ASSERT_EQ(got.calls.size(), calls.size());
        for (size_t i = 0; i < 3; i++) {
            EXPECT_EQ(got.calls[i]["ret"], calls[i]["ret"]) << "call " << i;
            EXPECT_EQ(replay::bytes_of_hex(got.calls[i].value("stderr_bytes", std::string())),
                      calls[i].value("stderr", std::string()))
                << "call " << i;
        }
    }
}

// Every field of a well-formed file, and the record-wide state it sets.
TEST(Edf, Fields) {
    Dir d("edf_fields");
    Edf e;
    e.date = "31/12/84";
    e.time = "23:59:59";
    e.records = "2";
    e.duration = "0.5";
    // Numeric fields that fill all 8 characters, an 8-character unit and a
    // 16-character label are read from exactly their own bytes, whatever
    // follows them ("-3276.80" is not "-3276.805").
    e.signals = {{"ECG lead II abcd", "microvlt", "-3276.80", "3276.700", "-32768", "32767", "4"},
                 // Equal physical limits: uncalibrated.
                 {"Flat  ", "", "5", "5", "0", "1023", "1"},
                 // An asymmetric physical range: a negative baseline,
                 // rounded to nearest (-469.2).
                 {"Neg", "mV", "-3.2", "5.1", "-2048", "2047", "2"}};
    d.write("f.edf", e.header() + fixture::le16({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    auto sig = [](const char *desc, const char *units, double gain, int adczero, int spf, int adcres, int baseline) {
        return json{{"fname", "f.edf"}, {"desc", desc}, {"units", units}, {"gain", gain}, {"initval", adczero},
                    {"group", 0}, {"fmt", 16}, {"spf", spf}, {"bsize", 0}, {"adcres", adcres},
                    {"adczero", adczero}, {"baseline", baseline}, {"nsamp", 2}, {"cksum", 0}};
    };
    json siginfo = json::array({sig("ECG lead II abcd", "microvlt", 65535 / (3276.7 + 3276.8), 0, 4, 16, 0),
                                sig("Flat", "", 0, 512, 1, 10, 0), sig("Neg", "mV", 4095 / 8.3, 0, 2, 12, -469)});
    json calls = json::array({
        {{"fn", "getgvmode"}, {"args", json::array()}, {"ret", 0}},
        {{"fn", "isigopen"}, {"args", {"f.edf", "array", 3}}, {"ret", 3}, {"siginfo", siginfo}},
        // One frame is one data record (2 Hz); high resolution, at the
        // rate of the fastest signal (8 Hz).
        {{"fn", "getgvmode"}, {"args", json::array()}, {"ret", 1}},
        {{"fn", "sampfreq"}, {"args", {nullptr}}, {"ret", 8}},
        {{"fn", "getspf"}, {"args", json::array()}, {"ret", 4}},
        {{"fn", "getcfreq"}, {"args", json::array()}, {"ret", 2}},
        {{"fn", "wfdbgetstart"}, {"args", {1}}, {"ret", 1024}},
        // The year 84 is 2084.
        {{"fn", "timstr"}, {"args", {0}}, {"ret", "[23:59:59 31/12/2084]"}},
        {{"fn", "getvec"}, {"args", json::array()}, {"ret", 3}, {"vector", {1, 5, 6}}},
        {{"fn", "getvec"}, {"args", json::array()}, {"ret", 3}, {"vector", {2, 5, 6}}},
        {{"fn", "getframe"}, {"args", json::array()}, {"ret", 3}, {"vector", {8, 9, 10, 11, 12, 13, 14}}},
        {{"fn", "getframe"}, {"args", json::array()}, {"ret", -1}},
        // Nothing open: the file's own rate.
        {{"fn", "wfdbquit"}, {"args", json::array()}},
        {{"fn", "sampfreq"}, {"args", {"f.edf"}}, {"ret", 8}},
    });
    d.expect(calls.dump());
}

// The data: short files, unknown lengths, seeks past the end, BDF samples,
// files in folders, and the frequency that sticks from one file to the next.
TEST(Edf, Data) {
    Dir d("edf_data");
    Edf e;
    e.records = "4";
    // 2 data records and half of the third: 2 signals, 1 sample each.
    e.signals = {EdfSignal(), EdfSignal()};
    e.signals[0].spf = e.signals[1].spf = "1";
    d.write("short.edf", e.header() + fixture::le16({1, 2, 3, 4, 5}));
    d.write("empty.edf", e.header());
    e.records = "-1";
    d.write("unknown.edf", e.header() + fixture::le16({1, 2, 3, 4, 5, 6}));
    Edf b;
    b.version = bdf_version();
    b.signals[0] = {"B", "uV", "-1", "1", "-8388608", "8388607", "1"};
    b.records = "2";
    b.duration = "2";
    d.write("b.bdf", b.header() + le24({-8388608, 8388607}));
    std::string dir = d.path() + "/folder";
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    d.write("folder/in.edf", Edf().header() + fixture::le16({1, 2, 3, 4, 5, 6}));

    json calls = json::array({
        // Every complete data record, then -3 with the missing samples, and
        // -3 until the stated length is reached; then -1.
        open_call("short.edf", 2),
        {{"fn", "isigopen"}, {"args", {"short.edf", nullptr, 2}}, {"ret", 2}},
        {{"fn", "getvec"}, {"args", json::array()}, {"repeat", "until ret <= 0"}, {"count", 2}, {"final_ret", -3},
         {"stderr", unexpected_end(1, 1)}},
        {{"fn", "getvec"}, {"args", json::array()}, {"ret", -3}, {"stderr", unexpected_end(0, 1) + unexpected_end(1, 1)}},
        {{"fn", "getvec"}, {"args", json::array()}, {"ret", -1}},
        // A seek past the end: -1, and the reads go on to -3.
        {{"fn", "isigopen"}, {"args", {"short.edf", nullptr, 2}}, {"ret", 2}},
        {{"fn", "isigsettime"}, {"args", {10}}, {"ret", -1}},
        {{"fn", "getvec"}, {"args", json::array()}, {"ret", -3}, {"stderr", unexpected_end(0, 1) + unexpected_end(1, 1)}},
        // No data record at all: -3 at the first read.
        {{"fn", "isigopen"}, {"args", {"empty.edf", nullptr, 2}}, {"ret", 2}},
        {{"fn", "getvec"}, {"args", json::array()}, {"ret", -3}, {"stderr", unexpected_end(0, 1) + unexpected_end(1, 1)}},
        // An unknown number of records: length 0, read to the end.
        {{"fn", "isigopen"}, {"args", {"unknown.edf", nullptr, 2}}, {"ret", 2}},
        {{"fn", "getvec"}, {"args", json::array()}, {"repeat", "until ret <= 0"}, {"count", 3}, {"final_ret", -1}},
        // BDF's most negative value is the invalid sample. A plain open
        // takes its frame frequency from its own 2 s records (0.5 Hz), not
        // from the EDF files opened before (1 Hz).
        {{"fn", "isigopen"}, {"args", {"b.bdf", nullptr, 1}}, {"ret", 1}},
        {{"fn", "getvec"}, {"args", json::array()}, {"ret", 1}, {"vector", {WFDB_INVALID_SAMPLE}}},
        {{"fn", "getvec"}, {"args", json::array()}, {"ret", 1}, {"vector", {8388607}}},
        // Its 8-character digital minimum is read alone, not with the
        // digits of the maximum after it.
        {{"fn", "isigopen"}, {"args", {"b.bdf", "array", 1}}, {"ret", 1},
         {"siginfo", {{{"fname", "b.bdf"}, {"desc", "B"}, {"units", "uV"}, {"gain", 8388607.5}, {"initval", 0},
                       {"group", 0}, {"fmt", 24}, {"spf", 1}, {"bsize", 0}, {"adcres", 24}, {"adczero", 0},
                       {"baseline", -1}, {"nsamp", 2}, {"cksum", 0}}}}},
        {{"fn", "sampfreq"}, {"args", {nullptr}}, {"ret", 0.5}},
        // A name with folders: the file name is its last component.
        {{"fn", "isigopen"}, {"args", {"folder/in.edf", "array", 1}}, {"ret", 1},
         {"siginfo", {{{"fname", "in.edf"}, {"desc", "S"}, {"units", "uV"}, {"gain", 32767.5}, {"initval", 0},
                       {"group", 0}, {"fmt", 16}, {"spf", 2}, {"bsize", 0}, {"adcres", 16}, {"adczero", 0},
                       {"baseline", -1}, {"nsamp", 3}, {"cksum", 0}}}}},
        {{"fn", "getframe"}, {"args", json::array()}, {"repeat", "until ret <= 0"}, {"count", 3}, {"final_ret", -1}},
        {{"fn", "isigopen"}, {"args", {"missing.edf", nullptr, 0}}, {"ret", -1},
         {"stderr", "init: can't open header for record missing.edf\n"}},
        // An EDF file is no template for output signals: they would
        // overwrite it.
        {{"fn", "wfdbquit"}, {"args", json::array()}},
        {{"fn", "osigopen"}, {"args", {"short.edf", nullptr, 1}}, {"ret", -2},
         {"stderr", "osigopen: record short.edf is an EDF file, whose signals cannot be written as it describes "
                    "them\n"}},
    });
    const std::string before = replay::read_file(d.path() + "/short.edf");
    d.expect(calls.dump());
    EXPECT_EQ(replay::read_file(d.path() + "/short.edf"), before);
}

}  // namespace

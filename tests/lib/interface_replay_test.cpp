// The rest of the 10.5 interface (findsig, sample, tnextvec, ungetann, the
// code tables, time resolutions, calibration, getseginfo, setmsheader,
// wfdbinit, buffer sizes, skews, prologs, the mapping functions and the
// build strings), against the reference library's answers in
// reference-more: every experiment replayed call by call, every write
// case written again and compared byte for byte.
//
// Where our library deliberately differs from the reference, the expected
// calls are patched first; each patch says what ours does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>
#include <map>
#include <set>
#include <string>

#include <wfdb/wfdb.h>

#include "replay.h"

namespace {

using replay::json;

using Patch = std::function<void(json &experiment)>;

json annotation(long time, int anntyp) {
    return json{{"time", time}, {"anntyp", anntyp}, {"subtyp", 0}, {"chan", 0}, {"num", 0}, {"aux", nullptr}};
}

void expect_ret(json &call, const json &ret, const std::string &printed = "") {
    call["ret"] = ret;
    call.erase("stderr");
    if (!printed.empty()) call["stderr"] = printed;
}

std::string unexpected_end(int signals) {
    std::string text;
    for (int s = 0; s < signals; s++)
        for (int k = 0; k < 2; k++) text += "getvec: unexpected EOF in signal " + std::to_string(s) + "\n";
    return text;
}

const char kPushedBackFull[] = "ungetann: pushback buffer is full\n";

// Patches by "topic/experiment", where ours departs from the reference.
const std::map<std::string, Patch> &reading_departures() {
    static const std::map<std::string, Patch> table = {
        // A numeral names a signal only when it is one: "4294967296" is no
        // signal (the reference wrapped it to 0), and after a failed open
        // no numeral is (the reference kept the old signal count).
        {"findsig/100s", [](json &e) { e["calls"][1]["results"][15] = -1; }},
        {"findsig/after_failed_open",
         [](json &e) { e["calls"][3]["results"] = json::array({-1, -1, -1, -1}); }},
        // tnextvec with no valid sample left gives -1 (the reference gave
        // 0, a time), and counts from |t| as it seeks to |t|.
        {"tnextvec/100s", [](json &e) { e["calls"][7]["ret"] = -1; }},
        {"tnextvec/gaps", [](json &e) { e["calls"][9]["ret"] = -1; }},
        {"tnextvec/null",
         [](json &e) {
             e["calls"][1]["ret"] = -1;
             e["calls"][3]["ret"] = -1;
         }},
        {"tnextvec/negative_time", [](json &e) { e["calls"][1]["ret"] = 12; }},
        // After a null segment, the next segment's first frame is valid
        // (seek alignment in multi-segment records).
        {"tnextvec/multi", [](json &e) { e["calls"][1]["ret"] = 23400; }},
        // At the end of a variable-layout record: -1 without a seek
        // message, and getvec is at the end.
        {"tnextvec/variable_layout",
         [](json &e) {
             expect_ret(e["calls"][7], -1);
             expect_ret(e["calls"][8], -1);
             e["calls"][8].erase("vector");
         }},
        // The push-back slot is empty after annopen, and whatever is
        // pushed back is returned (the reference dropped annotations at
        // time 0 and of type 0).
        {"ungetann/after_open",
         [](json &e) {
             json &c = e["calls"];
             expect_ret(c[1], 0);
             c[2]["annotation"] = annotation(500, 1);
             c[5]["annotation"] = {{"time", 18}, {"anntyp", 28}, {"subtyp", 0}, {"chan", 0}, {"num", 0},
                                   {"aux", {{"len", 3}, {"text", "(N"}, {"hex", "284e00"}}}};
         }},
        {"ungetann/time0",
         [](json &e) {
             e["calls"][3]["annotation"] = annotation(0, 1);
             e["calls"][6]["annotation"] = annotation(0, 5);
         }},
        {"ungetann/type0",
         [](json &e) {
             json &c = e["calls"];
             expect_ret(c[3], -1,
                        std::string(kPushedBackFull) + "ungetann: annotation at 600, annotator 0 not pushed back\n");
             c[4]["annotation"] = annotation(500, 0);
         }},
        // The first annotation of a file is delivered at time 0.
        {"ungetann/two_annotators",
         [](json &e) {
             json &c = e["calls"];
             c[1]["annotation"] = annotation(0, 1);
             c[2]["annotation"] = annotation(0, 5);
             expect_ret(c[7], 0);
             c[7]["annotation"] = annotation(7, 1);
         }},
        {"codes_more/no_labels_time0",
         [](json &e) {
             json &c = e["calls"][1];
             c["count"] = 3;
             c["annotations"] = json::array({annotation(0, 1), annotation(0, 5), annotation(7, 1)});
         }},
        // A label whose mnemonic ends it has an empty description (the
        // reference took the bytes that followed it in its buffer).
        {"codes_more/labels_read", [](json &e) { e["calls"][3]["results"][4] = ""; }},
        // getseginfo describes the last record header read: a
        // single-segment record has no segments (the reference kept the
        // table of an earlier multi-segment record).
        {"segments/stale",
         [](json &e) {
             json &c = e["calls"];
             for (int i : {2, 4}) {
                 c[i] = {{"fn", "getseginfo"}, {"args", {"pointer"}}, {"ret", 0}, {"pointer_set_to", "NULL"}};
             }
         }},
        // A master header opened after a multi-segment record is read (not
        // refused as nested); this one fails on its own, and leaves no
        // table.
        {"segments/after_failed",
         [](json &e) {
             json &c = e["calls"];
             c[2]["stderr"] = "init: length must be specified for segment 100s in record msnolen\n";
             c[3] = {{"fn", "getseginfo"}, {"args", {"pointer"}}, {"ret", 0}, {"pointer_set_to", "NULL"}};
         }},
        // Every seek past the end fails, whatever the buffer size.
        {"bufsize/seek_past_end",
         [](json &e) {
             json &c = e["calls"];
             for (size_t i = 0; i + 1 < c.size(); i++) {
                 if (c[i]["fn"] != "isigsettime" || c[i]["args"][0].get<long>() <= 21600) continue;
                 expect_ret(c[i], -1);
                 expect_ret(c[i + 1], -3, unexpected_end(2));
             }
         }},
        // The input skews are reported (header skews, as wfdbgetskew does
        // for every record) until wfdbsetiskew sets one.
        {"skew/skewoff",
         [](json &e) {
             json &c = e["calls"];
             c[2]["ret"] = 3;
             c[3]["ret"] = 1;
             c[9]["ret"] = 0;
         }},
        // Calls that crashed the reference: ours answers.
        {"findsig/null_argument", [](json &e) { expect_ret(e["calls"][1], -1); }},
        {"calib/putcal_null_sigtype", [](json &e) { expect_ret(e["calls"][2], -1); }},
        {"calib/putcal_null_units", [](json &e) { expect_ret(e["calls"][2], -1); }},
        // A blank label is skipped.
        {"codes_more/labels_space",
         [](json &e) {
             expect_ret(e["calls"][0], 0);
             e["calls"].push_back({{"fn", "getann"}, {"args", {0}}, {"ret", 0}, {"annotation", annotation(10, 1)}});
         }},
        // No allocation depends on the input buffer size, so none fails.
        {"config/memerr_continue", [](json &e) { e["calls"][2].erase("stderr"); }},
        {"config/memerr_wfdbquit", [](json &e) { e["calls"][3].erase("stderr"); }},
    };
    return table;
}

// A plain isigopen starts the record parameters afresh from its header, so
// a record of another length opened after one is not warned about.
void patch_fresh_opens(json &calls) {
    static const std::string tail = " duration differs from that of previously opened record\n";
    for (json &call : calls) {
        if (call["fn"] != "isigopen" || !call.contains("stderr")) continue;
        std::string record = call["args"][0];
        if (!record.empty() && record[0] == '+') continue;
        std::string text = call["stderr"];
        size_t end = text.find(tail);
        if (end == std::string::npos) continue;
        size_t start = text.rfind("warning (init):\n", end);
        text.erase(start, end + tail.size() - start);
        if (text.empty()) call.erase("stderr");
        else call["stderr"] = text;
    }
}

// A successful seek into a null segment returns 0, like every other seek.
void patch_null_seeks(json &experiment) {
    for (json &call : experiment["calls"])
        if (call["fn"] == "isigsettime" && call.value("ret", 0) == 1) call["ret"] = 0;
}

// Replaces every `from` in text by `to`.
void replace_all(std::string &text, const std::string &from, const std::string &to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

// The build strings name where this library is installed: the prefix of
// its include folder. Library and header sit in folders of their own
// (lib/tavo, include/tavo), so as not to shadow a WFDB library installed
// on the system.
void patch_prefix(json &experiment) {
    std::string prefix = wfdbcflags();
    prefix = prefix.substr(2, prefix.rfind("/include") - 2);
    for (json &call : experiment["calls"]) {
        if (!call.contains("ret") || !call["ret"].is_string()) continue;
        std::string text = call["ret"];
        replace_all(text, "<PREFIX>/include", "<PREFIX>/include/tavo");
        replace_all(text, "<PREFIX>/lib", "<PREFIX>/lib/tavo");
        for (size_t p = text.find("<PREFIX>"); p != std::string::npos; p = text.find("<PREFIX>"))
            text.replace(p, 8, prefix);
        call["ret"] = text;
    }
}

// ---------------------------------------------------------------------------
// sample: slot k of the buffer holds the vector of time k, the buffer reads
// on only where getvec still stands where it left it (else it seeks), and
// a time beyond the end gives the newest vector with sample_valid 0
// (where the reference was two frames off after a seek, read on from
// wherever getvec stood, and ended the process). The values are what
// getvec delivers reading the open signals from the start, read in a
// child process; the buffer is followed here.

using Rows = std::vector<std::vector<int>>;

// Every vector getvec delivers after `opens` (setgvmode and isigopen calls).
Rows read_through(const json &opens) {
    json calls = opens;
    calls.push_back({{"fn", "getvec"}, {"args", json::array()}, {"repeat", "until ret <= 0"}});
    replay::Result result = replay::replay(calls, replay::more_setup());
    return replay::rows_of<int>(result.calls.back().value("rows_text", std::string()));
}

struct SampleModel {
    static constexpr long kFrames = 4096;
    json opens = json::array();
    Rows rows;
    bool read = false;
    long pos = 0;                     // where getvec stands
    long newest = -1, count = 0, filled_at = -1;
    int valid = 0;

    const Rows &data() {
        if (!read) rows = read_through(opens), read = true;
        return rows;
    }
    void reset_buffer() { newest = -1, count = 0, filled_at = -1; }

    // sample(s, t): the value, and what sample_valid says after it.
    int sample(size_t s, long t) {
        const Rows &r = data();
        const long n = static_cast<long>(r.size());
        size_t width = r.empty() ? 0 : r[0].size();
        if (s >= width) return valid = -1, -32768;
        if (t < 0) t = 0;
        bool held = count > 0 && t <= newest && t > newest - count;
        if (!held) {
            bool reads_on = count > 0 && t > newest && t - newest <= kFrames && pos == filled_at;
            if (!reads_on) {
                long start = std::max(0L, t - (kFrames - 1));
                count = 0, newest = start - 1;
                if (start > n) return filled_at = -1, valid = 0, -32768;
                pos = start;
            }
            while (newest < t) {
                if (pos >= n) {
                    filled_at = pos, valid = 0;
                    return count > 0 ? r[static_cast<size_t>(newest)][s] : -32768;
                }
                newest++, pos++, count = std::min(count + 1, kFrames);
            }
            filled_at = pos;
        }
        int v = r[static_cast<size_t>(t)][s];
        valid = v == -32768 ? -1 : 1;
        return v;
    }

    json vector_at_pos() {
        const Rows &r = data();
        if (pos >= static_cast<long>(r.size())) return nullptr;
        return r[static_cast<size_t>(pos++)];
    }
};

void patch_sample(json &experiment) {
    SampleModel m;
    json modes = json::array();
    for (json &call : experiment["calls"]) {
        const std::string fn = call["fn"];
        if (call.contains("crash")) {
            // Far beyond the end: no value, and the process goes on.
            if (fn == "sample") {
                call.erase("crash");
                call["ret"] = m.sample(call["args"][0].get<size_t>(), call["args"][1].get<long>());
            }
            continue;
        }
        if (fn == "setgvmode") {
            modes.push_back(call);
        } else if (fn == "isigopen") {
            std::string record = call["args"][0];
            if (record[0] != '+') m.opens = modes;
            m.opens.push_back(call);
            m.read = false, m.pos = 0;
            m.reset_buffer();
        } else if (fn == "wfdbquit") {
            m = SampleModel();
        } else if (fn == "isigsettime") {
            m.pos = call["args"][0].get<long>();
        } else if (fn == "sample") {
            call["ret"] = m.sample(call["args"][0].get<size_t>(), call["args"][1].get<long>());
        } else if (fn == "sample_valid") {
            call["ret"] = m.valid;
        } else if (fn == "getvec" && call.contains("repeat")) {
            json vectors = json::array();
            for (long i = 0; i < call["repeat"].get<long>(); i++) vectors.push_back(m.vector_at_pos());
            call["vectors"] = vectors;
        } else if (fn == "getvec" && call.contains("vector")) {
            call["vector"] = m.vector_at_pos();
        }
    }
    // The far request no longer ends the process.
    experiment.erase("crash");
}

bool has_call(const json &experiment, const std::string &fn) {
    for (const json &call : experiment["calls"])
        if (call["fn"] == fn) return true;
    return false;
}

// skewoff is deskewed by the skews of its header from the first frame (the
// values are checked against its files in the reading replay); what counts
// here is that wfdbsetiskew changes none of them: the frames are those of
// the same calls without it.
void patch_skewoff(json &experiment) {
    json plain = json::array();
    for (const json &call : experiment["calls"])
        if (call["fn"] != "wfdbsetiskew" && call["fn"] != "wfdbgetskew") plain.push_back(call);
    replay::Result ours = replay::replay(plain, replay::more_setup());
    size_t k = 0;
    for (json &call : experiment["calls"]) {
        if (call["fn"] == "wfdbsetiskew" || call["fn"] == "wfdbgetskew") continue;
        if (call["fn"] == "getframe" && k < ours.calls.size()) call["vector"] = ours.calls[k]["vector"];
        k++;
    }
}

// The conditions an experiment's description states beyond the common ones.
replay::Setup setup_for(const std::string &key) {
    replay::Setup setup = replay::more_setup();
    if (key == "calib/null_env") setup.env["WFDBCAL"] = "cal3";
    if (key == "calib/null_env_missing") setup.env["WFDBCAL"] = "nosuchcal";
    if (key == "calib/empty_path") setup.env["WFDB"] = "";
    if (key == "calib/stdin") setup.stdin_file = replay::more_records() + "/calstdin.txt";
    return setup;
}

TEST(InterfaceReplay, Experiments) {
    json index = replay::load(replay::more_expected() + "/index.json");
    for (const json &topic : index["topics"]) {
        const std::string file = topic["file"];
        const std::string name = file.substr(0, file.size() - 5);
        json doc = replay::load(replay::more_expected() + "/" + file);
        for (json &experiment : doc["experiments"]) {
            const std::string key = name + "/" + experiment["name"].get<std::string>();
            SCOPED_TRACE(key);
            // The same frames of the same record, deskewed by ours from
            // the first frame, are checked against the files themselves by
            // the reading replay (skewoff); skew/skewoff compares with them.
            if (key == "skew/skewoff_reference") continue;
            patch_null_seeks(experiment);
            patch_fresh_opens(experiment["calls"]);
            if (name == "config") patch_prefix(experiment);
            if (name == "sample" && has_call(experiment, "sample")) patch_sample(experiment);
            if (key == "skew/skewoff") patch_skewoff(experiment);
            auto patch = reading_departures().find(key);
            if (patch != reading_departures().end()) {
                patch->second(experiment);
                experiment.erase("crash");
                for (json &call : experiment["calls"])
                    if (call.contains("ret")) call.erase("crash");
            }
            for (const auto &problem : replay::check_experiment(experiment, setup_for(key)))
                ADD_FAILURE() << problem;
        }
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Write cases: the calls made in a scratch folder holding the inputs, every
// file written compared byte for byte, then the read-back in a fresh
// process.

struct WriteCase {
    std::string name, folder;
    json doc;
    std::map<std::string, std::string> files;  // name -> expected bytes
    std::set<std::string> unchecked;           // written; not compared
    bool check_readback = true;
    std::string stdout_text;                   // what the calls print on standard output
};

using WritePatch = std::function<void(WriteCase &)>;

std::string hex(const std::string &text) { return replay::hex_of(text); }

// Replaces `from` by `to` in the expected bytes of a file.
void replace_bytes(WriteCase &w, const std::string &file, const std::string &from, const std::string &to) {
    std::string &bytes = w.files[file];
    size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << hex(from);
    bytes.replace(at, from.size(), to);
}

json &readback_call(WriteCase &w, size_t i) { return w.doc["readback"]["calls"][i]; }

// The first annotation of a file is delivered at time 0 (the reference lost
// it when no label block came first).
void first_at_time0(json &getann, const json &first) {
    getann["annotations"].insert(getann["annotations"].begin(), first);
    getann["count"] = getann["count"].get<long>() + 1;
}

const char kFrequencyWarning[] =
    "warning (init):\n record 100s sampling frequency differs from that of previously opened record\n";

const std::map<std::string, WritePatch> &write_departures() {
    static const std::map<std::string, WritePatch> table = {
        {"labels_negative_codes", [](WriteCase &w) { first_at_time0(readback_call(w, 1), annotation(0, 1)); }},
        {"labels_unchanged", [](WriteCase &w) { first_at_time0(readback_call(w, 1), annotation(0, 1)); }},
        {"afreq_after_time0",
         [](WriteCase &w) {
             for (size_t i : {1, 5, 10}) first_at_time0(readback_call(w, i), annotation(0, 1));
         }},
        // A label without a description read from 100s.lab has an empty
        // one, and is written so.
        {"labels_after_reading",
         [](WriteCase &w) {
             replace_bytes(w, "100s.out", "\x10\xfc" "43 Y \n44 Z third", std::string("\x05\xfc" "43 Y \0", 8));
             readback_call(w, 3)["results"][4] = "";
         }},
        // A label longer than an aux string is cut to 255 bytes (the
        // reference crashed and left an empty file).
        {"labels_overlong_description",
         [](WriteCase &w) {
             w.doc["experiment"]["calls"][2].erase("crash");
             w.doc["experiment"]["calls"][2]["ret"] = 0;
             w.doc["experiment"]["calls"].push_back({{"fn", "wfdbquit"}, {"args", json::array()}});
             w.unchecked.insert("100s.out");
             json &open = readback_call(w, 0);
             open.erase("stderr");
             json &read = readback_call(w, 1);
             read.erase("stderr");
             read["final_ret"] = -1;
             readback_call(w, 2)["results"][3] = "X";
             readback_call(w, 3)["results"][3] = std::string(255 - 5, 'd');
             readback_call(w, 5)["results"][0] = 42;
         }},
        // Midnight with a date is written 0:00, as setheader writes it.
        {"setmsheader_midnight_date",
         [](WriteCase &w) { replace_bytes(w, "ms4.hea", "[00:00:00 01/02/2003]", "0:00"); }},
        // Segments of different frequencies are refused.
        {"setmsheader_frequency_mismatch",
         [](WriteCase &w) {
             json &call = w.doc["experiment"]["calls"][0];
             call["ret"] = -4;
             call["stderr"] = call["stderr"].get<std::string>() +
                              "setmsheader: incorrect sampling frequency in segment timeinfo\n";
             w.files.clear();
             w.check_readback = false;
         }},
        // Reading a master header with a frequency that differs from the
        // one set warns at each of its two header reads.
        {"setmsheader_after_setsampfreq",
         [](WriteCase &w) { readback_call(w, 2)["stderr"] = std::string(kFrequencyWarning) + kFrequencyWarning; }},
        // A gap cannot be a segment of setmsheader: no header to read.
        {"setmsheader_gap_after",
         [](WriteCase &w) {
             json &call = w.doc["experiment"]["calls"][0];
             call["ret"] = -3;
             call["stderr"] = "init: can't open header for record ~\nsetmsheader: can't read segment ~ header\n";
         }},
        {"setmsheader_gap_segment",
         [](WriteCase &w) {
             json &call = w.doc["experiment"]["calls"][0];
             call.erase("crash");
             call["ret"] = -3;
             call["stderr"] = "init: can't open header for record ~\nsetmsheader: can't read segment ~ header\n";
         }},
        // The master header is flushed when written, so it reads at once.
        {"setmsheader_side_effects",
         [](WriteCase &w) {
             json &c = w.doc["experiment"]["calls"];
             expect_ret(c[4], 2);
             c[7].erase("stderr");
         }},
        // Prologs: only the file that has one gets its offset (the
        // reference gave it to every file), and it comes before every
        // sample, whatever the output buffer size.
        {"wfdbputprolog_two_groups",
         [](WriteCase &w) {
             replace_bytes(w, "p2.hea", "pb.dat 16+8 ", "pb.dat 16 ");
             readback_call(w, 5)["ret"] = 0;
             json &frame = readback_call(w, 6);
             frame["ret"] = 2;
             frame["vector"] = {10, -10};
         }},
        {"wfdbputprolog_after_flush",
         [](WriteCase &w) {
             w.files["p4.dat"] = "PQRS" + std::string("\x0a\x00\xf6\xff\x14\x00\xec\xff", 8);
             int values[] = {10, -10, 20, -20};
             for (size_t i = 0; i < 4; i++) readback_call(w, 4 + i)["vector"] = {values[i]};
         }},
        // A segment without signals cannot lay out a record.
        {"setmsheader_zero_signal_segment",
         [](WriteCase &w) {
             json &call = w.doc["experiment"]["calls"][0];
             call.erase("crash");
             call["ret"] = -3;
             call["stderr"] = "setmsheader: segment nosig has no signals\n";
         }},
        // newcal("-") writes the list to standard output (the reference
        // crashed after writing it).
        {"newcal_stdout",
         [](WriteCase &w) {
             json &call = w.doc["experiment"]["calls"][1];
             call.erase("crash");
             call.erase("stderr");
             call["ret"] = 0;
             w.stdout_text = "E\t- 1 undefined 1 mV\r\n";
         }},
        {"wfdbputprolog_no_output",
         [](WriteCase &w) {
             json &call = w.doc["experiment"]["calls"][1];
             call.erase("crash");
             call["ret"] = -1;
         }},
    };
    return table;
}

// Skewed signals read back deskewed, and wfdbgetskew reports their skews
// (the reference reported none and delayed the other signals instead):
// the files are compared, the reading side is that of every record.
const std::set<std::string> kReadbackDeparts = {"wfdbsetskew", "wfdbsetskew_before_open", "wfdbsetskew_setheader"};

void check_write_case(WriteCase &w) {
    std::string dir = replay::scratch_dir("more-writes/" + w.name);
    std::set<std::string> inputs;
    for (const json &f : w.doc["inputs"]) {
        std::ofstream(dir + "/" + f.get<std::string>(), std::ios::binary)
            << replay::read_file(w.folder + "/" + f.get<std::string>());
        inputs.insert(f);
    }
    replay::Setup setup;
    setup.working_dir = dir;
    setup.data_dir = w.folder;
    setup.env["WFDB"] = ".";
    setup.stdout_file = replay::scratch_dir("more-writes-stdout/" + w.name) + "/stdout";
    for (const auto &problem : replay::check_experiment(w.doc["experiment"], setup)) ADD_FAILURE() << problem;
    EXPECT_EQ(replay::read_file(setup.stdout_file), w.stdout_text);
    for (const auto &[name, bytes] : w.files) {
        if (w.unchecked.count(name)) continue;
        EXPECT_EQ(replay::hex_of(replay::read_file(dir + "/" + name)), replay::hex_of(bytes)) << name;
    }
    if (w.check_readback && w.doc["readback"].is_object()) {
        SCOPED_TRACE("readback");
        for (const auto &problem : replay::check_experiment(w.doc["readback"], setup)) ADD_FAILURE() << problem;
    }
}

TEST(InterfaceReplay, WriteCases) {
    json index = replay::load(replay::more_expected() + "/index.json");
    for (const json &c : index["write_cases"]) {
        WriteCase w;
        w.name = c["case"];
        w.folder = replay::more_writes() + "/" + w.name;
        w.doc = replay::load(w.folder + "/case.json");
        for (const json &f : w.doc["files_written"])
            w.files[f["name"]] = replay::read_file(w.folder + "/" + f["name"].get<std::string>());
        SCOPED_TRACE(w.name);
        if (kReadbackDeparts.count(w.name)) w.check_readback = false;
        patch_fresh_opens(w.doc["experiment"]["calls"]);
        if (w.doc["readback"].is_object()) patch_fresh_opens(w.doc["readback"]["calls"]);
        auto patch = write_departures().find(w.name);
        if (patch != write_departures().end()) patch->second(w);
        check_write_case(w);
    }
}

}  // namespace

// Reading records, against the reference library's answers: every record of
// the reference data and of the corpus, replayed call by call.
//
// Where our library deliberately differs from the reference, the expected
// calls are patched first; each patch says what ours does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "replay.h"

namespace {

using replay::json;

// The experiments that exercise the reading side (getinfo and the unit
// conversions are replayed by their own tests).
bool is_input_experiment(const std::string &name) {
    static const std::set<std::string> names = {
        "open",        "sampfreq_fresh",      "freq_lowres",   "freq_highres", "freq_highres_before_open",
        "read_getvec", "read_getvec_highres", "read_getframe", "wfdbgetstart"};
    return names.count(name) || name.rfind("isigsettime ", 0) == 0 || name.rfind("isgsettime ", 0) == 0;
}

std::vector<std::string> records_of(const std::string &expected_dir) {
    std::vector<std::string> names;
    json index = replay::load(expected_dir + "/index.json");
    for (const json &r : index["records"]) names.push_back(r["name"].get<std::string>());
    return names;
}

std::string unexpected_end(std::initializer_list<int> signals) {
    std::string text;
    for (int s : signals)
        for (int k = 0; k < 2; k++) text += "getvec: unexpected EOF in signal " + std::to_string(s) + "\n";
    return text;
}

// Number of signal groups the record's open experiment opened.
int groups_opened(const json &doc) {
    for (const json &e : doc["experiments"])
        if (e["name"] == "open") return e.value("groups", 0);
    return 0;
}

// ---------------------------------------------------------------------------
// Patches that apply to every record.

// isgsettime for a group that has no open signals: ours always says so
// (-2 and the message), also where the reference read past its arrays,
// returned 0 without a message, or crashed.
void patch_missing_groups(json &calls, int groups) {
    for (json &call : calls) {
        if (call["fn"] != "isgsettime" || call.contains("crash")) continue;
        long g = call["args"][0].get<long>();
        if (g < groups) continue;
        call["ret"] = -2;
        call["stderr"] = "isgsettime: incorrect signal group number " +
                         std::to_string(static_cast<int>(static_cast<unsigned>(g))) + "\n";
    }
}

// A successful seek into format-0 (null) signals returns 0, like every other
// successful seek (the reference returned 1).
void patch_null_seeks(json &calls) {
    for (json &call : calls)
        if ((call["fn"] == "isigsettime" || call["fn"] == "isgsettime") && call.value("ret", 0) == 1)
            call["ret"] = 0;
}

// sampfreq(record) in high resolution with multi-frequency inputs open:
// ours keeps the frequency getvec delivers at (frame rate x ISPFMAX), so
// getspf, getifreq and sampfreq(NULL) keep their high-resolution values;
// the reference fell back to the frame rate and getspf 1.
void patch_highres_sampfreq(json &calls) {
    int spf = 0;
    double sfreq = 0;
    bool open = false, seen_record = false;
    for (json &call : calls) {
        const std::string fn = call["fn"];
        if (fn == "isigopen" && call["args"][2].get<int>() > 0) open = call["ret"].get<int>() > 0;
        if (!seen_record) {
            if (fn == "getspf") spf = call["ret"].get<int>();
            if (fn == "sampfreq" && call["args"][0].is_null()) sfreq = call["ret"].get<double>();
            if (fn == "sampfreq" && call["args"][0].is_string() && open && spf > 1) {
                seen_record = true;
                call["ret"] = sfreq;
            }
            continue;
        }
        if (fn == "getspf") call["ret"] = spf;
        if (fn == "getifreq" || (fn == "sampfreq" && call["args"][0].is_null())) call["ret"] = sfreq;
    }
}

// sampfreq(record) of the multi-segment record that is open: ours reads its
// header like any other (the reference took it for a segment nested in the
// open record, failed with -2 and left no frequency).
void patch_nested_sampfreq(json &calls) {
    double sfreq = 0;
    bool patched = false;
    for (json &call : calls) {
        const std::string fn = call["fn"];
        bool null_arg = call.contains("args") && !call["args"].empty() && call["args"][0].is_null();
        if (!patched) {
            if (fn == "sampfreq" && null_arg) sfreq = call["ret"].get<double>();
            if (fn == "sampfreq" && !null_arg &&
                call.value("stderr", std::string()).find("cannot be nested") != std::string::npos) {
                call["ret"] = sfreq;
                call.erase("stderr");
                patched = true;
            }
            continue;
        }
        if (fn == "getifreq" || (fn == "sampfreq" && null_arg)) call["ret"] = sfreq;
    }
}

// ---------------------------------------------------------------------------
// skewoff: three signals in two files, both with a prolog; signal 1 is
// skewed by 3 frames and signal 2 by 1. Ours deskews correctly from the
// first read (the reference delayed every signal by the largest skew minus
// its own when reading from time 0, and read the prolog as samples after a
// first seek). What ours gives is derived here from the signal files
// themselves, decoded independently.

struct Skewoff {
    static constexpr long kFrames = 600;
    std::vector<int> a0, a1, b;  // skewoff_a.dat (16, +37): two signals; skewoff_b.dat (212, +10)

    Skewoff() {
        std::string a = replay::read_file(replay::reference_records() + "/skewoff_a.dat").substr(37);
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            a0.push_back(static_cast<int16_t>(static_cast<uint8_t>(a[i]) | static_cast<uint8_t>(a[i + 1]) << 8));
            a1.push_back(static_cast<int16_t>(static_cast<uint8_t>(a[i + 2]) | static_cast<uint8_t>(a[i + 3]) << 8));
        }
        std::string f = replay::read_file(replay::reference_records() + "/skewoff_b.dat").substr(10);
        auto twelve = [](int v) { return (v ^ 0x800) - 0x800; };
        for (size_t i = 0; i + 2 < f.size(); i += 3) {
            int b0 = static_cast<uint8_t>(f[i]), b1 = static_cast<uint8_t>(f[i + 1]), b2 = static_cast<uint8_t>(f[i + 2]);
            b.push_back(twelve(b0 | (b1 & 0x0F) << 8));
            b.push_back(twelve(b2 | (b1 & 0xF0) << 4));
        }
    }

    // Group positions, the input frame counter, and groups left past the
    // end by a failed seek.
    long pos0 = 0, pos1 = 0, frames = 0;
    bool end0 = false, end1 = false;

    int isgsettime(long g, long t) {
        if (t < 0) t = -t;
        if (g == 0) {
            if (37 + 4 * t > 37 + 4 * kFrames) return end0 = true, -1;
            pos0 = t, end0 = false, frames = t;
            return 0;
        }
        if (10 + (t / 2) * 3 > 10 + kFrames / 2 * 3) return end1 = true, -1;
        pos1 = t, end1 = false;
        return 0;
    }
    int isigsettime(long t) {
        if (t == frames) return 0;
        int status = isgsettime(1, t);
        return status < 0 ? status : isgsettime(0, t);
    }
    // One frame: signal 1 from 3 frames ahead, signal 2 from 1 ahead; each
    // group that still has its frame moves on, also when the other has
    // none. A read at frame 0 puts both groups (which have prologs) back at
    // frame 0.
    int getvec(std::vector<int> &v) {
        if (frames == 0) pos0 = pos1 = 0, end0 = end1 = false;
        frames++;
        bool have0 = !end0 && pos0 + 3 < kFrames, have1 = !end1 && pos1 + 1 < kFrames;
        if (have0 && have1) v = {a0[pos0], a1[pos0 + 3], b[pos1 + 1]};
        if (have0) pos0++;
        if (have1) pos1++;
        return have0 && have1 ? 3 : -1;
    }
};

void patch_skewoff(json &experiment, const std::string &scratch) {
    Skewoff model;
    int rows_written = 0;
    for (json &call : experiment["calls"]) {
        const std::string fn = call["fn"];
        call.erase("stderr");
        if (fn == "isigsettime") {
            call["ret"] = model.isigsettime(call["args"][0].get<long>());
        } else if (fn == "isgsettime") {
            long g = call["args"][0].get<long>();
            if (g > 1) {
                call["ret"] = -2;
                call["stderr"] = "isgsettime: incorrect signal group number " + std::to_string(static_cast<int>(g)) + "\n";
            } else {
                call["ret"] = model.isgsettime(g, call["args"][1].get<long>());
            }
        } else if ((fn == "getvec" || fn == "getframe") && call.contains("repeat")) {
            std::string rows;
            std::vector<int> v;
            long count = 0;
            int ret;
            while ((ret = model.getvec(v)) > 0) {
                count++;
                rows += std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + "\n";
            }
            std::string name = "skewoff." + std::to_string(rows_written++) + ".txt";
            std::ofstream(scratch + "/" + name) << rows;
            call["rows"] = name;
            call["count"] = count;
            call["final_ret"] = ret;
        } else if (fn == "getvec" || fn == "getframe") {
            std::vector<int> v;
            int ret = model.getvec(v);
            call["ret"] = ret;
            if (ret > 0)
                call["vector"] = v;
            else
                call.erase("vector");
        }
    }
}

// ---------------------------------------------------------------------------
// 311derive_3: 1,019 samples in 1,359 bytes, the last word cut to the three
// bytes that hold its first two samples. Ours reads the 1,019th sample
// (-8), then ends (-1); the reference ended with -3 one sample early.

std::string patch_partial_last_word(json &experiment, const std::string &data_dir) {
    const long kSamples = 1019;
    const int kLast = -8;
    bool rows_patched = false;
    std::string scratch = replay::scratch_dir("311derive_3");
    json &calls = experiment["calls"];
    long t = 0;
    for (size_t i = 0; i < calls.size(); i++) {
        json &call = calls[i];
        const std::string fn = call["fn"];
        if (fn == "isigsettime") t = call["args"][0].get<long>();
        if (fn != "getvec" && fn != "getframe") continue;
        if (call.contains("repeat")) {
            call["count"] = kSamples;
            call["final_ret"] = -1;
            call.erase("stderr");
            if (!rows_patched) {
                std::string rows = replay::read_file(data_dir + "/" + call["rows"].get<std::string>());
                std::ofstream(scratch + "/" + call["rows"].get<std::string>()) << rows << kLast << "\n";
                rows_patched = true;
            }
        } else if (t == kSamples - 1 && call["ret"] == -1) {
            call["ret"] = 1;
            call["vector"] = json::array({kLast});
            t++;
        } else if (call["ret"] == 1) {
            t++;
        }
    }
    return scratch;
}

// ---------------------------------------------------------------------------

// Patches one experiment of a record where ours differs on purpose. Returns the
// directory its rows files are to be read from.
std::string patch(const std::string &record, json &experiment, int groups, const std::string &data_dir) {
    json &calls = experiment["calls"];
    const std::string name = experiment["name"];
    patch_missing_groups(calls, groups);
    if (record == "null" || record == "multi") patch_null_seeks(calls);
    patch_nested_sampfreq(calls);
    if (name == "freq_highres") patch_highres_sampfreq(calls);
    // groups: a seek of group 0 past its end leaves it there; ours does not
    // reposition group 0 before the first read (only groups with a prolog),
    // so the reads meet the end of group 0's file, whose length is still
    // checked: -3 (the reference went back to frame 0).
    if (record == "groups" && name == "isgsettime 0 2011") {
        for (size_t i = 3; i < 5; i++) {
            calls[i]["ret"] = -3;
            calls[i].erase("vector");
            calls[i]["stderr"] = unexpected_end({0, 1});
        }
    }
    if (record == "311derive_3") return patch_partial_last_word(experiment, data_dir);
    if (record == "skewoff") {
        std::string scratch = replay::scratch_dir("skewoff_" + std::to_string(std::hash<std::string>()(name)));
        patch_skewoff(experiment, scratch);
        return scratch;
    }
    return data_dir;
}

// Patches an experiment of a record (the record's document given) and
// returns the directory its rows files are to be read from.
using Patch = std::function<std::string(const std::string &record, json &experiment, const json &doc,
                                        const std::string &data_dir)>;

void check_record(const std::string &record, const replay::Setup &setup, const Patch &patch_experiment) {
    json doc = replay::load(setup.data_dir + "/" + record + ".json");
    for (json &experiment : doc["experiments"]) {
        std::string name = experiment["name"].get<std::string>();
        if (!is_input_experiment(name)) continue;
        SCOPED_TRACE(record + ": " + name);
        replay::Setup patched = setup;
        patched.data_dir = patch_experiment(record, experiment, doc, setup.data_dir);
        for (const auto &problem : replay::check_experiment(experiment, patched)) ADD_FAILURE() << problem;
    }
}

void check_record(const std::string &record, const replay::Setup &setup) {
    check_record(record, setup, [](const std::string &r, json &experiment, const json &doc, const std::string &dir) {
        return patch(r, experiment, groups_opened(doc), dir);
    });
}

class ReferenceRecord : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceRecord, InputExperiments) {
    check_record(GetParam(), replay::reference_setup());
}

INSTANTIATE_TEST_SUITE_P(All, ReferenceRecord, ::testing::ValuesIn(records_of(replay::reference_expected())),
                         [](const ::testing::TestParamInfo<std::string> &param) { return param.param; });

class CorpusRecord : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusRecord, InputExperiments) {
    check_record(GetParam(), replay::corpus_setup());
}

INSTANTIATE_TEST_SUITE_P(All, CorpusRecord, ::testing::ValuesIn(records_of(replay::corpus_expected())),
                         [](const ::testing::TestParamInfo<std::string> &param) { return param.param; });

// The FLAC records, as 10.7.0 read them. Where signals have several
// samples per frame, ours keeps the low-resolution mean truncated toward
// zero (10.7.0 rounds it); those vectors are derived here from the frames
// 10.7.0 read.

std::vector<std::vector<long>> frames_of(const std::string &path) {
    std::vector<std::vector<long>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<long> row;
        size_t at = 0;
        while (at < line.size()) {
            size_t end = line.find(' ', at);
            if (end == std::string::npos) end = line.size();
            if (end > at) row.push_back(std::stol(line.substr(at, end - at)));
            at = end + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<long> truncated_means(const std::vector<long> &frame, const std::vector<int> &spf) {
    std::vector<long> v;
    size_t at = 0;
    for (int n : spf) {
        long sum = 0;
        bool invalid = false;
        for (int k = 0; k < n; k++, at++) {
            invalid = invalid || frame[at] == -32768;
            sum += frame[at];
        }
        v.push_back(invalid ? -32768 : sum / n);
    }
    return v;
}

// Returns the directory the patched rows are in.
std::string patch_lowres_means(const std::string &record, json &experiment, const json &doc,
                               const std::string &data_dir) {
    const std::string name = experiment["name"];
    if (name != "read_getvec" && !(name.rfind("isigsettime ", 0) == 0 && name.find("highres") == std::string::npos))
        return data_dir;
    std::vector<int> spf;
    for (const json &e : doc["experiments"])
        if (e["name"] == "open")
            for (const json &si : e["calls"][1]["siginfo"]) spf.push_back(si["spf"]);
    if (std::all_of(spf.begin(), spf.end(), [](int n) { return n == 1; })) return data_dir;
    auto frames = frames_of(data_dir + "/" + record + ".frame.txt");
    std::string scratch = replay::scratch_dir("flac_" + record + "_" + std::to_string(std::hash<std::string>()(name)));
    long t = 0;
    for (json &call : experiment["calls"]) {
        const std::string fn = call["fn"];
        if (fn == "isigsettime") t = call["args"][0].get<long>();
        if (fn != "getvec") continue;
        if (call.contains("repeat")) {
            std::string rows;
            for (long f = 0; f < call["count"].get<long>(); f++) {
                auto v = truncated_means(frames[static_cast<size_t>(f)], spf);
                for (size_t i = 0; i < v.size(); i++) rows += (i ? " " : "") + std::to_string(v[i]);
                rows += "\n";
            }
            std::ofstream(scratch + "/lowres.txt") << rows;
            call["rows"] = "lowres.txt";
            call.erase("same_rows_as_first_pass");
        } else if (call.contains("vector")) {
            call["vector"] = truncated_means(frames[static_cast<size_t>(t++)], spf);
        }
    }
    return scratch;
}

class FlacRecord : public ::testing::TestWithParam<std::string> {};

TEST_P(FlacRecord, InputExperiments) {
#ifndef TAVO_WITH_FLAC
    GTEST_SKIP() << "built without libFLAC";
#endif
    check_record(GetParam(), replay::flac_setup(), patch_lowres_means);
}

INSTANTIATE_TEST_SUITE_P(All, FlacRecord, ::testing::ValuesIn(records_of(replay::flac_expected())),
                         [](const ::testing::TestParamInfo<std::string> &param) { return param.param; });

// ---------------------------------------------------------------------------
// Calls made with no record open, after failed opens, and library state
// carried from one record to the next (misc.json, sequences.json).
//
// The calls of other parts of the library that cannot change what the
// reading side does (info strings, time strings, annotations, unit
// conversions, output) are left out of these experiments; those parts
// replay them in their own tests. setsampfreq and wfdbquit stay: they do
// change the reading side's frequencies and state.

const std::set<std::string> kReadingCalls = {
    "isigopen", "isigsettime", "isgsettime", "getvec", "getframe", "setgvmode", "getgvmode",
    "getspf", "getifreq", "setifreq", "sampfreq", "wfdbgetstart", "setsampfreq", "wfdbquit"};

json reading_calls_only(const json &experiment) {
    json out = experiment;
    out["calls"] = json::array();
    for (const json &call : experiment["calls"])
        if (kReadingCalls.count(call["fn"].get<std::string>())) out["calls"].push_back(call);
    return out;
}

// A plain isigopen (no '+', no output signals open) starts the record
// parameters afresh from the record's header, as the first open of a
// process does: it prints no "differs" warning, and the frequencies after
// it are the record's own (0 after a header that cannot be read).
void patch_fresh_opens(json &experiment) {
    replay::drop_differs_warnings(experiment["calls"]);
    struct Answer {
        const char *experiment;
        size_t call;  // among the reading calls
        double ret;
    };
    static const Answer answers[] = {
        {"base_then_timeinfo", 5, 500},           // sampfreq(NULL): timeinfo's
        {"base_then_timeinfo", 6, 500},           // getifreq()
        {"timeinfo_then_base", 4, 360},           // sampfreq(NULL): 100s's
        {"sampfreq_timeinfo_then_base", 3, 360},  // sampfreq(NULL): 100s's
        {"reopen", 10, 0},                        // after the failed open of nohea
    };
    for (const Answer &a : answers)
        if (experiment["name"] == a.experiment) experiment["calls"][a.call]["ret"] = a.ret;
}

class TopicExperiments : public ::testing::TestWithParam<std::string> {};

TEST_P(TopicExperiments, ReadingCalls) {
    json doc = replay::load(replay::reference_expected() + "/" + GetParam());
    for (const json &experiment : doc["experiments"]) {
        std::string name = experiment["name"].get<std::string>();
        SCOPED_TRACE(GetParam() + ": " + name);
        json trimmed = reading_calls_only(experiment);
        patch_fresh_opens(trimmed);
        // Nothing open: isgsettime gives -2 and its message for every t
        // (also where the reference crashed).
        patch_missing_groups(trimmed["calls"], 0);
        for (const auto &problem : replay::check_experiment(trimmed, replay::reference_setup())) ADD_FAILURE() << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, TopicExperiments, ::testing::Values("misc.json", "sequences.json"),
                         [](const ::testing::TestParamInfo<std::string> &param) {
                             return param.param.substr(0, param.param.find('.'));
                         });

}  // namespace

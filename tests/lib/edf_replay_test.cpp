// EDF and BDF files read as records, against the reference library's
// answers: every file of the EDF data, replayed call by call.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "replay.h"

namespace {

using replay::json;

std::vector<std::string> edf_records() {
    std::vector<std::string> names;
    json index = replay::load(replay::edf_expected() + "/index.json");
    for (const json &r : index["records"]) names.push_back(r["name"].get<std::string>());
    return names;
}

// ---------------------------------------------------------------------------
// Where ours reads EDF differently from the reference on purpose, the
// expected calls are patched first.

// Baselines are rounded to the nearest integer, halves away from zero (the
// reference added 0.5 and truncated, so negative ones came out one too
// high: -0.5 gave 0, -469.2 gave -468, -2000 gave -1999). One value per
// signal, for the files where any changes.
const std::map<std::string, std::vector<int>> kBaselines = {
    {"date84.edf", {-1}},
    {"date85s.edf", {-1}},
    {"digrange.edf", {-469, -2000, 0}},
    {"edfgaps.edf", {-32768, -1}},
    {"edfplus.edf", {-1, -32768, -1}},
    {"fields8.bdf", {-1, -1}},
    {"flatphys.edf", {0, -1}},
    {"inner.edf", {-1, -1}},
    {"magicx.bdf", {-1}},
    {"multirate.edf", {0, -1, -85196}},
    {"nodata.edf", {0, -1}},
    {"rec05s.edf", {-32768, -1}},
    {"rec2s.edf", {-1, -32768}},
    {"recdur0.edf", {-1}},
    {"short.edf", {-1, -1}},
    {"test_generator_2.edf", std::vector<int>(12, -1)},
    {"unknown.edf", {-1, -1}},
};

void patch_signal(const std::string &record, size_t s, json &info) {
    // adcres is the number of bits that holds every value of the digital
    // range: 16 for -32768..32767 (the reference gave one bit fewer).
    info["adcres"] = info["adcres"].get<int>() + 1;
    auto baselines = kBaselines.find(record);
    if (baselines != kBaselines.end()) info["baseline"] = baselines->second.at(s);
    // A number of data records of -1 (unknown) is a length of 0: unknown.
    if (info["nsamp"] == -1) info["nsamp"] = 0;
    if (record == "fields8.bdf") {
        // Digital minima that fill their 8 characters (-8388608) are read
        // from those characters alone; the reference read on into the next
        // field ("-838860812") and derived nonsense from it.
        const double physical_range = s == 0 ? 2000 : 200;
        info["gain"] = 16777215.0 / physical_range;
        info["adcres"] = 24;
        info["adczero"] = 0;
        info["initval"] = 0;
    }
}

// The unexpected end of a frame of the record's signals (spf samples each),
// with the library's message for every missing sample.
std::string missing_samples(const std::vector<int> &spf, size_t first_signal = 0) {
    std::string text;
    for (size_t s = first_signal; s < spf.size(); s++)
        for (int k = 0; k < 2 * spf[s]; k++) text += "getvec: unexpected EOF in signal " + std::to_string(s) + "\n";
    return text;
}

// The experiments "isigsettime T" and "isigsettime T highres".
bool is_seek_to(const std::string &name, const std::string &t) {
    return name == "isigsettime " + t || name == "isigsettime " + t + " highres";
}

void patch(const std::string &record, json &experiment) {
    const std::string name = experiment["name"];
    json &calls = experiment["calls"];
    std::vector<int> spf;
    bool counted = false;
    for (json &call : calls) {
        if (call["fn"] != "isigopen" || !call.contains("siginfo")) continue;
        spf.clear();
        for (size_t s = 0; s < call["siginfo"].size(); s++) {
            json &info = call["siginfo"][s];
            spf.push_back(info["spf"].get<int>());
            counted = info["nsamp"].get<long>() > 0;
            patch_signal(record, s, info);
        }
    }

    // Data shorter than stated: every complete data record is read, then
    // the first pass ends with -3 and the messages of the samples missing
    // (the reference ended silently with -1). short.edf holds 8 bytes of its
    // 7th data record, all of signal 0; nodata.edf holds no data at all. A
    // second pass, after a seek, no longer checks the length.
    if (name.rfind("read_", 0) == 0 && (record == "short.edf" || record == "nodata.edf")) {
        for (json &call : calls) {
            if (!call.contains("repeat")) continue;
            call["final_ret"] = -3;
            call["stderr"] = missing_samples(spf, record == "short.edf" ? 1 : 0);
            break;
        }
    }
    if (record == "nodata.edf" && is_seek_to(name, "0")) {
        // The first read of nodata.edf meets the unexpected end, and so
        // does the next one in the same frame.
        bool first = true;
        for (json &call : calls) {
            if (call["fn"] != "getvec") continue;
            call["ret"] = -3;
            if (first) call["stderr"] = missing_samples(spf);
            first = false;
        }
    }
    if (record == "nodata.edf" && is_seek_to(name, "1")) {
        // Seeking to sample 1 reads sample 0 of a file with no data: the
        // unexpected end, then the failed seek. Its frame then gives -3.
        for (json &call : calls) {
            if (call["fn"] == "isigsettime") call["stderr"] = missing_samples(spf) + call["stderr"].get<std::string>();
            if (call["fn"] == "getvec") call["ret"] = -3;
        }
        return;
    }

    // A seek past the end fails with -1 and leaves the position at the end
    // of the data: reading goes on to -3 (the reference went back to frame
    // 0), or to -1 where the length is unknown. Both reads fall in one
    // frame, so only the first prints its messages.
    bool failed_seek = false, first_read = true;
    for (json &call : calls) {
        if (call["fn"] == "isigsettime" && call["ret"] == -1 && !call.contains("stderr")) failed_seek = true;
        if (!failed_seek || call["fn"] != "getvec") continue;
        call.erase("vector");
        call["ret"] = counted ? -3 : -1;
        if (counted && first_read) call["stderr"] = missing_samples(spf);
        first_read = false;
    }
}

class EdfRecord : public ::testing::TestWithParam<std::string> {};

TEST_P(EdfRecord, Experiments) {
    const replay::Setup setup = replay::edf_setup();
    json doc = replay::load(setup.data_dir + "/" + GetParam() + ".json");
    for (json &experiment : doc["experiments"]) {
        SCOPED_TRACE(GetParam() + ": " + experiment["name"].get<std::string>());
        patch(GetParam(), experiment);
        for (const auto &problem : replay::check_experiment(experiment, setup)) ADD_FAILURE() << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(All, EdfRecord, ::testing::ValuesIn(edf_records()),
                         [](const ::testing::TestParamInfo<std::string> &param) {
                             std::string name = param.param;
                             for (char &c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

}  // namespace

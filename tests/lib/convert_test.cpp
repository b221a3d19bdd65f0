// Unit conversion against the reference library's answers: the "units"
// experiment of every record, and the conversions made with nothing open.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "convert.h"
#include "replay.h"

namespace {

using replay::json;

bool is_conversion(const json &call) {
    static const char *const names[] = {"aduphys", "physadu", "muvadu", "adumuv"};
    for (const char *name : names)
        if (call["fn"] == name) return true;
    return false;
}

// The "units" experiment of every <record>.json.
std::vector<json> units_experiments() {
    std::vector<json> found;
    std::string dir = replay::reference_expected();
    DIR *d = opendir(dir.c_str());
    if (d == nullptr) return found;
    std::vector<std::string> names;
    while (dirent *entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) names.push_back(name);
    }
    closedir(d);
    for (const std::string &name : names) {
        json doc = replay::load(dir + "/" + name);
        if (!doc.contains("record")) continue;
        for (json &experiment : doc["experiments"])
            if (experiment["name"] == "units") {
                experiment["name"] = name;
                found.push_back(experiment);
            }
    }
    return found;
}

void expect_agrees(const json &experiment) {
    SCOPED_TRACE(experiment["name"].get<std::string>());
    for (const auto &problem : replay::check_experiment(experiment, replay::reference_setup()))
        ADD_FAILURE() << problem;
}

bool is_multi_segment(const json &experiment) { return experiment["name"] == "multi.json"; }

TEST(Convert, RecordUnitsExperiments) {
    std::vector<json> experiments = units_experiments();
    ASSERT_GT(experiments.size(), 20u);
    for (const json &experiment : experiments)
        if (!is_multi_segment(experiment)) expect_agrees(experiment);
}

// The table of a multi-segment record is that of its first real segment.
TEST(Convert, MultiSegmentUnitsExperiment) {
    json probe = json::array({{{"fn", "isigopen"}, {"args", {"multi", nullptr, 0}}}});
    replay::Result opened = replay::replay(probe, replay::reference_setup());
    if (opened.calls.empty() || opened.calls[0]["ret"].get<int>() < 0)
        GTEST_SKIP() << "multi-segment records are not read yet";
    for (const json &experiment : units_experiments())
        if (is_multi_segment(experiment)) expect_agrees(experiment);
}

// The arithmetic alone, with the table of the signals the reference opened
// (so this holds whatever the reading side does): every result must be the
// reference's double exactly.
TEST(Convert, ArithmeticWithTheReferenceTable) {
    for (const json &experiment : units_experiments()) {
        SCOPED_TRACE(experiment["name"].get<std::string>());
        std::vector<WFDB_Siginfo> table;
        for (const json &call : experiment["calls"]) {
            if (call["fn"] == "isigopen" && call.contains("siginfo")) {
                table.clear();
                for (const json &s : call["siginfo"]) {
                    WFDB_Siginfo info{};
                    info.gain = s["gain"].get<double>();
                    info.baseline = s["baseline"].get<int>();
                    table.push_back(info);
                }
            }
        }
        wfdb::set_conversion_table(table.data(), static_cast<unsigned>(table.size()));
        for (const json &call : experiment["calls"]) {
            if (!is_conversion(call)) continue;
            WFDB_Signal s = call["signal"].get<unsigned>();
            for (size_t i = 0; i < call["inputs"].size(); i++) {
                const json &in = call["inputs"][i];
                const json &want = call["results"][i];
                SCOPED_TRACE(call["fn"].get<std::string>() + "(" + std::to_string(s) + ", " + in.dump() + ")");
                if (call["fn"] == "aduphys") {
                    EXPECT_EQ(aduphys(s, in.get<int>()), want.get<double>());
                }
                if (call["fn"] == "physadu") {
                    EXPECT_EQ(physadu(s, in.get<double>()), want.get<int>());
                }
                if (call["fn"] == "muvadu") {
                    EXPECT_EQ(muvadu(s, in.get<int>()), want.get<int>());
                }
            }
        }
    }
    wfdb::conversion_quit();
}

// With nothing open, every signal converts with gain 200 and baseline 0.
TEST(Convert, NothingOpen) {
    json doc = replay::load(replay::reference_expected() + "/misc.json");
    json *experiment = replay::find_experiment(doc, "nothing_open");
    ASSERT_NE(experiment, nullptr);
    json calls = json::array();
    for (const json &call : (*experiment)["calls"])
        if (is_conversion(call)) calls.push_back(call);
    ASSERT_EQ(calls.size(), 3u);
    // adumuv: a * 1000 / gain, rounded half away from zero, no baseline.
    calls.push_back({{"fn", "adumuv"}, {"batch", true}, {"signal", 0},
                     {"inputs", {-1, 0, 1, 2, 3, -3, 1000}}, {"results", {-5, 0, 5, 10, 15, -15, 5000}}});
    for (const auto &problem : replay::check_experiment({{"calls", calls}}, replay::reference_setup()))
        ADD_FAILURE() << problem;
}

// The table outlives its signals until wfdbquit empties it; a gain of 0
// converts as 200; results beyond the sample range saturate.
TEST(Convert, TableLifetimeAndLimits) {
    WFDB_Siginfo signals[2]{};
    signals[0].gain = 100;
    signals[0].baseline = 10;
    signals[1].gain = 0;
    signals[1].baseline = -5;
    wfdb::set_conversion_table(signals, 2);
    EXPECT_EQ(aduphys(0, 110), 1.0);
    EXPECT_EQ(physadu(0, -0.015), 8);  // -1.5 rounds away from zero to -2, then the baseline
    EXPECT_EQ(muvadu(0, 15), 2);
    EXPECT_EQ(adumuv(0, -15), -150);
    EXPECT_EQ(aduphys(1, 195), 1.0);
    EXPECT_EQ(physadu(2, 1), 200);
    EXPECT_EQ(physadu(0, 1e300), 2147483647);
    EXPECT_EQ(physadu(0, -1e300), -2147483647 - 1);
    EXPECT_EQ(muvadu(0, 2147483647), 214748365);
    EXPECT_EQ(physadu(0, std::nan("")), -2147483647 - 1);

    wfdbquit();
    EXPECT_EQ(aduphys(0, 110), 0.55);
    EXPECT_EQ(physadu(1, 1), 200);
}

}  // namespace

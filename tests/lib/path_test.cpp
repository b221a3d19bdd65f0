// The database path and file lookup, against the reference library's answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "replay.h"

namespace {

TEST(Paths, ReferenceExperiments) {
    replay::json doc = replay::load(replay::reference_expected() + "/paths.json");
    for (const auto &experiment : doc["experiments"]) {
        SCOPED_TRACE(experiment["name"].get<std::string>());
        for (const auto &problem : replay::check_experiment(experiment, replay::reference_setup()))
            ADD_FAILURE() << problem;
    }
}

// An endless @file (a device) is read only as far as a path file can reach.
TEST(Paths, EndlessIndirectFileEnds) {
    fixture::in_child(".", [] {
        setwfdb(const_cast<char *>("@/dev/zero"));
        getwfdb();
        return std::string();
    }, 20);
}

}  // namespace

namespace {

// The harness itself: a wrong answer, a wrong message and a missing call are
// all reported.
TEST(Replay, ReportsDifferences) {
    replay::json calls = replay::json::parse(R"([
        {"fn": "getwfdb", "args": [], "ret": "elsewhere"},
        {"fn": "wfdbfile", "args": ["hea", "nohea"], "ret": null, "stderr": "a message\n"}
    ])");
    auto problems = replay::check_experiment({{"calls", calls}}, replay::reference_setup());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("ret expected \"elsewhere\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("stderr expected"), std::string::npos) << problems[1];
}

}  // namespace

// The database path and file lookup, against the reference library's answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "replay.h"

namespace {

replay::Setup in_reference_records() {
    replay::Setup setup;
    setup.working_dir = replay::reference_records();
    setup.data_dir = replay::reference_expected();
    setup.env["WFDB"] = ".";
    return setup;
}

TEST(Paths, ReferenceExperiments) {
    replay::json doc = replay::load(replay::reference_expected() + "/paths.json");
    for (const auto &experiment : doc["experiments"]) {
        SCOPED_TRACE(experiment["name"].get<std::string>());
        for (const auto &problem : replay::check_experiment(experiment, in_reference_records()))
            ADD_FAILURE() << problem;
    }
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
    auto problems = replay::check_experiment({{"calls", calls}}, in_reference_records());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("ret expected \"elsewhere\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("stderr expected"), std::string::npos) << problems[1];
}

}  // namespace

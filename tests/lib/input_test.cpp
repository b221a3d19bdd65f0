// Reading records: the reference library's answers for every record of the
// reference data and of the corpus, replayed call by call.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "replay.h"

namespace {

using replay::json;

replay::Setup reference_setup() {
    replay::Setup setup;
    setup.working_dir = replay::reference_records();
    setup.data_dir = replay::reference_expected();
    setup.env["WFDB"] = ".";
    return setup;
}

bool is_input_experiment(const std::string &name) {
    static const std::set<std::string> names = {
        "open", "sampfreq_fresh", "freq_lowres", "freq_highres", "freq_highres_before_open",
        "read_getvec", "read_getvec_highres", "read_getframe", "wfdbgetstart"};
    return names.count(name) || name.rfind("isigsettime ", 0) == 0 || name.rfind("isgsettime ", 0) == 0;
}

std::vector<std::string> records_of(const std::string &expected_dir) {
    std::vector<std::string> names;
    json index = replay::load(expected_dir + "/index.json");
    for (const json &r : index["records"]) names.push_back(r["name"].get<std::string>());
    return names;
}

class ReferenceRecord : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceRecord, InputExperiments) {
    json doc = replay::load(replay::reference_expected() + "/" + GetParam() + ".json");
    for (json &experiment : doc["experiments"]) {
        std::string name = experiment["name"].get<std::string>();
        if (!is_input_experiment(name)) continue;
        SCOPED_TRACE(name);
        for (const auto &problem : replay::check_experiment(experiment, reference_setup()))
            ADD_FAILURE() << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(All, ReferenceRecord,
                         ::testing::ValuesIn(records_of(replay::reference_expected())),
                         [](const ::testing::TestParamInfo<std::string> &param) { return param.param; });

}  // namespace

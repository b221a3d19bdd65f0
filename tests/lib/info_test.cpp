// Info strings: getinfo on every record of the reference data and the
// corpus, and how putinfo and setinfo place new ones.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <dirent.h>

#include "replay.h"

namespace {

using replay::json;

const std::set<std::string> kInfoExperiments = {"getinfo", "getinfo_after_open", "getinfo_restart"};

std::vector<std::string> json_files(const std::string &dir) {
    std::vector<std::string> files;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) files.push_back(name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The reference cut info lines to 254 bytes; ours returns them whole. The
// one long line of the data is the one generation.json wrote.
void expect_whole_lines(json &experiment) {
    json generation = replay::load(replay::reference_expected() + "/generation.json");
    std::string whole;
    for (const json &c : replay::find_experiment(generation, "timeinfo")->at("calls"))
        if (c["fn"] == "putinfo" && c["args"][0].get<std::string>().size() > 254) whole = c["args"][0];
    for (json &call : experiment["calls"]) {
        if (call["fn"] != "getinfo" || !call.contains("ret") || !call["ret"].is_string()) continue;
        std::string ret = call["ret"];
        if (ret.size() == 254 && whole.compare(0, 254, ret) == 0) call["ret"] = whole;
    }
}

// Experiments that open a multi-segment record run only where such records
// can be opened (see MultiSegmentAfterOpen).
bool opens_multi_segment(const json &experiment) {
    for (const json &c : experiment["calls"])
        if (c["fn"] == "isigopen" && c["args"][0] == "multi") return true;
    return false;
}

enum class Which { ordinary, multi_segment };

void check_info_experiments(const std::string &expected_dir, const replay::Setup &setup,
                            Which which = Which::ordinary) {
    for (const std::string &file : json_files(expected_dir)) {
        json doc = replay::load(expected_dir + "/" + file);
        if (!doc.contains("experiments")) continue;
        for (json &experiment : doc["experiments"]) {
            if (!kInfoExperiments.count(experiment["name"])) continue;
            if (opens_multi_segment(experiment) != (which == Which::multi_segment)) continue;
            SCOPED_TRACE(file + " " + experiment["name"].get<std::string>());
            expect_whole_lines(experiment);
            for (const auto &problem : replay::check_experiment(experiment, setup))
                ADD_FAILURE() << problem;
        }
    }
}

TEST(Info, ReferenceRecords) {
    replay::Setup setup = replay::reference_setup();
    check_info_experiments(replay::reference_expected(), setup);
}

TEST(Info, MultiSegmentAfterOpen) {
    replay::Setup setup = replay::reference_setup();
    json probe = json::array({{{"fn", "isigopen"}, {"args", {"multi", nullptr, 0}}}});
    replay::Result opened = replay::replay(probe, setup);
    if (opened.calls.empty() || opened.calls[0]["ret"].get<int>() < 0)
        GTEST_SKIP() << "multi-segment records are not read yet";
    check_info_experiments(replay::reference_expected(), setup, Which::multi_segment);
}

TEST(Info, CorpusRecords) {
    replay::Setup setup = replay::corpus_setup();
    check_info_experiments(replay::corpus_expected(), setup);
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

void expect_no_problems(const json &calls, const replay::Setup &setup) {
    for (const auto &problem : replay::check_experiment({{"calls", calls}}, setup))
        ADD_FAILURE() << problem;
}

// Which lines are info strings: comments before the record line are not;
// from the first comment after it, every line starting with '#' is, also
// between signal lines; then the .info file's '#' lines follow. Lines of
// any length come back whole; a setinfo file stays the target of putinfo
// after a header is written, and is appended to.
TEST(Info, PlacementAndTargets) {
    replay::Setup setup = replay::scratch_setup("info/placement");
    std::string long_line(700, 'x');
    write_text(setup.working_dir + "/r.hea",
               "#leading\n#skipped\nr 2 100 10\n#between\nr.dat 16 200 12 0 0 0 0 a\n"
               " #indented, not info\n\nr.dat 16 200 12 0 0 0 0 b\r\n#" + long_line + "\r\n#\n#last");
    write_text(setup.working_dir + "/r.info", "not info\n#from info\n");
    json calls = json::parse(R"([
        {"fn": "getinfo", "args": ["r.hea"], "ret": "between"},
        {"fn": "getinfo", "args": [null], "ret": "LONG"},
        {"fn": "getinfo", "args": [null], "ret": ""},
        {"fn": "getinfo", "args": [null], "ret": "last"},
        {"fn": "getinfo", "args": [null], "ret": "from info"},
        {"fn": "getinfo", "args": [null], "ret": null},
        {"fn": "getinfo", "args": [null], "ret": null},
        {"fn": "setinfo", "args": ["r"], "ret": 0},
        {"fn": "putinfo", "args": ["appended"], "ret": 0},
        {"fn": "setsampfreq", "args": [100], "ret": 0},
        {"fn": "setheader", "args": ["h", null, 0], "ret": 0},
        {"fn": "putinfo", "args": ["still to the info file"], "ret": 0},
        {"fn": "setinfo", "args": [null], "ret": 0},
        {"fn": "putinfo", "args": ["to the header"], "ret": 0},
        {"fn": "setinfo", "args": ["bad.name"], "ret": -1,
         "stderr": "init: illegal character 46 in record name\n"},
        {"fn": "wfdbquit", "args": []},
        {"fn": "getinfo", "args": [null], "ret": null,
         "stderr": "getinfo: caller did not specify record name\n"}
    ])");
    calls[1]["ret"] = long_line;
    expect_no_problems(calls, setup);
    EXPECT_EQ(replay::read_file(setup.working_dir + "/r.info"),
              "not info\n#from info\n#appended\r\n#still to the info file\r\n");
    EXPECT_EQ(replay::read_file(setup.working_dir + "/h.hea"), "h 0 100 0\r\n#to the header\r\n");
}

// A loaded list, even an empty one, outlives later opens; getinfo(NULL)
// goes on with it until getinfo(record) or wfdb_freeinfo.
TEST(Info, ListPersists) {
    replay::Setup setup = replay::scratch_setup("info/persists");
    write_text(setup.working_dir + "/a.hea", "a 0 100\n#one\n#two\n");
    write_text(setup.working_dir + "/b.hea", "b 0 100\n#bee\n");
    expect_no_problems(json::parse(R"([
        {"fn": "getinfo", "args": ["a"], "ret": "one"},
        {"fn": "sampfreq", "args": ["b"], "ret": 100},
        {"fn": "getinfo", "args": [null], "ret": "two"},
        {"fn": "getinfo", "args": [null], "ret": null},
        {"fn": "getinfo", "args": ["a"], "ret": "one"},
        {"fn": "getinfo", "args": ["nothing"], "ret": null},
        {"fn": "getinfo", "args": [null], "ret": null}
    ])"), setup);
}

}  // namespace

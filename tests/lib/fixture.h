// Small records written by a test into a scratch directory, and calls on
// them replayed in a fresh child process and compared with what the test
// expects (in the layout of the reference data).
#pragma once

#include <gtest/gtest.h>


#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "replay.h"

namespace fixture {

class Dir {
public:
    explicit Dir(const std::string &name) : path_(replay::scratch_dir(name)) {}

    const std::string &path() const { return path_; }

    void write(const std::string &name, const std::string &bytes) const {
        std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
    }

    // Replays `calls` (a JSON array of call objects) here, with WFDB=".",
    // and reports every difference from what they say.
    void expect(const std::string &calls) const {
        replay::Setup setup;
        setup.working_dir = path_;
        setup.data_dir = path_;
        setup.env["WFDB"] = ".";
        replay::json experiment = {{"calls", replay::json::parse(calls)}};
        for (const auto &problem : replay::check_experiment(experiment, setup)) ADD_FAILURE() << problem;
    }

private:
    std::string path_;
};

// Runs `body` in a fresh child process whose working directory is `dir`
// and whose WFDB is ".", so that the library starts from its initial
// state; what it returns (empty when all is well) is reported as a failure,
// and so is a child still running after `time_limit_seconds` (0: no limit).
inline void in_child(const std::string &dir, const std::function<std::string()> &body,
                     unsigned time_limit_seconds = 0) {
    EXPECT_EQ(replay::run_in_child(dir, body, time_limit_seconds), "");
}

// The library's own WFDB_Siginfo for one output signal (strings are
// literals the library only reads).
inline WFDB_Siginfo output_signal(const char *fname, int fmt, unsigned group = 0, int bsize = 0) {
    WFDB_Siginfo s{};
    s.fname = const_cast<char *>(fname);
    s.desc = const_cast<char *>("d");
    s.units = const_cast<char *>("mV");
    s.gain = 200;
    s.group = group;
    s.fmt = fmt;
    s.spf = 1;
    s.bsize = bsize;
    s.adcres = 12;
    return s;
}

// Format 16 samples, little-endian.
inline std::string le16(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    }
    return bytes;
}

inline std::string le16(const std::vector<int> &values) {
    std::string bytes;
    for (int v : values) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    }
    return bytes;
}

}  // namespace fixture

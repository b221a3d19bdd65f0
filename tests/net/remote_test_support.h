// What the network-file tests share: a loopback server over a folder of
// records, and library calls made in a fresh child process with the
// environment a scenario needs, from an empty working folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "loopback.h"

namespace remote {

struct Outcome {
    std::string out;     // what the body wrote
    std::string stderr_; // what the library printed
};

using Env = std::map<std::string, std::string>;

// Runs `body` in a child whose working folder is empty and whose
// environment has `env` added (WFDB is always set by the caller).
Outcome in_child(const Env &env, const std::function<void(std::ostream &)> &body);

// A folder of records served by the tests: links to the corpus record 100
// (header, signals, annotations; header and signals also in sub/) and the
// small records made for the tests
// (an empty header, a record whose signal file is exactly 32768 bytes, and
// one that reads it with a negative block size).
std::string records_folder();

// Reads a record to its end and describes what every call gave: the open's
// code, the frames read, the code that ended them and a hash of the
// samples; with `annotator`, the same for its annotations.
std::string read_summary(const char *record, const char *annotator = nullptr);

// The requests a server received after the first `from` of them.
std::vector<loopback::Request> since(const loopback::Server &server, size_t from);

// How many of `requests` asked for a file with this base name.
int count_for(const std::vector<loopback::Request> &requests, const std::string &name);

// Tests against one loopback server over records_folder(), started for
// each suite.
class ServedRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new loopback::Server(records_folder()); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(server_->url().empty()) << "the loopback server did not start"; }
    // The server's URL, with a segment of options when given.
    static std::string url(const std::string &options = "") {
        return server_->url() + (options.empty() ? "" : "/opt," + options);
    }
    static loopback::Server *server_;
};

}  // namespace remote

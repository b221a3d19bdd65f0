// EDF and BDF files on a URL of the database path: found, opened and read
// through the same file layer as local ones, with the same answers.
#include <gtest/gtest.h>

#include <string>

#include <wfdb/wfdb.h>

#include "loopback.h"
#include "remote_test_support.h"
#include "replay.h"

namespace {

TEST(RemoteEdf, FilesOnUrlsReadAsLocally) {
    loopback::Server server(replay::edf_records());
    ASSERT_FALSE(server.url().empty()) << "the loopback server did not start";
    const std::string folder = replay::edf_records();
    for (const char *record : {"multirate.edf", "bdf24.bdf", "inner.edf", "short.edf"}) {
        SCOPED_TRACE(record);
        auto local = remote::in_child({{"WFDB", folder + " " + folder + "/sub"}},
                                      [&](std::ostream &o) { o << remote::read_summary(record); });
        size_t before = server.requests().size();
        auto served = remote::in_child({{"WFDB", server.url() + " " + server.url() + "/sub"}, {"no_proxy", "*"}},
                                       [&](std::ostream &o) { o << remote::read_summary(record); });
        EXPECT_EQ(served.out, local.out);
        EXPECT_EQ(served.stderr_, local.stderr_);
        EXPECT_GT(remote::count_for(remote::since(server, before), record), 0);
    }
    // A file that is not EDF says so with its URL.
    auto bad = remote::in_child({{"WFDB", server.url()}, {"no_proxy", "*"}}, [](std::ostream &o) {
        o << isigopen(const_cast<char *>("notedf.edf"), nullptr, 0);
    });
    EXPECT_EQ(bad.out, "-2");
    EXPECT_EQ(bad.stderr_, "init: '" + server.url() + "/notedf.edf' is not EDF or EDF+\n");
}

}  // namespace

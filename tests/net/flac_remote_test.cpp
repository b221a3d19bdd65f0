// A FLAC record read through a URL on the database path: libFLAC reads the
// remote stream through the same file layer as local files, and its seeks
// fetch a few pages, not the file.
#include <gtest/gtest.h>

#include <string>

#include <wfdb/wfdb.h>

#include "remote_test_support.h"
#include "replay.h"

namespace {

#ifdef TAVO_WITH_FLAC

// Reads flong (120000 frames, 1 signal, format 516) whole, then 3 frames
// after a seek near its end.
std::string read_flong() {
    std::string out = remote::read_summary("flong");
    WFDB_Sample v[1];
    out += " seek " + std::to_string(isigsettime(110000));
    for (int i = 0; i < 3; i++) {
        int code = getvec(v);
        out += " " + std::to_string(code) + ":" + std::to_string(v[0]);
    }
    return out;
}

TEST(FlacRemote, RecordReadsAsLocallyAndSeeksFetchAFewPages) {
    std::string local = remote::in_child({{"WFDB", replay::flac_records()}},
                                         [](std::ostream &o) { o << read_flong(); }).out;
    loopback::Server server(replay::flac_records());
    ASSERT_FALSE(server.url().empty()) << "the loopback server did not start";
    auto whole = remote::in_child({{"WFDB", server.url()}, {"no_proxy", "*"}},
                                  [](std::ostream &o) { o << read_flong(); });
    EXPECT_EQ(whole.out, local);
    EXPECT_EQ(whole.stderr_, "");
    EXPECT_NE(local.find("frames 120000 end -1 hash"), std::string::npos) << local;
    EXPECT_NE(local.find("seek 0 1:-11077 1:-11157 1:-11228"), std::string::npos) << local;

    // Only the seek and the block it lands in: a few pages of the file.
    size_t before = server.requests().size();
    auto seek = remote::in_child({{"WFDB", server.url()}, {"no_proxy", "*"}}, [](std::ostream &o) {
        WFDB_Siginfo s[1];
        WFDB_Sample v[1];
        o << isigopen(const_cast<char *>("flong"), s, 1) << " " << isigsettime(110000) << " " << getvec(v);
    });
    EXPECT_EQ(seek.out, "1 0 1");
    int pages = remote::count_for(remote::since(server, before), "flong.dat");
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, 8) << "a seek read " << pages << " pages";
}

#endif

}  // namespace

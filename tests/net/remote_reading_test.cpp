// Reading records over HTTP from the loopback server: the same answers as
// from local files, with the requests the page cache should make.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include <wfdb/wfdb.h>

#include "path.h"

#include "remote_test_support.h"

namespace {

using remote::count_for;
using remote::in_child;
using remote::since;

class RemoteReading : public remote::ServedRecords {
protected:
    static std::string local_summary(const char *record, const char *annotator = nullptr) {
        return in_child({{"WFDB", remote::records_folder()}},
                        [&](std::ostream &o) { o << remote::read_summary(record, annotator); })
            .out;
    }
};

TEST_F(RemoteReading, RecordReadsAsLocallyInGrowingRequests) {
    std::string local = local_summary("100", "atr");
    size_t before = server_->requests().size();
    auto run = in_child({{"WFDB", url()}}, [](std::ostream &o) { o << remote::read_summary("100", "atr"); });
    EXPECT_EQ(run.out, local);
    EXPECT_EQ(run.stderr_, "");
    auto requests = since(*server_, before);
    // 1950000 bytes read in order: one page at open, then requests that
    // double while the reading goes on, the last cut at the file's end.
    std::vector<std::string> ranges;
    for (const auto &r : requests)
        if (r.path == "/100.dat") ranges.push_back(r.range);
    EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=0-32767", "bytes=32768-98303", "bytes=98304-229375",
                                                "bytes=229376-491519", "bytes=491520-1015807",
                                                "bytes=1015808-1949999"}));
    EXPECT_EQ(count_for(requests, "100.hea"), 1);
    EXPECT_EQ(count_for(requests, "100.atr"), 1);
    for (const auto &r : requests) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.status, "206") << r.path << " " << r.range;
    }
}

TEST_F(RemoteReading, AnnouncedReadsComeInFewRequests) {
    // A whole read announced (as the gateways' count-all read does): the
    // header once for the three opens, then the first page at the open and
    // the rest in one request. Opened again, a seek to the last minute and
    // 10 s announced: one request besides the open's, of the page size at
    // least (WFDB_PAGESIZE stays the smallest request).
    struct Case {
        const char *page;
        std::vector<std::string> ranges;
    } cases[] = {
        {"32768", {"bytes=0-32767", "bytes=32768-1949999", "bytes=0-32767", "bytes=1867776-1900543"}},
        {"1000", {"bytes=0-999", "bytes=1000-1949999", "bytes=0-999", "bytes=1885200-1896002"}},
    };
    for (const Case &c : cases) {
        size_t before = server_->requests().size();
        auto run = in_child({{"WFDB", url()}, {"WFDB_PAGESIZE", c.page}}, [](std::ostream &o) {
            WFDB_Siginfo s[2];
            o << isigopen(const_cast<char *>("100"), nullptr, 0) << " " << isigopen(const_cast<char *>("100"), s, 2);
            std::vector<WFDB_Sample> v(2 * 650001);
            long hint = wfdb_getvecs_hint();
            wfdb_readahead(hint);
            int status = 0;
            o << " hint " << hint << " read " << wfdb_getvecs(v.data(), 650001, &status) << " " << status;
            o << " | " << isigopen(const_cast<char *>("100"), s, 2) << " seek " << isigsettime(650000 - 21600)
              << " read " << wfdb_getvecs(v.data(), 3600, &status);
        });
        EXPECT_EQ(run.out, "2 2 hint 650000 read 650001 -1 | 2 seek 0 read 3600") << c.page;
        auto requests = since(*server_, before);
        std::vector<std::string> ranges;
        for (const auto &r : requests)
            if (r.path == "/100.dat") ranges.push_back(r.range);
        EXPECT_EQ(ranges, c.ranges) << c.page;
        EXPECT_EQ(count_for(requests, "100.hea"), 1) << c.page;
    }
}

TEST_F(RemoteReading, HeldWindowsShareOneBound) {
    // Twenty streams of 100.dat, each read whole in one announced window
    // (1.9 MB): the process holds at most 32 MiB of windows, so the first
    // streams' are dropped (a read there asks again) and the last ones'
    // kept.
    size_t before = server_->requests().size();
    auto run = in_child({{"WFDB", url()}}, [&](std::ostream &o) {
        std::vector<std::FILE *> files;
        std::vector<char> buf(2000000);
        for (int k = 0; k < 20; k++) {
            std::FILE *f = wfdb::open_input_file("dat", "100");
            if (f == nullptr) return void(o << "not opened");
            wfdb::expect_read(f, 0, 1950000);
            o << (std::fread(buf.data(), 1, buf.size(), f) == 1950000 ? "" : "short ");
            files.push_back(f);
        }
        for (int k : {19, 18, 0}) {
            size_t asked = server_->requests().size();
            std::fseek(files[static_cast<size_t>(k)], 1000000, SEEK_SET);
            o << k << ":" << std::fread(buf.data(), 1, 10, files[static_cast<size_t>(k)]) << " "
              << server_->requests().size() - asked << " ";
        }
        for (std::FILE *f : files) wfdb::close_file(f);
    });
    EXPECT_EQ(run.out, "19:10 0 18:10 0 0:10 1 ");
    EXPECT_EQ(count_for(since(*server_, before), "100.dat"), 20 * 2 + 1);
}

TEST_F(RemoteReading, SeeksCostAtMostOnePage) {
    size_t before = server_->requests().size();
    std::vector<size_t> counts;
    auto run = in_child({{"WFDB", url()}}, [&](std::ostream &o) {
        WFDB_Siginfo s[2];
        WFDB_Sample v[2];
        o << isigopen(const_cast<char *>("100"), s, 2);
        for (long t : {10L, 600000L, 600001L, 610000L, 5L}) {
            o << " " << isigsettime(t) << " " << getvec(v) << ":" << v[0];
            o << " [" << server_->requests().size() - before << "]";
        }
    });
    // The header and the first page; then one page for each seek outside
    // the page held (600001 is beside 600000; 610000 is 30000 bytes on).
    EXPECT_EQ(run.out, "2 0 2:995 [2] 0 2:948 [3] 0 2:947 [3] 0 2:920 [4] 0 2:995 [5]");
}

TEST_F(RemoteReading, PageSizesGiveTheSameAnswers) {
    std::string local = local_summary("100", "atr");
    struct Case {
        const char *page;
        int dat_requests;
    } cases[] = {{"0", 1}, {"-1", 1}, {"100000", 5}, {"8192", 8}};
    for (const Case &c : cases) {
        size_t before = server_->requests().size();
        auto run = in_child({{"WFDB", url()}, {"WFDB_PAGESIZE", c.page}},
                            [](std::ostream &o) { o << remote::read_summary("100", "atr"); });
        EXPECT_EQ(run.out, local) << "WFDB_PAGESIZE " << c.page;
        EXPECT_EQ(run.stderr_, "") << "WFDB_PAGESIZE " << c.page;
        EXPECT_EQ(count_for(since(*server_, before), "100.dat"), c.dat_requests) << "WFDB_PAGESIZE " << c.page;
    }
}

TEST_F(RemoteReading, ServerIgnoringRangeIsReadOnce) {
    std::string local = local_summary("100", "atr");
    size_t before = server_->requests().size();
    auto run = in_child({{"WFDB", url("norange")}}, [](std::ostream &o) {
        o << remote::read_summary("100", "atr");
        // Seeks then make no request: the whole file is held.
        o << " seek " << isigsettime(400000) << " " << isigsettime(10);
        WFDB_Sample v[2];
        o << " getvec " << getvec(v) << " " << v[0] << " " << v[1];
    });
    EXPECT_EQ(count_for(since(*server_, before), "100.dat"), 1);  // one whole body, then cached
    auto after_seek = in_child({{"WFDB", url()}}, [](std::ostream &o) {
        o << remote::read_summary("100", "atr") << " seek " << isigsettime(400000) << " " << isigsettime(10);
        WFDB_Sample v[2];
        o << " getvec " << getvec(v) << " " << v[0] << " " << v[1];
    });
    EXPECT_EQ(run.out.substr(0, local.size()), local);
    EXPECT_EQ(run.out, after_seek.out);
}

TEST_F(RemoteReading, SeeksAtAndPastTheEndAsLocally) {
    // page.dat is exactly 32768 bytes: frame 16384 starts at its end. The
    // record "stream" reads it with a negative block size.
    auto calls = [](std::ostream &o) {
        WFDB_Siginfo s[1];
        WFDB_Sample v[1];
        for (const char *record : {"page", "stream"}) {
            o << "open " << isigopen(const_cast<char *>(record), s, 1);
            for (long t : {16384L, 20000L, 16383L, 100L}) {
                int sought = isigsettime(t);
                int got = getvec(v);
                o << " | " << t << ": " << sought << " " << got << " " << (got > 0 ? v[0] : 0);
            }
            o << "\n";
        }
    };
    auto local = in_child({{"WFDB", remote::records_folder()}}, calls);
    auto remote_run = in_child({{"WFDB", url()}}, calls);
    EXPECT_EQ(remote_run.out, local.out);
    EXPECT_EQ(remote_run.stderr_, local.stderr_);
    const std::string expected = "open 1 | 16384: 0 -1 0 | 20000: -1 -1 0 | 16383: 0 1 16383 | 100: 0 1 100\n";
    EXPECT_EQ(local.out, expected + expected);
}

TEST_F(RemoteReading, StreamsHaveStdioIndicators) {
    // End of file and errors as a local stream shows them: the end is seen
    // by the read that meets it, an error by the read that fails, and a
    // seek ends the end-of-file state and the failure.
    auto calls = [](std::ostream &o) {
        std::FILE *f = wfdb::open_input_file("dat", "page");
        if (f == nullptr) return void(o << "not opened");
        char buf[40000];
        size_t n = std::fread(buf, 1, sizeof buf, f);
        o << n << " eof " << std::feof(f) << " error " << std::ferror(f);
        o << " | seek " << std::fseek(f, 32767, SEEK_SET) << " eof " << std::feof(f) << " tell " << std::ftell(f);
        int c1 = std::fgetc(f);
        int c2 = std::fgetc(f);
        o << " getc " << c1 << " " << c2 << " eof " << std::feof(f);
        o << " | seek past " << std::fseek(f, 50000, SEEK_SET) << " read " << std::fread(buf, 1, 10, f) << " eof "
          << std::feof(f) << " | seek before " << std::fseek(f, -1, SEEK_SET);
        wfdb::close_file(f);
    };
    auto local = in_child({{"WFDB", remote::records_folder()}}, calls);
    auto remote_run = in_child({{"WFDB", url()}}, calls);
    EXPECT_EQ(local.out, "32768 eof 1 error 0 | seek 0 eof 0 tell 32767 getc 63 -1 eof 1 | seek past 0 read 0 eof 1 | seek before -1");
    EXPECT_EQ(remote_run.out, local.out);

    auto failing = in_child({{"WFDB", url("status=500,only=page.dat,from=2")}, {"WFDB_PAGESIZE", "1000"}}, [](std::ostream &o) {
        std::FILE *f = wfdb::open_input_file("dat", "page");
        char buf[3000];
        o << std::fread(buf, 1, sizeof buf, f) << " error " << std::ferror(f);
        o << " | again " << std::fread(buf, 1, sizeof buf, f);
        std::clearerr(f);
        o << " | seek " << std::fseek(f, 10, SEEK_SET) << " read " << std::fread(buf, 1, 10, f) << " error " << std::ferror(f);
        wfdb::close_file(f);
    });
    // The failed page is not asked for again until a seek; after it, the
    // bytes held are read.
    EXPECT_EQ(failing.out, "1000 error 1 | again 0 | seek 0 read 10 error 0");
}

TEST_F(RemoteReading, SignalFileNamedByUrl) {
    // A header may name its signal file by URL: it is read from there.
    std::string name = "byurl" + std::to_string(::getpid());
    std::string header = name + " 2 360 650000\n" + url() + "/100.dat 212 200 11 1024 995 -22131 0 MLII\n" + url() +
                         "/100.dat 212 200 11 1024 1011 20052 0 V5\n";
    std::string dir = remote::records_folder();
    std::FILE *f = std::fopen((dir + "/" + name + ".hea").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(header.c_str(), f);
    std::fclose(f);
    auto local = in_child({{"WFDB", dir}}, [](std::ostream &o) { o << remote::read_summary("100"); });
    auto run = in_child({{"WFDB", dir}}, [&](std::ostream &o) { o << remote::read_summary(name.c_str()); });
    std::remove((dir + "/" + name + ".hea").c_str());
    EXPECT_EQ(run.out, local.out);
}

TEST_F(RemoteReading, LibraryFunctionsAnswerWithTheUrl) {
    std::string base = url();
    size_t before = server_->requests().size();
    auto run = in_child({{"WFDB", base}}, [&](std::ostream &o) {
        o << "sampfreq " << sampfreq(const_cast<char *>("100"));
        const char *f = wfdbfile(const_cast<char *>("atr"), const_cast<char *>("100"));
        o << " | wfdbfile " << (f ? f : "NULL");
        f = wfdbfile(const_cast<char *>("xyz"), const_cast<char *>("100"));
        o << " | missing " << (f ? f : "NULL");
        f = wfdbfile(const_cast<char *>("hea"), const_cast<char *>("sub/100"));
        o << " | folder " << (f ? f : "NULL") << " " << remote::read_summary("sub/100");
        o << " | getinfo";
        for (char *info = getinfo(const_cast<char *>("100")); info; info = getinfo(nullptr)) o << " <" << info << ">";
    });
    EXPECT_EQ(run.out, "sampfreq 360 | wfdbfile " + base + "/100.atr | missing NULL | folder " + base +
                           "/sub/100.hea " + local_summary("100") + " | getinfo < 69 M 1085 1629 x1> < Aldomet, Inderal>");
    EXPECT_EQ(run.stderr_, "");
    auto requests = since(*server_, before);
    // 100.hea (sampfreq), .atr, .xyz; sub/100.hea (wfdbfile), then, with
    // sub/ moved to the front, sub/sub/100.hea (isigopen; sub/100.hea is
    // the one just read) and 6 requests for sub/100.dat; getinfo: .info and
    // .inf in both folders (sub/100.hea again is the one just read).
    EXPECT_EQ(requests.size(), 3u + 2u + 6u + 4u);
}

TEST_F(RemoteReading, UrlRecordNamesAndPathComponents) {
    // The port and the user:password@ of an authority stay in their
    // component; a URL record is opened where it says and joins the path,
    // so its signal and annotation files are found beside it.
    std::string base = server_->url();
    std::string authority = base.substr(7);
    std::string path = "http://[::1]:1/none;http://reader:x@" + authority + "/opt,only=x/";
    auto run = in_child({{"WFDB", path}}, [&](std::ostream &o) {
        o << getwfdb() << " | ";
        const char *f = wfdbfile(const_cast<char *>("hea"), const_cast<char *>("100"));
        o << (f ? f : "NULL") << " | ";
        std::string record = base + "/100";
        o << remote::read_summary(record.c_str(), "atr");
    });
    std::string local = local_summary("100", "atr");
    EXPECT_EQ(run.out, path + " | http://reader:x@" + authority + "/opt,only=x/100.hea | " + local);
    EXPECT_EQ(run.stderr_, "");
}

TEST(RemotePath, DefaultPathEndsWithPhysionet) {
    auto run = in_child({}, [](std::ostream &o) {
        unsetenv("WFDB");
        o << getwfdb();  // no lookup: nothing is asked of the network
    });
    EXPECT_EQ(run.out, ". /usr/local/database http://physionet.org/physiobank/database");
}

TEST_F(RemoteReading, PercentInUrlComponents) {
    // '%' takes the next character as it is ("%75" is "75", "%u" is "u").
    size_t before = server_->requests().size();
    auto run = in_child({{"WFDB", url() + "/s%ub " + url() + "/%75"}}, [](std::ostream &o) {
        o << sampfreq(const_cast<char *>("100")) << " " << sampfreq(const_cast<char *>("nosuch"));
    });
    EXPECT_EQ(run.out, "360 -1");
    auto requests = since(*server_, before);
    // nosuch is looked for in sub/ twice: as the folder found, moved to the
    // front, and as the component that named it.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].path, "/sub/100.hea");
    EXPECT_EQ(requests[3].path, "/75/nosuch.hea");
}

TEST_F(RemoteReading, MissingUrlRecordIsTriedAsItIsOnly) {
    size_t before = server_->requests().size();
    std::string record = url() + "/nosuch";
    auto run = in_child({{"WFDB", ". " + url() + "/"}}, [&](std::ostream &o) {
        const char *f = wfdbfile(const_cast<char *>("header"), const_cast<char *>(record.c_str()));
        o << (f ? f : "NULL");
    });
    EXPECT_EQ(run.out, "NULL");
    auto requests = since(*server_, before);
    ASSERT_EQ(requests.size(), 2u);  // nosuch.header, nosuch.hea: nothing else
    EXPECT_EQ(requests[0].path, "/nosuch.header");
    EXPECT_EQ(requests[1].path, "/nosuch.hea");
}

TEST_F(RemoteReading, RedirectsAreFollowedNeverRead) {
    std::string local = local_summary("100", "atr");
    for (const char *code : {"301", "302", "307"}) {
        size_t before = server_->requests().size();
        auto run = in_child({{"WFDB", url(std::string("redirect=") + code)}},
                            [](std::ostream &o) { o << remote::read_summary("100", "atr"); });
        EXPECT_EQ(run.out, local) << code;
        EXPECT_EQ(run.stderr_, "") << code;
        // One redirect per file: its later pages are asked for where it led.
        EXPECT_EQ(since(*server_, before).size(), 3u + 1u + 6u + 1u) << code;
    }
    // An endless redirect is a missing file after five redirects.
    size_t before = server_->requests().size();
    auto loop = in_child({{"WFDB", url("loop")}}, [](std::ostream &o) { o << remote::read_summary("100"); });
    EXPECT_EQ(loop.out, "open -1");
    EXPECT_EQ(loop.stderr_, "init: can't open header for record 100\n");
    EXPECT_EQ(since(*server_, before).size(), 6u);
}

TEST_F(RemoteReading, CredentialsFromWfdbpassword) {
    std::string local = local_summary("100", "atr");
    std::string prefix = url("auth");
    std::string entries = "http://elsewhere.invalid nobody:x\t" + prefix + " reader:s3cret-pw\n";
    for (const char *page : {"32768", "0"}) {
        auto run = in_child({{"WFDB", prefix}, {"WFDBPASSWORD", entries}, {"WFDB_PAGESIZE", page}, {"WFDB_NET_DEBUG", "1"}},
                            [](std::ostream &o) { o << remote::read_summary("100", "atr"); });
        EXPECT_EQ(run.out, local) << "page " << page;
        // The trace shows the exchange but never the credentials.
        EXPECT_NE(run.stderr_.find("GET "), std::string::npos);
        EXPECT_EQ(run.stderr_.find("s3cret"), std::string::npos);
        EXPECT_EQ(run.stderr_.find("cmVhZGVyOnMzY3JldC1wdw"), std::string::npos);  // base64 of reader:s3cret-pw
    }
    // Without them, or with an @file that does not exist: a missing file,
    // and nothing worse.
    for (const char *password : {"", "@nosuchfile"}) {
        auto run = in_child({{"WFDB", prefix}, {"WFDBPASSWORD", password}},
                            [](std::ostream &o) { o << remote::read_summary("100"); });
        EXPECT_EQ(run.out, "open -1") << password;
    }
    auto plain = in_child({{"WFDB", url()}, {"WFDBPASSWORD", "@nosuchfile"}},
                          [](std::ostream &o) { o << remote::read_summary("100"); });
    EXPECT_EQ(plain.out, local_summary("100"));
}

TEST_F(RemoteReading, AddedRemoteFoldersAreBoundedAndForgottenAtWfdbquit) {
    // Files found in 20 distinct remote folders (URL records): a missing
    // name is then looked for in the 16 most recent and in the path's one
    // component; after wfdbquit, in the component only.
    std::string base = url();
    size_t before = server_->requests().size();
    std::vector<size_t> marks;
    auto run = in_child({{"WFDB", base}}, [&](std::ostream &o) {
        for (int k = 0; k < 20; k++) {
            for (int twice = 0; twice < 2; twice++) {  // a folder found again is not added again
                // (nor is its header asked for again: it was read just now)
                std::string record = base + "/opt,only=f" + std::to_string(k) + "/100";
                o << (wfdbfile(const_cast<char *>("hea"), const_cast<char *>(record.c_str())) ? "" : "?");
            }
        }
        size_t found = server_->requests().size();
        o << sampfreq(const_cast<char *>("nosuch")) << " " << server_->requests().size() - found;
        wfdbquit();
        found = server_->requests().size();
        o << " | " << sampfreq(const_cast<char *>("nosuch")) << " " << server_->requests().size() - found;
    });
    EXPECT_EQ(run.out, "-1 17 | -1 1");
    EXPECT_EQ(since(*server_, before).size(), 20u + 17u + 1u);
}

TEST_F(RemoteReading, PasswordsInUrlsAreNeverShown) {
    // A wrong password (the open fails) and the right one (a later page
    // fails): every message, wfdberror and the trace show "***".
    std::string authority = server_->url().substr(7);
    struct Case {
        std::string base;
        const char *password;
        const char *expected;
    } cases[] = {
        {"http://reader:wrong@" + authority + "/opt,auth", "wrong", "open -1"},
        {"http://reader:s3cret-pw@" + authority + "/opt,auth,status=500,only=100.dat,from=2", "s3cret-pw",
         "open 2 frames 10922 end -3"},
    };
    for (const Case &c : cases) {
        std::string record = c.base + "/100";
        auto run = in_child({{"WFDB", "."}, {"WFDB_NET_DEBUG", "1"}}, [&](std::ostream &o) {
            o << remote::read_summary(record.c_str()) << " | " << wfdberror();
        });
        std::string shown = c.base.substr(0, c.base.find(c.password)) + "***" + c.base.substr(c.base.find('@'));
        EXPECT_EQ(run.out.substr(0, std::string(c.expected).size()), c.expected) << c.base;
        EXPECT_EQ(run.out.find(c.password), std::string::npos) << run.out;
        EXPECT_EQ(run.stderr_.find(c.password), std::string::npos) << run.stderr_;
        EXPECT_NE(run.stderr_.find(shown + "/100"), std::string::npos) << shown << "\n" << run.stderr_;
    }
}

TEST_F(RemoteReading, OutputNamesWithSchemesAreRefusedWithoutARequest) {
    size_t before = server_->requests().size();
    std::string base = url();
    auto run = in_child({{"WFDB", base}}, [&](std::ostream &o) {
        std::string record = base + "/out";
        o << newheader(const_cast<char *>(record.c_str()));
        std::string fname = base + "/out.dat";
        WFDB_Siginfo s{};
        s.fname = const_cast<char *>(fname.c_str());
        s.desc = const_cast<char *>("");
        s.units = const_cast<char *>("mV");
        s.gain = 200;
        s.fmt = 16;
        s.spf = 1;
        s.adcres = 12;
        o << " " << osigfopen(&s, 1);
        WFDB_Anninfo a{const_cast<char *>("atr"), WFDB_WRITE};
        o << " " << annopen(const_cast<char *>(record.c_str()), &a, 1);
        o << " " << (access("http:", F_OK) == 0 ? "made a folder" : "nothing made");
    });
    EXPECT_EQ(run.out, "-1 -3 -4 nothing made");
    EXPECT_EQ(run.stderr_, "init: illegal character 58 in record name\nosigfopen: can't open " + base +
                               "/out.dat\nannopen: can't write annotator atr for record " + base + "/out\n");
    EXPECT_TRUE(since(*server_, before).empty());
}

TEST_F(RemoteReading, EveryOpenAfterWfdbquitWorks) {
    auto run = in_child({{"WFDB", url()}}, [](std::ostream &o) {
        for (int k = 0; k < 3; k++) {
            o << remote::read_summary("100", "atr") << "\n";
            wfdbquit();
        }
    });
    std::string local = local_summary("100", "atr") + "\n";
    EXPECT_EQ(run.out, local + local + local);
}

}  // namespace

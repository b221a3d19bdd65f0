// How remote files fail: as missing files where the server has none to
// give, as failed reads (once, until a seek) where it breaks off, and in
// bounded time where it stalls.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <wfdb/wfdb.h>

#include "remote_test_support.h"

namespace {

using remote::count_for;
using remote::in_child;
using remote::since;

// Adds nothing to its base, which supplies server_ and url(options); a type of its own gives these
// tests their own suite name.
class RemoteFailures : public remote::ServedRecords {
};

// Every call that finds files, on a record the server will not give.
void missing_record_calls(std::ostream &o) {
    // Each result goes into one line of text, so a single expected string can stand for all five
    // calls. The casts are there because the WFDB functions take char *, not const char *.
    WFDB_Siginfo s[2];
    o << "isigopen " << isigopen(const_cast<char *>("100"), s, 2);
    WFDB_Anninfo a{const_cast<char *>("atr"), WFDB_READ};
    o << " annopen " << annopen(const_cast<char *>("100"), &a, 1);
    // Only whether a pointer came back is printed, not the name itself, so the text is the same
    // for each server path tried.
    o << " wfdbfile " << (wfdbfile(const_cast<char *>("hea"), const_cast<char *>("100")) ? "found" : "NULL");
    o << " getinfo " << (getinfo(const_cast<char *>("100")) ? "found" : "NULL");
    o << " sampfreq " << sampfreq(const_cast<char *>("100"));
}

TEST_F(RemoteFailures, UnobtainableFilesAreMissingFiles) {
    // Started only to obtain a URL, then deleted before use, so that connections to it are
    // refused. The URL must be copied out before the delete.
    loopback::Server *stopped = new loopback::Server(remote::records_folder());
    std::string refused = stopped->url();
    delete stopped;
    const std::string expected = "isigopen -1 annopen -3 wfdbfile NULL getinfo NULL sampfreq -1";
    // Three lines for five calls: at least two of them report the failure by their return value
    // alone. The order follows the calls in missing_record_calls.
    const std::string messages =
        "init: can't open header for record 100\nannopen: can't read annotator atr for record 100\n"
        "init: can't open header for record 100\n";
    // A 500, a refused connection and a redirect that leads nowhere must all be indistinguishable
    // from a plain 404, in results and in messages.
    for (std::string path : {url("status=404"), url("status=403"), url("status=401"), url("status=500"),
                             refused, url("redirect=301,only=nothing") + "/nowhere"}) {
        auto run = in_child({{"WFDB", path}}, missing_record_calls);
        EXPECT_EQ(run.out, expected) << path;
        EXPECT_EQ(run.stderr_, messages) << path;
    }
}

TEST_F(RemoteFailures, EmptyAndUnreadableFiles) {
    auto empty = in_child({{"WFDB", server_->url()}}, [](std::ostream &o) {
        WFDB_Siginfo s[2];
        o << isigopen(const_cast<char *>("empty"), s, 2);
    });
    EXPECT_EQ(empty.out, "-1");
    EXPECT_EQ(empty.stderr_, "init: can't open header for record empty\n");

    // Here the header is served and only the signal file is not, so isigopen returns 0 (no signals
    // readable) rather than the -1 of a missing header.
    auto no_signals = in_child({{"WFDB", url("status=404,only=100.dat")}}, [](std::ostream &o) {
        WFDB_Siginfo s[2];
        o << isigopen(const_cast<char *>("100"), s, 2);
    });
    EXPECT_EQ(no_signals.out, "0");
    EXPECT_EQ(no_signals.stderr_, "isigopen: none of the signals for record 100 is readable\n");

    // A 206 longer than the range asked for is refused at open.
    auto long_range = in_child({{"WFDB", url("range=long,only=100.dat")}}, [](std::ostream &o) {
        WFDB_Siginfo s[2];
        o << isigopen(const_cast<char *>("100"), s, 2);
    });
    EXPECT_EQ(long_range.out, "0");
    // The open asks for one page of 32768 bytes, 0-32767; the answer 0-32867 is 100 bytes longer.
    EXPECT_EQ(long_range.stderr_, "nf_new: unexpected range response (0-32867/1950000)\n"
                                  "isigopen: none of the signals for record 100 is readable\n");
}

// Reads 100 until getvec fails, seeks back to 0 and reads once more.
void read_then_rewind(std::ostream &o) {
    WFDB_Siginfo s[2];
    WFDB_Sample v[2];
    o << "open " << isigopen(const_cast<char *>("100"), s, 2);
    long frames = 0;
    // Declared outside the loop because the value that ends it, zero or negative, is the result
    // wanted; frames counts only the reads that succeeded.
    int code;
    while ((code = getvec(v)) > 0) frames++;
    o << " frames " << frames << " end " << code;
    // The seek has to happen before the read: C++17 evaluates the operands of chained << from left
    // to right.
    o << " | seek " << isigsettime(0) << " getvec " << getvec(v);
}

TEST_F(RemoteFailures, BreakInMidFileEndsTheDataOnce) {
    // Every GET of 100.dat from the third on fails: the frames of the first
    // two requests (a page at open, then two: 98304 bytes, 3 bytes a frame)
    // are read, then -3; the failed request is made once, and once more
    // after the seek.
    // A 206 of the bytes from offset 0 says so, and is refused as the
    // answer for the third; asked for page 1, it is right.
    struct Case {
        const char *options;
        // Matched as the beginning of the child's stderr. The third request wants 131072 bytes
        // from 98304, that is 98304-229375. So 0-131071 has the right length at the wrong place,
        // 98305-229376 is shifted by one byte, and 130972 bytes is 100 too few.
        const char *curl_error;
        const char *after_seek;
        // Two requests that succeed, the one that fails, and one after the seek, since byte 0 is
        // no longer held by then.
        int requests;
    } cases[] = {
        {"status=500,only=100.dat,from=3", "curl error: The requested URL returned error: 500\n", "-1", 4},
        {"close=1000,only=100.dat,from=3", "curl error: transfer closed with ", "-1", 4},
        {"range=frombeginning,only=100.dat,from=3", "nf_get_range: unexpected range response (0-131071/1950000)", "2", 4},
        {"range=wrongstart,only=100.dat,from=3", "nf_get_range: unexpected range response (98305-229376/1950000)", "-1", 4},
        {"range=short,only=100.dat,from=3", "nf_get_range: requested 131072 bytes, received 130972 bytes\n", "-1", 4},
    };
    for (const Case &c : cases) {
        // The server's request log runs on from case to case, so each case counts only what was
        // added after this mark.
        size_t before = server_->requests().size();
        auto run = in_child({{"WFDB", url(c.options)}}, read_then_rewind);
        EXPECT_EQ(run.out, std::string("open 2 frames 32768 end -3 | seek 0 getvec ") + c.after_seek) << c.options;
        // rfind with position 0 can match only at the start, which makes this a "starts with"
        // test.
        EXPECT_EQ(run.stderr_.rfind(c.curl_error, 0), 0u) << c.options << "\n" << run.stderr_;
        // In the range=frombeginning case the read after the seek succeeds, so these four lines
        // belong to the failure before it.
        std::string eof = "getvec: unexpected EOF in signal 0\ngetvec: unexpected EOF in signal 0\n"
                          "getvec: unexpected EOF in signal 1\ngetvec: unexpected EOF in signal 1\n";
        EXPECT_NE(run.stderr_.find(eof), std::string::npos) << c.options;
        // The short answer is reported with its own byte counts, so the line naming the URL is not
        // looked for there. In the other cases it must give 98304, which is 32768 + 65536, the
        // first byte not yet read.
        if (std::string(c.options).rfind("range=short", 0) != 0) {
            EXPECT_NE(run.stderr_.find("bytes of " + url(c.options) + "/100.dat starting at 98304\n"), std::string::npos)
                << c.options << "\n" << run.stderr_;
        }
        EXPECT_EQ(count_for(since(*server_, before), "100.dat"), c.requests) << c.options;
    }
}

TEST_F(RemoteFailures, FailedAnnotationPageIsNotRetriedPerByte) {
    size_t before = server_->requests().size();
    // The small page makes 100.atr need a second request, at offset 1000, which is the one that
    // fails. With the default page the file comes in a single request.
    auto run = in_child({{"WFDB", url("status=500,only=100.atr,from=2")}, {"WFDB_PAGESIZE", "1000"}},
                        [](std::ostream &o) {
                            WFDB_Anninfo a{const_cast<char *>("atr"), WFDB_READ};
                            o << annopen(const_cast<char *>("100"), &a, 1);
                            WFDB_Annotation ann;
                            long count = 0;
                            int code;
                            while ((code = getann(0, &ann)) == 0) count++;
                            o << " " << count << " " << code;
                        });
    // The output is annopen's 0, the number of annotations, then getann's last code. The number is
    // left unchecked; the -3 tells a broken read from the -1 of a normal end.
    EXPECT_EQ(run.out.substr(0, 2), "0 ");
    EXPECT_EQ(run.out.substr(run.out.size() - 3), " -3");
    // The first page and the failed second one. Asking again for each byte the reader wants would
    // raise this count.
    EXPECT_EQ(count_for(since(*server_, before), "100.atr"), 2);
    // The failure's two lines once, then the reader's.
    EXPECT_EQ(run.stderr_, "curl error: The requested URL returned error: 500\n"
                           "nf_get_range: couldn't read 1000 bytes of " + url("status=500,only=100.atr,from=2") +
                               "/100.atr starting at 1000\n"
                               "getann: unexpected EOF in annotator atr\n");
}

TEST_F(RemoteFailures, StalledOrSlowServersMakeFailedReadsInBoundedTime) {
    using clock = std::chrono::steady_clock;
    struct Case {
        const char *options;
        const char *expected;
    } cases[] = {
        {"stall=20,only=100.hea", "open -1"},                      // silent on the header
        {"stall=20,only=100.dat,from=3", "open 2 frames 32768 end -3 | seek 0 getvec -1"},
        {"slow=1500,only=100.hea", "open -1"},                     // under a byte a second
    };
    for (const Case &c : cases) {
        auto start = clock::now();
        auto run = in_child({{"WFDB", url(c.options)}, {"WFDB_NET_TIMEOUT", "1"}}, [](std::ostream &o) {
            std::ostringstream text;
            read_then_rewind(text);
            std::string s = text.str();
            // After a failed open the rest of the text only shows calls made with no signals open,
            // so it is cut off.
            o << (s.rfind("open -1", 0) == 0 ? "open -1" : s);
        });
        double seconds = std::chrono::duration<double>(clock::now() - start).count();
        EXPECT_EQ(run.out, c.expected) << c.options;
        // The 100.dat case stalls twice, before the seek and after it, so the bound has to leave
        // room for two timeouts as well as the child's own start.
        EXPECT_LT(seconds, 10.0) << c.options;
    }
    // Slow but steady bytes are read.
    auto run = in_child({{"WFDB", url("slow=2,only=100.hea")}, {"WFDB_NET_TIMEOUT", "1"}}, [](std::ostream &o) {
        o << sampfreq(const_cast<char *>("100"));
    });
    EXPECT_EQ(run.out, "360");
}

TEST(RemoteHttps, CertificatesAreVerified) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    std::string dir = std::string(TAVO_SCRATCH_DIR) + "/remote-tls-" + std::to_string(::getpid());
    std::string command = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(loopback::make_certificate(dir));
    loopback::Options options;
    options.cert = dir + "/cert.pem";
    options.key = dir + "/key.pem";
    loopback::Server server(remote::records_folder(), options);
    ASSERT_FALSE(server.url().empty());
    auto read = [](std::ostream &o) { o << remote::read_summary("100", "atr"); };
    // The same lambda reads the local files, which gives the text a trusted HTTPS read must
    // reproduce.
    std::string local = in_child({{"WFDB", remote::records_folder()}}, read).out;

    remote::Env system_trust = {{"WFDB", server.url()}};
    // With no variable naming the server's new certificate, verification fails, and the caller
    // sees this as missing files.
    auto untrusted = in_child(system_trust, read);
    EXPECT_EQ(untrusted.out, "open -1 annopen -3");
    EXPECT_EQ(untrusted.stderr_, "init: can't open header for record 100\n"
                                 "annopen: can't read annotator atr for record 100\n");
    for (const char *variable : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
        // A fresh copy each round, so that each variable is shown to be enough without the other.
        remote::Env env = system_trust;
        env[variable] = options.cert;
        auto trusted = in_child(env, read);
        EXPECT_EQ(trusted.out, local) << variable;
        EXPECT_EQ(trusted.stderr_, "") << variable;
    }
    // Both set: CURL_CA_BUNDLE is the file, alone; SSL_CERT_FILE is not
    // searched beside it.
    std::string other = dir + "/other";
    command = "mkdir -p '" + other + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A well-formed certificate that is not the server's: a refusal then comes from trust, not
    // from an unreadable file.
    ASSERT_TRUE(loopback::make_certificate(other));
    struct Order {
        const char *bundle, *cert_file;
        bool trusted;
    } orders[] = {{"cert", "other", true}, {"other", "cert", false}};
    // In the second round the right certificate is named only by SSL_CERT_FILE, and the open must
    // still fail.
    for (const Order &order : orders) {
        auto file = [&](const std::string &which) { return which == "cert" ? options.cert : other + "/cert.pem"; };
        remote::Env env = system_trust;
        env["CURL_CA_BUNDLE"] = file(order.bundle);
        env["SSL_CERT_FILE"] = file(order.cert_file);
        auto run = in_child(env, read);
        EXPECT_EQ(run.out, order.trusted ? local : "open -1 annopen -3") << order.bundle;
    }
    // The second certificate's folder lies inside dir, so this removes both.
    command = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace

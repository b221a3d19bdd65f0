// Servers that misbehave on purpose: no answer may take memory beyond its
// bound, hold a call past its deadline, or leave the session unable to make
// the next request. Every child that meets such a server has its address
// space capped (except under the sanitizers, whose shadow memory needs it
// all), so that a regression fails the test instead of exhausting the
// machine.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include <wfdb/wfdb.h>

#include "remote_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVO_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVO_UNDER_SANITIZER 1
#endif
#endif

namespace {

using remote::in_child;

class HostileServers : public remote::ServedRecords {
};

// A field of /proc/self/status, in kB.
long status_kb(const char *field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Caps the child's address space at what it uses now plus `extra` bytes,
// and its time at 30 s (a hang is killed by SIGALRM).
void bound_child(long extra) {
    alarm(30);
#ifndef TAVO_UNDER_SANITIZER
    rlim_t now = static_cast<rlim_t>(status_kb("VmSize:")) * 1024;
    struct rlimit limit = {now + static_cast<rlim_t>(extra), now + static_cast<rlim_t>(extra)};
    setrlimit(RLIMIT_AS, &limit);
#else
    (void)extra;
#endif
}

// The open of `record`, how much the child's peak resident memory grew
// (in MiB, rounded down), and an open of a healthy record after it.
void open_then_healthy(std::ostream &o, const std::string &record, const std::string &healthy) {
    long before = status_kb("VmRSS:");
    WFDB_Siginfo s[2];
    o << "open " << isigopen(const_cast<char *>(record.c_str()), s, 2);
    long grown = (status_kb("VmHWM:") - before) / 1024;
    o << (grown < 64 ? " small" : " grew " + std::to_string(grown) + " MiB");
    o << " | then " << isigopen(const_cast<char *>(healthy.c_str()), s, 2);
}

TEST_F(HostileServers, AnswersAreBoundedAndTheNextRequestWorks) {
    const std::string base = server_->url();
    struct Case {
        const char *options;
        const char *limit;  // WFDB_NET_MAXFILE, "" for the default
        const char *open;   // what isigopen gives
        const char *message;
    } cases[] = {
        // Range ignored, 4 GB announced for the signal file: refused at
        // once.
        {"huge=4000000000,only=100.dat", "", "0",
         "nf_new: %U/100.dat is longer than WFDB_NET_MAXFILE allows (268435456 bytes) and its server ignores ranges\n"
         "isigopen: none of the signals for record %U/100 is readable\n"},
        // A 1 GB header, Range ignored.
        {"huge=1000000000,only=100.hea", "", "-1",
         "nf_new: %U/100.hea is longer than WFDB_NET_MAXFILE allows (268435456 bytes) and its server ignores ranges\n"
         "init: can't open header for record %U/100\n"},
        // An endless chunked answer to the header request: read up to the
        // limit, then refused.
        {"endless,only=100.hea", "4000000", "-1",
         "nf_new: %U/100.hea is longer than WFDB_NET_MAXFILE allows (4000000 bytes) and its server ignores ranges\n"
         "init: can't open header for record %U/100\n"},
        // The same on the signal file, and on a later page of it.
        {"endless,only=100.dat", "4000000", "0",
         "nf_new: %U/100.dat is longer than WFDB_NET_MAXFILE allows (4000000 bytes) and its server ignores ranges\n"
         "isigopen: none of the signals for record %U/100 is readable\n"},
        // A file that fits the limit is read whole, as ever.
        {"norange,only=100.dat", "2000000", "2", ""},
    };
    for (const Case &c : cases) {
        std::string url = base + "/opt," + c.options;
        remote::Env env = {{"WFDB", url}};
        if (*c.limit) env["WFDB_NET_MAXFILE"] = c.limit;
        auto run = in_child(env, [&](std::ostream &o) {
            bound_child(1L << 30);
            open_then_healthy(o, url + "/100", base + "/100");
        });
        EXPECT_EQ(run.out, std::string("open ") + c.open + " small | then 2") << c.options;
        std::string message = c.message;
        for (size_t at; (at = message.find("%U")) != std::string::npos;) message.replace(at, 2, url);
        EXPECT_EQ(run.stderr_, message) << c.options;
    }
}

TEST_F(HostileServers, LaterWindowsAreBoundedToo) {
    // From the second GET of 100.dat on, the server ignores Range and never
    // ends: that read fails, and reads after a seek back work again.
    std::string url = server_->url() + "/opt,endless,only=100.dat,from=2";
    auto run = in_child({{"WFDB", url}, {"WFDB_NET_MAXFILE", "4000000"}}, [&](std::ostream &o) {
        bound_child(1L << 30);
        WFDB_Siginfo s[2];
        WFDB_Sample v[2];
        o << "open " << isigopen(const_cast<char *>((url + "/100").c_str()), s, 2);
        long frames = 0;
        while (getvec(v) > 0) frames++;
        o << " frames " << frames << " | seek " << isigsettime(5) << " " << getvec(v) << ":" << v[0];
    });
    EXPECT_EQ(run.out, "open 2 frames 10922 | seek 0 2:995");
    EXPECT_EQ(run.stderr_.rfind("nf_get_range: " + url + "/100.dat is longer than WFDB_NET_MAXFILE allows "
                                "(4000000 bytes) and its server ignores ranges\n", 0), 0u) << run.stderr_;
}

#ifndef TAVO_UNDER_SANITIZER
TEST_F(HostileServers, MemoryRunningOutInATransferIsAFailedOpen) {
    // The limit is above what the child may allocate: the allocation in
    // the middle of libcurl's transfer fails, the transfer is stopped (no
    // exception crosses libcurl), and the next request works.
    std::string url = server_->url() + "/opt,endless,only=100.hea";
    auto run = in_child({{"WFDB", url}, {"WFDB_NET_MAXFILE", "4000000000"}}, [&](std::ostream &o) {
        bound_child(256L << 20);
        WFDB_Siginfo s[2];
        o << "open " << isigopen(const_cast<char *>((url + "/100").c_str()), s, 2);
        o << " | then " << isigopen(const_cast<char *>((server_->url() + "/100").c_str()), s, 2);
    });
    EXPECT_EQ(run.out, "open -1 | then 2");
    EXPECT_EQ(run.stderr_, "nf_new: " + url + "/100.hea: out of memory\n"
                           "init: can't open header for record " + url + "/100\n");
}
#endif

TEST_F(HostileServers, EveryRequestEndsByItsDeadline) {
    // Three bytes a second pass the low-speed rule for ever; the deadline
    // (WFDB_NET_TIMEOUT plus a second per 16 KiB asked for: 1 + 2 s) ends
    // the request all the same.
    using clock = std::chrono::steady_clock;
    struct Case {
        const char *options;
        const char *out;
        const char *message;
    } cases[] = {
        {"slow=300,only=100.hea", "open -1 | then 2",
         "nf_new: %U/100.hea: no complete answer within 3 s\ninit: can't open header for record %U/100\n"},
        {"slow=300,only=100.dat,from=2", "open 2 frames 10922 | then 2",
         "curl error: no complete answer within 5 s\n"},
    };
    for (const Case &c : cases) {
        std::string url = server_->url() + "/opt," + c.options;
        auto start = clock::now();
        auto run = in_child({{"WFDB", url}, {"WFDB_NET_TIMEOUT", "1"}}, [&](std::ostream &o) {
            bound_child(1L << 30);
            WFDB_Siginfo s[2];
            WFDB_Sample v[2];
            int n = isigopen(const_cast<char *>((url + "/100").c_str()), s, 2);
            o << "open " << n;
            if (n > 0) {
                long frames = 0;
                while (getvec(v) > 0) frames++;
                o << " frames " << frames;
            }
            o << " | then " << isigopen(const_cast<char *>((server_->url() + "/100").c_str()), s, 2);
        });
        double seconds = std::chrono::duration<double>(clock::now() - start).count();
        EXPECT_EQ(run.out, c.out) << c.options;
        std::string message = c.message;
        for (size_t at; (at = message.find("%U")) != std::string::npos;) message.replace(at, 2, url);
        EXPECT_EQ(run.stderr_.substr(0, message.size()), message) << c.options;
        EXPECT_LT(seconds, 12.0) << c.options;
    }
}

int interrupt_after_a_second() {
    static auto start = std::chrono::steady_clock::now();
    return std::chrono::steady_clock::now() - start > std::chrono::seconds(1);
}

TEST_F(HostileServers, HostInterruptEndsAStalledTransfer) {
    // The hook answers yes after a second; the stall would last 20 s.
    std::string url = server_->url() + "/opt,stall=20,only=100.hea";
    auto start = std::chrono::steady_clock::now();
    auto run = in_child({{"WFDB", url}}, [&](std::ostream &o) {
        bound_child(1L << 30);
        interrupt_after_a_second();
        wfdb_add_interrupt_hook(interrupt_after_a_second);
        WFDB_Siginfo s[2];
        o << "open " << isigopen(const_cast<char *>((url + "/100").c_str()), s, 2);
        wfdb_remove_interrupt_hook(interrupt_after_a_second);
        o << " | then " << isigopen(const_cast<char *>((server_->url() + "/100").c_str()), s, 2);
    });
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.out, "open -1 | then 2");
    EXPECT_EQ(run.stderr_, "nf_new: " + url + "/100.hea: transfer interrupted\n"
                           "init: can't open header for record " + url + "/100\n");
    EXPECT_LT(seconds, 8.0);
}

}  // namespace

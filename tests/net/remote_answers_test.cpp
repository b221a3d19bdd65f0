// Answers no well-behaved server gives, handed to the page cache through a
// stand-in transport: a first answer whose Content-Range is missing, partial
// or for other bytes is refused, and only an exact one opens the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "netfiles/netfiles.h"
#include "netfiles/session.h"
#include "remote_test_support.h"

namespace {

using wfdb::net::Response;

std::string label;  // the Content-Range of every answer ("-": none)

// Stands in for the network: the body always has the length asked for, so only the label decides
// whether the answer is accepted.
Response partial_answer(const std::string &, long first, long last) {
    Response r;
    r.transferred = true;
    r.status = 206;
    // Both ends are inclusive: bytes 0 to 99 make 100.
    r.body = std::string(static_cast<size_t>(last - first + 1), 'x');
    r.has_content_range = label != "-";
    r.content_range = r.has_content_range ? label : "";
    return r;
}

TEST(RemoteAnswers, FirstAnswerMustBeTheRangeAsked) {
    struct Case {
        const char *content_range;
        bool opens;
        const char *message;
    } cases[] = {
        {"bytes 0-99/250", true, ""},
        {"bytes  0-99/100", true, ""},
        {"bytes 0-99/99", false, "nf_new: unexpected range response (bytes 0-99/99)\n"},  // last byte at the total
        {"bytes 0-99/*", false, "nf_new: unexpected range response (0-99/*)\n"},
        {"bytes 0-99", false, "nf_new: unexpected range response (bytes 0-99)\n"},
        {"items 0-99/250", false, "nf_new: unexpected range response (items 0-99/250)\n"},
        {"bytes 5-104/250", false, "nf_new: unexpected range response (5-104/250)\n"},
        {"bytes 0-98/250", false, "nf_new: unexpected range response (0-98/250)\n"},
        {"bytes 0-99/50", false, "nf_new: unexpected range response (bytes 0-99/50)\n"},
        {"bytes 99-0/250", false, "nf_new: unexpected range response (bytes 99-0/250)\n"},
        {"bytes 0-99/99999999999999999999", false, "nf_new: unexpected range response (bytes 0-99/99999999999999999999)\n"},
        {"-", false, "nf_new: unexpected range response ()\n"},
    };
    for (const Case &c : cases) {
        label = c.content_range;
        auto run = remote::in_child({{"WFDB_PAGESIZE", "100"}}, [](std::ostream &o) {
            wfdb::net::set_transport(partial_answer);
            std::FILE *f = wfdb::net::open("http://stand-in.invalid/x.dat");
            o << (f ? "opened " + std::to_string(wfdb::net::length_of(f)) : std::string("refused"));
            if (f) std::fclose(f);
        });
        EXPECT_EQ(run.out.rfind(c.opens ? "opened" : "refused", 0), 0u) << c.content_range << ": " << run.out;
        EXPECT_EQ(run.stderr_, c.message) << c.content_range;
    }
}

}  // namespace

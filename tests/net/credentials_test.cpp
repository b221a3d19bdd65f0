// Which URLs a WFDBPASSWORD entry applies to: those that start with its
// prefix on a path boundary, never a sibling whose name merely begins the
// same way.
#include <gtest/gtest.h>

#include <string>

#include "netfiles/credentials.h"

namespace {

using wfdb::net::credential_for;
using wfdb::net::parse_credentials;

TEST(Credentials, PrefixAppliesOnAPathBoundaryOnly) {
    struct Case {
        const char *prefix;
        const char *url;
        bool applies;
    } cases[] = {
        {"http://h/auth", "http://h/auth", true},
        {"http://h/auth", "http://h/auth/100.hea", true},
        {"http://h/auth", "http://h/authx/100.hea", false},
        {"http://h/auth", "http://h/aut", false},
        {"http://h/auth/", "http://h/auth/100.hea", true},
        {"http://h/auth/", "http://h/authx/100.hea", false},
        {"http://h", "http://h/100.hea", true},
        {"http://h", "http://h.example.org/100.hea", false},
        {"http://h", "http://h:8080/100.hea", false},
        {"https://h/db", "http://h/db/100.hea", false},
    };
    for (const Case &c : cases) {
        auto list = parse_credentials(std::string(c.prefix) + " user:pw");
        // Without this check, an entry that failed to parse would give a null match and let the
        // cases expecting false pass.
        ASSERT_EQ(list.size(), 1u) << c.prefix;
        EXPECT_EQ(credential_for(list, c.url) != nullptr, c.applies) << c.prefix << " for " << c.url;
    }
}

TEST(Credentials, FirstMatchingEntryWins) {
    // Tab and newline separate entries here, and the last two share one prefix.
    auto list = parse_credentials("http://h/a/b one:1\thttp://h/a two:2\nhttp://h/a three:3");
    ASSERT_EQ(list.size(), 3u);
    const auto *deep = credential_for(list, "http://h/a/b/c");
    // The first entry's "/a/b" does not cover "/a/c", so the search goes on to two:2 and stops
    // before three:3.
    const auto *shallow = credential_for(list, "http://h/a/c");
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(deep->user_password, "one:1");
    EXPECT_EQ(shallow->user_password, "two:2");
}

}  // namespace

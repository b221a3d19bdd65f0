// Library messages: printed whole with their newline however long, and
// never with a URL's password.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "messages.h"
#include "replay.h"

namespace {

// The second, short message shows whether the newline survived: if the long one were cut, "next"
// would run on from it and the comparison would fail.
TEST(Messages, LongMessagesKeepTheirNewline) {
    std::string dir = replay::scratch_dir("messages-long");
    fixture::in_child(dir, [] {
        std::string name(3000, 'x');
        // Redirected inside the child, so the test process keeps its own stderr.
        if (!std::freopen("printed", "w", stderr)) return std::string("no stderr");
        wfdb::report("getvec: %s\n", name.c_str());
        wfdb::report("next\n");
        // Empties the stream's buffer before the file is read back by name.
        std::fflush(stderr);
        std::string printed = replay::read_file("printed");
        std::string expected = "getvec: " + name + "\nnext\n";
        if (printed != expected) return "printed " + std::to_string(printed.size()) + " bytes: " + printed.substr(0, 40);
        // Reported again because wfdberror gives the latest message, which by now is "next".
        wfdb::report("getvec: %s\n", name.c_str());
        std::string kept = wfdberror();
        if (kept != "getvec: " + name + "\n") return "wfdberror gave " + std::to_string(kept.size()) + " bytes";
        return std::string();
    });
}

TEST(Messages, UrlPasswordsAreShownAsStars) {
    // The last @ before the path ends the password, so p@ss is hidden whole; a port, a user
    // without a password, or an @ after the host's slash changes nothing.
    struct Case {
        const char *text, *shown;
    } cases[] = {
        {"http://reader:wrong@h:80/x", "http://reader:***@h:80/x"},
        {"init: can't open header for record https://u:p@h/db/100\n",
         "init: can't open header for record https://u:***@h/db/100\n"},
        {"http://u:p@h", "http://u:***@h"},
        {"http://u:p@ss@h/x", "http://u:***@h/x"},
        {"a http://u:1@h/x and http://v:2@k/y", "a http://u:***@h/x and http://v:***@k/y"},
        {"http://h:8080/x", "http://h:8080/x"},
        {"http://u@h/x", "http://u@h/x"},
        {"http://h/x?mail=a:b@c", "http://h/x?mail=a:b@c"},
        {"no url: a:b@c", "no url: a:b@c"},
    };
    for (const Case &c : cases) EXPECT_EQ(wfdb::hide_passwords(c.text), c.shown) << c.text;
}

}  // namespace

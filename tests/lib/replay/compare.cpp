/*
 * Converts the byte strings of the reference data to and from JSON text and hex, and judges
 * replayed calls against recorded ones. compare() pairs calls by index, skips members that only
 * describe the call and requires the others to be equal. Return bytes given as hex, stderr and
 * rows are checked separately, after being decoded or read from a file. Differences are gathered
 * as text, with long values shortened.
 */
#include <set>
#include <sstream>

#include "replay.h"

namespace replay {

// Turns code points up to U+00FF back into single bytes. U+00E9 is stored as C3 A9 and gives (03
// << 6) | 29 = E9. A value that is not a string, such as null, gives "".
std::string bytes_of(const json &value) {
    if (!value.is_string()) return "";
    const std::string &utf8 = value.get_ref<const std::string &>();
    std::string bytes;
    for (size_t i = 0; i < utf8.size(); i++) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // A lead byte at the very end has no partner and is copied as it is, which keeps the read
        // of i + 1 in bounds.
        if (c < 0x80 || i + 1 >= utf8.size()) {
            bytes += static_cast<char>(c);
        } else {
            // Two-byte sequences only: code points U+0080..U+00FF.
            bytes += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            i++;
        }
    }
    return bytes;
}

// An odd last digit is dropped: "0a4" gives the single byte 0A. std::stoi throws when a pair does
// not start with a hex digit.
std::string bytes_of_hex(const std::string &hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string hex_of(const std::string &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // The bytes must be unsigned here: a negative char would index before the start of digits.
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

namespace {

std::string shown(const json &value) {
    std::string s = value.dump();
    return s.size() > 400 ? s.substr(0, 400) + "..." : s;
}

// Replaces bytes outside printable ASCII, newlines included, with '?', because dump() throws on
// invalid UTF-8. Different texts can therefore look alike in a message.
std::string shown_text(const std::string &s) {
    json j = std::string();
    for (unsigned char c : s) j.get_ref<std::string &>() += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    return shown(j);
}

// Members that describe a call rather than say what it did.
const std::set<std::string> &descriptive() {
    // Some of these are still checked: compare() handles stderr, stderr_hex, ret_hex and rows by
    // themselves, since the replayed result holds them under other names or in another form.
    static const std::set<std::string> keys = {
        "fn",     "args",     "description", "notes",   "repeat",          "values_per_row",
        "batch",  "signal",   "inputs",      "rows",    "same_rows_as_first_pass",
        "same_rows_as_input", "same_rows_as_read_getvec", "same_rows_as_read_getvec_first",
        "cap", "counting_only", "clock_dependent", "crash",
        "stderr", "stderr_hex", "ret_hex"};
    return keys;
}

std::string first_difference(const std::string &expected, const std::string &actual) {
    std::istringstream e(expected), a(actual);
    std::string el, al;
    for (long line = 1;; line++) {
        bool he = static_cast<bool>(std::getline(e, el));
        bool ha = static_cast<bool>(std::getline(a, al));
        if (!he && !ha) return "same";
        if (!he || !ha || el != al)
            return "row " + std::to_string(line) + ": expected '" + (he ? el : "<none>") +
                   "', got '" + (ha ? al : "<none>") + "'";
    }
}

}  // namespace

std::vector<std::string> compare(const json &expected, const Result &actual,
                                 const std::string &data_dir) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < expected.size(); i++) {
        const json &want = expected[i];
        std::string where = "call " + std::to_string(i) + " " + want["fn"].get<std::string>() +
                            shown(want.value("args", json::array()));
        // Results stop at the call that ended the child, so the later ones are missing too and one
        // message stands for them.
        if (i >= actual.calls.size()) {
            problems.push_back(where + ": not made" +
                               (actual.crash.empty() ? "" : " (our library crashed: " + actual.crash + ")"));
            break;
        }
        const json &got = actual.calls[i];
        // The reference crashed here; surviving is all that is asked.
        if (want.contains("crash")) continue;

        for (const auto &[key, value] : want.items()) {
            if (descriptive().count(key)) continue;
            // Only the value of ret is excused; the other members of a clock-dependent call must
            // still match.
            if (key == "ret" && want.value("clock_dependent", false)) continue;
            if (!got.contains(key)) {
                problems.push_back(where + ": no " + key + " (expected " + shown(value) + ")");
            } else if (got[key] != value) {
                problems.push_back(where + ": " + key + " expected " + shown(value) + ", got " +
                                   shown(got[key]));
            }
        }
        // The loop above sees only members the reference has, so extra ones in the replayed result
        // are looked for here. Calls with ret_hex are left out, as their return value is compared
        // next.
        for (const char *key : {"ret", "siginfo", "vector", "annotation"}) {
            if (got.contains(key) && !want.contains(key) && !want.contains("ret_hex"))
                problems.push_back(where + ": unexpected " + key + " " + shown(got[key]));
        }
        if (want.contains("ret_hex")) {
            std::string ours = got.contains("ret") ? hex_of(bytes_of(got["ret"])) : "<none>";
            if (ours != want["ret_hex"])
                problems.push_back(where + ": ret_hex expected " + shown(want["ret_hex"]) + ", got " + ours);
        }

        // stderr_hex takes precedence over stderr. With neither, the call is expected to print
        // nothing, so unexpected output is a difference.
        std::string want_err = want.contains("stderr_hex")
                                   ? bytes_of_hex(want["stderr_hex"].get<std::string>())
                                   : bytes_of(want.value("stderr", json("")));
        std::string got_err = bytes_of_hex(got.value("stderr_bytes", std::string()));
        if (want_err != got_err)
            problems.push_back(where + ": stderr expected " + shown_text(want_err) + ", got " +
                               shown_text(got_err));

        // The rows of putvec are what it was given, not what it returned.
        if (want.contains("rows") && want["fn"] != "putvec") {
            std::string rows = read_file(data_dir + "/" + want["rows"].get<std::string>());
            std::string ours = got.value("rows_text", std::string());
            if (rows != ours) problems.push_back(where + ": rows differ, " + first_difference(rows, ours));
        }
    }
    // A crash during a call is normally named by the "not made" message. This covers a child that
    // failed after its last result was written.
    if (!actual.crash.empty() && problems.empty())
        problems.push_back("our library crashed: " + actual.crash);
    return problems;
}

}  // namespace replay

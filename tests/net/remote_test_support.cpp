/*
 * Runs WFDB library calls in child processes and turns what they give into text that tests can
 * compare. A test passes in_child a body, often one that calls read_summary, and gets back the
 * body's text and what went to stderr. The records come from records_folder, which can be called
 * again at no harm because it keeps existing links and replaces the small files whole. To check
 * traffic, a test notes the size of the server's request list before a run, then passes that
 * number to since and the result to count_for.
 */
#include "remote_test_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include <wfdb/wfdb.h>

#include "replay.h"

namespace remote {

loopback::Server *ServedRecords::server_ = nullptr;

Outcome in_child(const Env &env, const std::function<void(std::ostream &)> &body) {
    static int runs = 0;
    // The process id separates test programs running at once, and the counter separates calls
    // within one.
    std::string dir = replay::scratch_dir("remote/" + std::to_string(getpid()) + "-" + std::to_string(runs++));
    // Kept beside the scratch folder, not in it, so the body starts in an empty folder.
    std::string printed = dir + ".stderr";
    std::string out = replay::run_in_child(dir, [&] {
        // Only the loopback server is ever asked, directly, and only the
        // trust a test sets up counts.
        for (const char *name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "CURL_CA_BUNDLE", "SSL_CERT_FILE", "WFDBPASSWORD", "WFDB_PAGESIZE"})
            unsetenv(name);
        // Set after the clearing above, so a test can still give its own WFDB_PAGESIZE or
        // WFDBPASSWORD.
        for (const auto &[name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        if (!std::freopen(printed.c_str(), "w", stderr)) return std::string("no stderr");
        std::ostringstream text;
        body(text);
        std::fflush(stderr);
        return text.str();
    });
    Outcome o{out, replay::read_file(printed)};
    std::remove(printed.c_str());
    std::string command = "rm -rf '" + dir + "'";
    // Added to the output so that an exact comparison fails when cleanup does.
    if (std::system(command.c_str()) != 0) o.out += " (scratch folder left behind)";
    return o;
}

namespace {

// Tests run in parallel: each file is written aside and renamed into place.
void write_file(const std::string &path, const std::string &bytes) {
    std::string aside = path + "." + std::to_string(getpid());
    std::ofstream(aside, std::ios::binary) << bytes;
    std::rename(aside.c_str(), path.c_str());
}

}  // namespace

std::string records_folder() {
    std::string dir = std::string(TAVO_SCRATCH_DIR) + "/remote-records";
    std::string command = "mkdir -p '" + dir + "/sub'";
    if (std::system(command.c_str()) != 0) std::abort();
    for (std::string name : {"100.hea", "100.dat", "100.atr", "sub/100.hea", "sub/100.dat"}) {
        // Without a slash, find gives npos and adding 1 wraps to 0, keeping the whole name;
        // "sub/100.hea" becomes "100.hea".
        std::string from = replay::corpus_records() + "/" + name.substr(name.find('/') + 1), to = dir + "/" + name;
        // A link left by an earlier or parallel run is accepted.
        if (symlink(from.c_str(), to.c_str()) != 0 && errno != EEXIST) std::abort();
    }
    write_file(dir + "/empty.hea", "");
    // 16384 samples of one format-16 signal: a signal file of exactly one page.
    write_file(dir + "/page.hea", "page 1 100 16384\npage.dat 16 200 16 0 0 0 0 x\n");
    // The same file with a negative block size: read without seeks.
    write_file(dir + "/stream.hea", "stream 1 100 16384\npage.dat 16 200 16 0 0 0 -1 x\n");
    std::string data;
    // Low byte first, so sample i has the value i: 300 is stored as 0x2c, 0x01.
    for (int i = 0; i < 16384; i++) data += {static_cast<char>(i & 0xff), static_cast<char>((i >> 8) & 0x7f)};
    write_file(dir + "/page.dat", data);
    return dir;
}

std::string read_summary(const char *record, const char *annotator) {
    std::ostringstream text;
    WFDB_Siginfo s[WFDB_MAXSIG];
    int n = isigopen(const_cast<char *>(record), s, WFDB_MAXSIG);
    text << "open " << n;
    if (n > 0) {
        WFDB_Sample v[WFDB_MAXSIG];
        unsigned long hash = 14695981039346656037ul;
        long frames = 0;
        int code;
        while ((code = getvec(v)) > 0) {
            frames++;
            // Multiplying after each XOR makes the hash depend on the order of samples, not just
            // their values.
            for (int i = 0; i < n; i++) hash = (hash ^ static_cast<unsigned>(v[i])) * 1099511628211ul;
        }
        text << " frames " << frames << " end " << code << " hash " << hash;
    }
    // Tried even when the signals did not open.
    if (annotator) {
        WFDB_Anninfo a{const_cast<char *>(annotator), WFDB_READ};
        int opened = annopen(const_cast<char *>(record), &a, 1);
        text << " annopen " << opened;
        if (opened == 0) {
            WFDB_Annotation ann;
            long count = 0, sum = 0;
            int code;
            while ((code = getann(0, &ann)) == 0) {
                count++;
                sum += ann.time * 7 + ann.anntyp;
            }
            text << " annotations " << count << " end " << code << " sum " << sum;
        }
    }
    return text.str();
}

std::vector<loopback::Request> since(const loopback::Server &server, size_t from) {
    std::vector<loopback::Request> all = server.requests();
    // Also keeps the iterator below from passing the end.
    if (from >= all.size()) return {};
    return {all.begin() + static_cast<long>(from), all.end()};
}

int count_for(const std::vector<loopback::Request> &requests, const std::string &name) {
    int n = 0;
    for (const auto &r : requests) {
        // Folders are ignored: "/sub/100.dat" counts as "100.dat".
        size_t slash = r.path.find_last_of('/');
        if (r.path.substr(slash + 1) == name) n++;
    }
    return n;
}

}  // namespace remote

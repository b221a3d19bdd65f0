/*
 * Forks a child process for each experiment, makes the recorded calls there and passes their
 * results back through a temporary file holding one JSON object a line. The parent reads that file
 * after the child has ended, so results written before a crash survive next to the crash's
 * description. The setups choose the child's folder and environment, and switch the records from
 * local folders to a loopback server when TAVO_REPLAY_OVER_HTTP is set. For ready-made
 * experiments, the expected messages are adapted to served records before comparing. Test bodies
 * that are plain functions get a simpler child that reports over a pipe.
 */
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calls.h"
#include "loopback.h"
#include "replay.h"

#ifndef TAVO_SHARED_DIR
#error "TAVO_SHARED_DIR must name the shared reference data"
#endif
#ifndef TAVO_SCRATCH_DIR
#error "TAVO_SCRATCH_DIR must name a scratch directory"
#endif

namespace replay {

std::string shared_dir() { return TAVO_SHARED_DIR; }
std::string reference_records() { return shared_dir() + "/reference/records"; }
std::string reference_expected() { return shared_dir() + "/reference/expected"; }
std::string reference_writes() { return shared_dir() + "/reference/writes"; }
std::string corpus_records() { return shared_dir() + "/corpus/records"; }
std::string corpus_expected() { return shared_dir() + "/corpus/expected"; }
std::string flac_records() { return shared_dir() + "/flac/records"; }
std::string flac_expected() { return shared_dir() + "/flac/expected"; }
std::string flac_writes() { return shared_dir() + "/flac/writes"; }
std::string edf_records() { return shared_dir() + "/edf/records"; }
std::string edf_expected() { return shared_dir() + "/edf/expected"; }
std::string more_records() { return shared_dir() + "/reference-more/records"; }
std::string more_expected() { return shared_dir() + "/reference-more/expected"; }
std::string more_writes() { return shared_dir() + "/reference-more/writes"; }

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An unreadable file gives an empty text, which json::parse rejects with an exception.
json load(const std::string &path) { return json::parse(read_file(path)); }

// The first match wins. The pointer leads into `doc`, so it is valid only while `doc` lives and
// its experiments are not moved.
json *find_experiment(json &doc, const std::string &name) {
    for (json &e : doc["experiments"])
        if (e["name"] == name) return &e;
    return nullptr;
}

// Whatever an earlier call left under this name is deleted, so two users of one name must not
// overlap. The name ends up inside single quotes in a shell command and must not contain one.
std::string scratch_dir(const std::string &name) {
    // The replays over HTTP run beside the local ones: their folders differ.
    const char *over_http = std::getenv("TAVO_REPLAY_OVER_HTTP");
    std::string dir = std::string(TAVO_SCRATCH_DIR) + (over_http ? "/over-http/" : "/") + name;
    std::string command = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    return dir;
}

namespace {

// With TAVO_REPLAY_OVER_HTTP set, the records are read from a loopback
// server of the shared data instead, from an empty working folder with
// only URLs on the path: the answers must be the same.
const loopback::Server *records_server() {
    if (std::getenv("TAVO_REPLAY_OVER_HTTP") == nullptr) return nullptr;
    // Being static, the server is started by the first setup that needs it and shared by the later
    // ones in this process.
    static loopback::Server server(shared_dir(), [] {
        loopback::Options options;
        options.max_seconds = 900;
        options.max_requests = 1000000;
        return options;
    }());
    return &server;
}

Setup setup_in(const std::string &working_dir, const std::string &data_dir, const std::string &path) {
    Setup setup;
    setup.working_dir = working_dir;
    setup.data_dir = data_dir;
    setup.env["WFDB"] = path;
    return setup;
}

// The setup of records in `folder` (below the shared data), with these
// sub-folders on the path after it.
Setup records_setup(const std::string &folder, const std::string &data_dir,
                    const std::vector<std::string> &subfolders) {
    const loopback::Server *server = records_server();
    std::string base = server ? server->url() + "/" + folder : ".";
    std::string path = base;
    // WFDB separates its places by spaces: the corpus read locally gets ". ./041s ./v102s".
    for (const std::string &sub : subfolders) path += " " + base + "/" + sub;
    if (!server) return setup_in(shared_dir() + "/" + folder, data_dir, path);
    // The process id keeps test programs running side by side from deleting each other's folder.
    Setup setup = setup_in(scratch_dir("empty-" + std::to_string(getpid())), data_dir, path);
    // Keeps clients that honour no_proxy from sending loopback requests through a configured
    // proxy.
    setup.env["no_proxy"] = "*";
    setup.served_from = base;
    return setup;
}

}  // namespace

Setup reference_setup() { return records_setup("reference/records", reference_expected(), {}); }

Setup corpus_setup() { return records_setup("corpus/records", corpus_expected(), {"041s", "v102s"}); }

Setup edf_setup() { return records_setup("edf/records", edf_expected(), {"sub"}); }

Setup more_setup() { return records_setup("reference-more/records", more_expected(), {}); }

Setup flac_setup() { return records_setup("flac/records", flac_expected(), {}); }

Setup scratch_setup(const std::string &name) {
    std::string dir = scratch_dir(name);
    return setup_in(dir, dir, ".");
}

namespace {

// Runs in the child: every call with its stderr captured, each result
// written out as soon as it is known so that a crash keeps the ones before.
[[noreturn]] void run_child(const json &calls, const Setup &setup, const std::string &out_path) {
    // Each failing step has its own exit status, which replay() reports as "exit status N".
    // Entering the folder first makes relative stdin and stdout names resolve there.
    if (chdir(setup.working_dir.c_str()) != 0) _exit(3);
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    unsetenv("WFDBGVMODE");
    unsetenv("WFDBANNSORT");
    unsetenv("WFDBCAL");
    // The setup's own values come last, so they override the defaults above, and a name both unset
    // and set ends up set.
    for (const auto &name : setup.unset_env) unsetenv(name.c_str());
    for (const auto &[name, value] : setup.env) setenv(name.c_str(), value.c_str(), 1);
    if (!setup.stdin_file.empty()) {
        int in = open(setup.stdin_file.c_str(), O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0) _exit(7);
        close(in);
    }
    if (!setup.stdout_file.empty()) {
        int out = open(setup.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0) _exit(8);
        close(out);
    }

    std::FILE *out = std::fopen(out_path.c_str(), "w");
    std::FILE *captured = std::tmpfile();
    if (out == nullptr || captured == nullptr) _exit(4);
    int saved_stderr = dup(2);
    CallContext context{setup};

    for (const json &call : calls) {
        std::fflush(stderr);
        // Truncating does not move the file offset. Without the seek, a call after one that
        // printed 40 bytes would write at offset 40, behind a gap of zero bytes.
        if (ftruncate(fileno(captured), 0) != 0) _exit(5);
        lseek(fileno(captured), 0, SEEK_SET);
        dup2(fileno(captured), 2);
        json result = make_call(call, context);
        // Must precede the switch back, or text still buffered would go to the real stderr instead
        // of the capture.
        std::fflush(stderr);
        dup2(saved_stderr, 2);

        off_t size = lseek(fileno(captured), 0, SEEK_END);
        std::string printed(static_cast<size_t>(size), '\0');
        if (size > 0 && pread(fileno(captured), printed.data(), printed.size(), 0) != size)
            _exit(6);
        // Hex, because the printed bytes need not be valid UTF-8, which dump() would refuse with
        // an exception.
        if (!printed.empty()) result["stderr_bytes"] = hex_of(printed);
        // dump() without indentation escapes line breaks inside strings, so one result is exactly
        // one line.
        std::fprintf(out, "%s\n", result.dump().c_str());
        std::fflush(out);
    }
    std::fclose(out);
    // Skips exit handlers and static destructors, which in this forked copy would act on objects
    // inherited from the parent.
    _exit(0);
}

}  // namespace

Result replay(const json &calls, const Setup &setup) {
    Result result;
    char path[] = "/tmp/tavo-replay-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);

    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) run_child(calls, setup, path);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        result.crash = strsignal(WTERMSIG(status));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.crash = "exit status " + std::to_string(WEXITSTATUS(status));
    }
    std::istringstream lines(read_file(path));
    std::string line;
    // If the third call crashes, two lines are found here and `calls` has two entries.
    while (std::getline(lines, line))
        if (!line.empty()) result.calls.push_back(json::parse(line));
    unlink(path);
    return result;
}

std::string run_in_child(const std::string &dir, const std::function<std::string()> &body,
                         unsigned time_limit_seconds) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The default action of SIGALRM ends the child; the limit covers both the body and the
        // writing of its report.
        if (time_limit_seconds > 0) alarm(time_limit_seconds);
        std::string report = "cannot enter " + dir;
        if (chdir(dir.c_str()) == 0) {
            setenv("WFDB", ".", 1);
            report = body();
        }
        // A pipe may take only part of a long report at once, so writing goes on from `done`.
        for (size_t done = 0; done < report.size();) {
            ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    // While the parent held this end open, the read loop below would never see the end of the
    // data.
    close(fds[1]);
    // Reading comes before waiting: a report larger than the pipe's buffer would otherwise block
    // the child in write while the parent waited for it.
    std::string report;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Other signals fall through to the second branch, since WIFEXITED is false for them too. Text
    // received before the end is kept ahead of the note.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        report += " (the child was still running after " + std::to_string(time_limit_seconds) + " s)";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += " (the child did not exit normally)";
    return report;
}

namespace {

// Messages that name a file found through "." name it by its URL when the
// records are served.
json as_served(json calls, const Setup &setup) {
    if (setup.served_from.empty()) return calls;
    for (json &call : calls) {
        if (!call.contains("stderr") || !call["stderr"].is_string()) continue;
        std::string text = call["stderr"].get<std::string>();
        // Only the dot is replaced: with U as the URL, './a.dat' becomes 'U/a.dat'. The search can
        // resume at the same quote because the URL now follows it.
        for (size_t p = text.find("'./"); p != std::string::npos; p = text.find("'./", p))
            text.replace(p + 1, 1, setup.served_from);
        call["stderr"] = text;
    }
    return calls;
}

}  // namespace

std::vector<std::string> check_experiment(const json &experiment, const Setup &setup) {
    // The child gets the calls as recorded; only the expected stderr texts are adapted, on a copy.
    Result actual = replay(experiment["calls"], setup);
    return compare(as_served(experiment["calls"], setup), actual, setup.data_dir);
}

}  // namespace replay

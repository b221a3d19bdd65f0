#include "scratch.h"

#include "reading.h"

#include "library_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace tavo_fuzz {
namespace fs = std::filesystem;
namespace {

// For the exit handler, which may run after static strings are destroyed.
char scratch_at_exit[4096];

std::string make_scratch() {
    const char *tmp = std::getenv("TMPDIR");
    fs::path dir = fs::path(tmp && *tmp ? tmp : "/tmp") /
                   ("tavo-fuzz-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string path = fs::absolute(dir).string();
    if (chdir(path.c_str()) != 0) fail("cannot enter the scratch folder %s\n", path.c_str());
    // Removed again when the process ends normally, unless kept for a look
    // at what the last input left (TAVO_FUZZ_KEEP=1).
    if (std::getenv("TAVO_FUZZ_KEEP") != nullptr) {
        std::fprintf(stderr, "scratch folder: %s\n", path.c_str());
        return path;
    }
    std::snprintf(scratch_at_exit, sizeof scratch_at_exit, "%s", path.c_str());
    std::atexit([] {
        std::error_code ec;
        if (chdir("/") == 0) fs::remove_all(scratch_at_exit, ec);
    });
    return path;
}

}  // namespace

const std::string &scratch_dir() {
    static const std::string *dir = new std::string(make_scratch());
    return *dir;
}

void start_clean() {
    const std::string &dir = scratch_dir();
    wfdb::restore_fresh_library();
    reset_read_budget();
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    wfdbquiet();
    std::string path = dir;
    setwfdb(c_str(path));
}

void write_file(const std::string &name, const std::string &bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void free_siginfo(std::vector<WFDB_Siginfo> &si, int count) {
    for (int i = 0; i < count && i < static_cast<int>(si.size()); i++) {
        std::free(si[i].fname);
        std::free(si[i].desc);
        std::free(si[i].units);
        si[i].fname = si[i].desc = si[i].units = nullptr;
    }
}

void fail(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
    std::abort();
}

}  // namespace tavo_fuzz

// libFuzzer and the replay runner call this first. The harness works in
// its scratch folder, entered at the first input, so the paths on its
// command line (corpus folders, inputs, -artifact_prefix and the like) are
// made absolute now. The program's own name must stay as it is; processes
// that start it again (-merge, -fork) run no input themselves, so they
// never leave the folder they were started in.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static std::vector<std::string> *kept = new std::vector<std::string>;
    static std::vector<char *> *args = new std::vector<char *>;
    for (int i = 0; i < *argc; i++) {
        std::string a = (*argv)[i];
        size_t eq = a.find('=');
        if (i > 0 && !a.empty() && a[0] != '-') {
            a = tavo_fuzz::fs::absolute(a).string();
        } else if (a[0] == '-' && eq != std::string::npos && eq + 1 < a.size() &&
                   (a.rfind("-artifact_prefix=", 0) == 0 || a.rfind("-exact_artifact_path=", 0) == 0 ||
                    a.rfind("-dict=", 0) == 0)) {
            a = a.substr(0, eq + 1) + tavo_fuzz::fs::absolute(a.substr(eq + 1)).string();
        }
        kept->push_back(a);
    }
    for (std::string &a : *kept) args->push_back(a.data());
    args->push_back(nullptr);
    *argv = args->data();
    return 0;
}

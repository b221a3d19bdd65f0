// Runs a harness over saved inputs without libFuzzer: every file named on
// the command line, and every file under every folder named, in a sorted
// order. Used by the ordinary builds, so the seeds and the regression
// inputs are replayed by the tests under any compiler and sanitizer.
//
// An input fails the run when the harness crashes or aborts on it (the
// sanitizers report it), when it takes longer than the time limit (a hang)
// or when the process's peak memory grows beyond the memory limit.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

// What libFuzzer allows by default: 2 GB of memory; time per input is
// generous, since sanitized builds run several times slower.
constexpr long kMemoryLimitMb = 2048;
constexpr unsigned kTimeLimitSeconds = 30;

char current_input[4096] = "";

void on_alarm(int) {
    const char head[] = "replay: input takes too long (a hang?): ";
    ssize_t ignored = write(2, head, sizeof head - 1);
    ignored = write(2, current_input, strlen(current_input));
    ignored = write(2, "\n", 1);
    (void)ignored;
    _exit(1);
}

void collect(const fs::path &p, std::vector<fs::path> &files) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        for (const auto &e : fs::recursive_directory_iterator(p, ec))
            if (e.is_regular_file(ec)) files.push_back(fs::absolute(e.path()));
    } else if (fs::exists(p, ec)) {
        files.push_back(fs::absolute(p));
    } else {
        std::fprintf(stderr, "replay: no such input: %s\n", p.c_str());
        std::exit(1);
    }
}

long peak_memory_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char **argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> files;
    // Paths are made absolute before the harness first runs, since it
    // works in a scratch folder of its own.
    for (int i = 1; i < argc; i++) collect(argv[i], files);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    std::signal(SIGALRM, on_alarm);

    for (const fs::path &f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::snprintf(current_input, sizeof current_input, "%s", f.c_str());
        alarm(kTimeLimitSeconds);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        alarm(0);
        if (peak_memory_mb() > kMemoryLimitMb) {
            std::fprintf(stderr, "replay: input used more than %ld MB of memory: %s\n", kMemoryLimitMb,
                         f.c_str());
            return 1;
        }
    }
    std::printf("replay: %zu inputs, no findings\n", files.size());
    return 0;
}

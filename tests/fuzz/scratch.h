// What every harness does before each input: a clean library and an empty
// scratch folder of its own, which is the working directory and the whole
// database path, so nothing is read or written anywhere else.
#pragma once

#include <string>
#include <vector>

#include <wfdb/wfdb.h>

namespace tavo_fuzz {

// Empties this process's scratch folder (creating it and moving into it on
// the first call) and returns the library to the state of a fresh process
// (the library's own restore_fresh_library), then silences its messages
// and makes the scratch folder the database path.
void start_clean();

// For the length of one input: start_clean, and wfdbquit at the end, so
// that nothing of the library (no open file, no decoding thread) lives on
// while libFuzzer looks for leaks between inputs.
class CleanLibrary {
public:
    CleanLibrary() { start_clean(); }
    ~CleanLibrary() { wfdbquit(); }
    CleanLibrary(const CleanLibrary &) = delete;
    CleanLibrary &operator=(const CleanLibrary &) = delete;
};

// The scratch folder's absolute path.
const std::string &scratch_dir();

// Writes `bytes` to `name` in the scratch folder.
void write_file(const std::string &name, const std::string &bytes);

// Reads a file of the scratch folder ("" when it cannot be read).
std::string read_file(const std::string &name);

// Frees the strings that isigopen hands to its caller.
void free_siginfo(std::vector<WFDB_Siginfo> &si, int count);

// A mutable C string for the library's char * parameters.
inline char *c_str(std::string &s) { return s.data(); }

// A check of the library's results: prints what went wrong and aborts,
// which libFuzzer and the replay runner report as a finding.
[[noreturn]] void fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tavo_fuzz

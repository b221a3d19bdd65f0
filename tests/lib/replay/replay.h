// Replaying recorded library calls.
//
// The reference data lists experiments: sequences of library calls, each
// made in a fresh process, with what every call returned, filled in and
// printed. replay() makes the same calls on our library in a child process
// (so every experiment starts from the library's initial state, and a crash
// is seen as a crash) and gives back the calls in the same layout, ready to
// be compared with compare().
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace replay {

using json = nlohmann::json;

struct Setup {
    std::string working_dir;                   // the child's current directory
    std::string data_dir;                      // where "rows" files are found
    std::map<std::string, std::string> env;    // set in the child (WFDB, ...)
    std::vector<std::string> unset_env;        // removed in the child
    std::string served_from;                   // over HTTP: the URL that stands for "."
    std::string stdin_file;                    // the child's standard input, if not inherited
    std::string stdout_file;                   // where the child's standard output goes, if not inherited
};

struct Result {
    json calls = json::array();  // what each call did, in the expected layout
    std::string crash;           // the signal that ended the child, if any
};

// Makes the calls of one experiment. Calls marked "crash" in the reference
// are made too: our library must survive them.
Result replay(const json &calls, const Setup &setup);

// Differences between the expected calls and the replayed ones, one line
// each; empty when they agree. Descriptive members are ignored; calls that
// crashed the reference library are not compared (only survived).
std::vector<std::string> compare(const json &expected, const Result &actual,
                                 const std::string &data_dir);

// Convenience for tests: replays an experiment object and returns the
// differences (including a crash of our library).
std::vector<std::string> check_experiment(const json &experiment, const Setup &setup);

// Loads a JSON file.
json load(const std::string &path);

// The experiment with this name in a file of experiments, or null.
json *find_experiment(json &doc, const std::string &name);

// Strings of the reference data: every byte is shown as the character with
// the same code, so a JSON string decodes to the bytes U+0000..U+00FF.
std::string bytes_of(const json &text);
std::string bytes_of_hex(const std::string &hex);
std::string hex_of(const std::string &bytes);

// The reference data directories (../shared).
std::string shared_dir();
std::string reference_records();
std::string reference_expected();
std::string reference_writes();
std::string corpus_records();
std::string corpus_expected();
std::string flac_records();
std::string flac_expected();
std::string flac_writes();
std::string edf_records();
std::string edf_expected();
std::string more_records();
std::string more_expected();
std::string more_writes();

// The conditions the reference data were recorded in: the reference
// records with WFDB ".", the corpus records with their sub-folders on the
// path, the EDF/BDF files with their sub-folder on the path, or a fresh
// scratch folder (named below the build tree's scratch
// directory) that is also where rows files are looked for.
Setup reference_setup();
Setup corpus_setup();
Setup flac_setup();
Setup edf_setup();
Setup more_setup();
Setup scratch_setup(const std::string &name);

// A plain isigopen (no '+') while no output signal is open starts the
// record parameters afresh from its header, as the first open of a process
// does, so it prints none of the reference's "differs" warnings: they are
// removed from the expected calls of such opens.
void drop_differs_warnings(json &calls);

// A fresh, empty scratch directory under the build tree.
std::string scratch_dir(const std::string &name);

// Runs `body` in a fresh child process whose working directory is `dir`
// and whose WFDB is ".", so that the library starts from its initial
// state. Returns what `body` returned, with a note when the child did not
// exit normally. With a time limit, a child still running after that many
// seconds is stopped, and that is noted too.
std::string run_in_child(const std::string &dir, const std::function<std::string()> &body,
                         unsigned time_limit_seconds = 0);

// The contents of a file, or "" when it cannot be read.
std::string read_file(const std::string &path);

// The rows of a text of numbers, one row a line (the rows files written
// by replays and by the tests' readbacks).
template <typename Value = long>
std::vector<std::vector<Value>> rows_of(const std::string &text) {
    std::vector<std::vector<Value>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<Value> row;
        Value v;
        while (fields >> v) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace replay

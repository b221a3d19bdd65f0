#include "path.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include <wfdb/wfdb.h>

#include "messages.h"
#include "netfiles/netfiles.h"
#include "params.h"

#ifndef WFDB_DBDIR
#define WFDB_DBDIR "/usr/local/database"
#endif
// With WFDB unset, names not found locally are looked for on PhysioNet.
#define WFDB_DEFAULT_PATH ". " WFDB_DBDIR " http://physionet.org/physiobank/database"

namespace wfdb {
namespace {

constexpr int kMaxPathNesting = 10;
// Remote folders that lookups add to the search list (beside the path's
// own components): the most recent are kept, so that a missing name never
// costs more than this many extra requests.
constexpr size_t kMaxAddedRemoteFolders = 16;

struct PathState {
    bool initialised = false;        // the path string has been set
    bool has_initial = false;        // the first getwfdb() chose it
    std::string initial;             // the path as the first getwfdb() found it
    std::string current;             // what getwfdb() returns
    std::vector<std::string> search; // components, reordered by lookups
    std::vector<std::string> components;     // of the path string, as split
    std::vector<std::string> added_remote;   // remote folders lookups added, oldest first
    std::string last_candidate;      // the last file name any lookup built
};

PathState &state() {
    static PathState *s = new PathState;
    return *s;
}

std::string read_path_file(const char *name) {
    std::string text = read_local_file(name);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A path of the form @file stands for that file's contents, which may
// themselves be @file, up to kMaxPathNesting levels.
std::string expand_indirect(std::string path) {
    int depth = 0;
    while (!path.empty() && path[0] == '@') {
        if (++depth > kMaxPathNesting) {
            report("getwfdb: files nested too deeply\n");
            return "";
        }
        path = read_path_file(path.c_str() + 1);
    }
    return path;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Components are separated by whitespace, ';' or ':'; a ':' followed by
// "//" belongs to a URL, and so does every ':' of its authority (a port,
// an IPv6 address, user:password@), up to the first '/' after the "//".
// A component that starts at a ':' or ';' is empty, and an empty component
// means "the name as given".
std::vector<std::string> split_path(const std::string &path) {
    std::vector<std::string> parts;
    size_t p = 0, n = path.size();
    while (p < n) {
        while (p < n && is_blank(path[p])) p++;
        if (p >= n) break;
        size_t start = p;
        bool in_authority = false;
        while (p < n && !is_blank(path[p]) && path[p] != ';') {
            if (path[p] == '/') in_authority = false;
            if (path[p] == ':' && !in_authority) {
                if (path.compare(p + 1, 2, "//") == 0) {
                    p += 3;
                    in_authority = true;
                    continue;
                }
                break;
            }
            p++;
        }
        parts.push_back(path.substr(start, p - start));
        if (p < n) p++;
    }
    return parts;
}

void set_path(const std::string &path) {
    PathState &s = state();
    s.current = path;
    s.search = split_path(path);
    s.components = s.search;
    s.added_remote.clear();
}

void erase_folder(std::vector<std::string> &list, const std::string &dir) {
    auto it = std::find(list.begin(), list.end(), dir);
    if (it != list.end()) list.erase(it);
}

// A remote folder that is not a component of the path is remembered as
// added; beyond the bound the oldest leaves the search list.
void note_added_folder(const std::string &dir) {
    PathState &s = state();
    if (dir.find("://") == std::string::npos) return;
    if (std::find(s.components.begin(), s.components.end(), dir) != s.components.end()) return;
    erase_folder(s.added_remote, dir);
    s.added_remote.push_back(dir);
    if (s.added_remote.size() > kMaxAddedRemoteFolders) {
        erase_folder(s.search, s.added_remote.front());
        s.added_remote.erase(s.added_remote.begin());
    }
}

void ensure_initialised() {
    PathState &s = state();
    if (s.initialised) return;
    s.initialised = true;
    const char *env = std::getenv("WFDB");
    std::string path = env ? env : WFDB_DEFAULT_PATH;
    path = expand_indirect(path);
    s.initial = path;
    s.has_initial = true;
    set_path(path);
}

// Expands %r (the current record), %Nr (its first N characters, N a digit
// from 1 to 9) and %x (x) in a path component; so a percent-escape of a URL
// loses its '%' ("%20" gives "20").
std::string expand_component(const std::string &component) {
    std::string out;
    const std::string &rec = params().currec;
    for (size_t i = 0; i < component.size(); i++) {
        char c = component[i];
        if (c != '%' || i + 1 >= component.size()) {
            out += c;
            continue;
        }
        char next = component[++i];
        if (next == 'r') {
            out += rec;
        } else if (next >= '1' && next <= '9' && i + 1 < component.size() && component[i + 1] == 'r') {
            out += rec.substr(0, static_cast<size_t>(next - '0'));
            i++;
        } else {
            out += next;
        }
    }
    return out;
}

// The directory of a file just found goes to the front of the search list
// (after a leading "."), so that a record's other files are found beside it.
void move_to_front(const std::string &found) {
    size_t slash = found.find_last_of('/');
    if (slash == std::string::npos) return;
    std::string dir = found.substr(0, slash);
    std::vector<std::string> &list = state().search;
    for (size_t i = 0; i < list.size(); i++) {
        if (list[i] == dir) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    }
    size_t at = (!list.empty() && list[0] == "." && dir != ".") ? 1 : 0;
    list.insert(list.begin() + static_cast<long>(at), dir);
    note_added_folder(dir);
}

// How a (type, record) pair names a file: record.type, or the one given
// when the other is missing. An empty (not missing) record keeps its dot.
bool file_name(const char *type, const char *record, std::string &base,
               const char *&suffix) {
    if (record == nullptr || *record == '\0') {
        if (type == nullptr || *type == '\0') return false;
        base = type;
        suffix = record;
    } else {
        base = record;
        suffix = (type != nullptr && *type != '\0') ? type : nullptr;
    }
    // "abc/123/" stands for "abc/123/123".
    if (base.size() > 1 && base.back() == '/') {
        std::string trimmed = base.substr(0, base.size() - 1);
        size_t slash = trimmed.find_last_of('/');
        base += slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    }
    return true;
}

std::string join(const std::string &base, const char *suffix, size_t suffix_len) {
    if (suffix == nullptr) return base;
    return base + "." + std::string(suffix, suffix_len);
}

bool make_parent_directories(const std::string &name) {
    for (size_t i = 1; i < name.size(); i++) {
        if (name[i] != '/') continue;
        std::string dir = name.substr(0, i);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Opens one candidate name: a URL through the network layer, anything
// else as a local file.
std::FILE *open_candidate(const std::string &name) {
    if (net::available() && net::is_url(name)) return net::open(name);
    return std::fopen(name.c_str(), "rb");
}

// Tries `stem` with the full type, then with the type cut to three
// characters ("header" finds .hea); moves the directory of a file found to
// the front of the search list.
std::FILE *try_candidates(const std::string &stem, const std::string &base, const char *suffix,
                          size_t suffix_len, std::string *found) {
    PathState &s = state();
    size_t tries = (suffix && suffix_len > 3) ? 2 : 1;
    for (size_t k = 0; k < tries; k++) {
        s.last_candidate = stem + join(base, suffix, k == 0 ? suffix_len : 3);
        if (std::FILE *f = open_candidate(s.last_candidate)) {
            move_to_front(s.last_candidate);
            if (found) *found = s.last_candidate;
            return f;
        }
    }
    return nullptr;
}

}  // namespace

// Path and password files are a few lines; reading stops at 1 MiB so that a
// device or a huge file given as @file cannot make the read endless.
std::string read_local_file(const char *name) {
    constexpr size_t kMaxSmallFile = size_t(1) << 20;
    std::string text;
    if (std::FILE *f = std::fopen(name, "rb")) {
        char buf[4096];
        size_t n;
        while (text.size() < kMaxSmallFile && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

long file_length(std::FILE *file) {
    long remote = net::length_of(file);
    if (remote >= 0) return remote;
    struct stat st;
    int fd = fileno(file);
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return static_cast<long>(st.st_size);
    return -1;
}

size_t read_block(std::FILE *file, size_t wanted) {
    long page = net::page_of(file);
    return page > 0 ? std::min(wanted, static_cast<size_t>(page)) : wanted;
}

void expect_read(std::FILE *file, long from, long to) { net::expect_read(file, from, to); }

std::FILE *open_input_file(const char *type, const char *record, std::string *found) {
    ensure_initialised();
    std::string base;
    const char *suffix = nullptr;
    if (!file_name(type, record, base, suffix)) return nullptr;
    if (base == "-") {
        if (found) *found = "-";
        return stdin;
    }
    size_t suffix_len = suffix ? std::strlen(suffix) : 0;
    std::string name = join(base, suffix, suffix_len);
    if (name.find("..") != std::string::npos) return nullptr;

    // A URL record name is opened as it is, never along the path.
    if (net::is_url(base)) return try_candidates("", base, suffix, suffix_len, found);

    // The list may be reordered by a success, so iterate over a copy.
    std::vector<std::string> components = state().search;
    for (const std::string &component : components) {
        std::string prefix = expand_component(component);
        // A URL component ending in '/' takes the name as it is.
        bool remote = prefix.find("://") != std::string::npos;
        if (!prefix.empty() && !(remote && prefix.back() == '/')) prefix += '/';
        if (std::FILE *f = try_candidates(prefix, base, suffix, suffix_len, found)) return f;
    }
    return nullptr;
}

std::FILE *create_output_file(const char *type, const char *record, std::string *name) {
    std::string base;
    const char *suffix = nullptr;
    if (!file_name(type, record, base, suffix)) return nullptr;
    if (base == "-") {
        if (name) *name = "-";
        return stdout;
    }
    std::string file = join(base, suffix, suffix ? std::strlen(suffix) : 0);
    // Remote names are never written, nor are directories made for them.
    if (file.find("..") != std::string::npos || file.find("://") != std::string::npos) return nullptr;
    if (!make_parent_directories(file)) return nullptr;
    if (name) *name = file;
    return std::fopen(file.c_str(), "wb");
}

bool close_file(std::FILE *file) {
    if (file == nullptr) return true;
    if (file == stdin || file == stdout || file == stderr) return std::fflush(file) == 0;
    return std::fclose(file) == 0;
}

void strip_hea(char *record) {
    if (record == nullptr) return;
    size_t n = std::strlen(record);
    if (n >= 4 && std::strcmp(record + n - 4, ".hea") == 0) record[n - 4] = '\0';
}

void restore_path_on_quit() {
    PathState &s = state();
    if (s.has_initial) s.current = s.initial;
}

void restore_unset_path() { state() = PathState(); }

void forget_added_folders() {
    PathState &s = state();
    for (const std::string &dir : s.added_remote) erase_folder(s.search, dir);
    s.added_remote.clear();
}

}  // namespace wfdb

extern "C" {

char *getwfdb(void) {
    wfdb::ensure_initialised();
    return const_cast<char *>(wfdb::state().current.c_str());
}

void setwfdb(char *path) {
    wfdb::PathState &s = wfdb::state();
    std::string value;
    if (path != nullptr) {
        value = path;
    } else {
        const char *env = std::getenv("WFDB");
        value = env ? env : WFDB_DEFAULT_PATH;
    }
    value = wfdb::expand_indirect(value);
    wfdb::set_path(value);
    setenv("WFDB", value.c_str(), 1);
    // A path set before any getwfdb() is what later calls see, not the
    // environment; there is then no first value to go back to.
    s.initialised = true;
}

void resetwfdb(void) { wfdb::restore_path_on_quit(); }

char *wfdbfile(char *type, char *record) {
    wfdb::PathState &s = wfdb::state();
    if (type == nullptr && record == nullptr)
        return const_cast<char *>(s.last_candidate.c_str());
    // Standard input is never a file to be found (nor consumed) here.
    if (record != nullptr && std::strcmp(record, "-") == 0) return nullptr;
    wfdb::strip_hea(record);
    std::string found;
    std::FILE *f = wfdb::open_input_file(type, record, &found);
    if (f == nullptr || f == stdin) return nullptr;
    std::fclose(f);
    return const_cast<char *>(s.last_candidate.c_str());
}

}

extern "C" const char *wfdbdefwfdb(void) { return WFDB_DEFAULT_PATH; }

// Time and date strings and the database path. The input's leading bytes
// are lines of text: a base time for setbasetime, strings for strtim and
// strdat, a database path for setwfdb and a record name to look up along
// it; its trailing bytes choose the frequencies, base counter and the
// times and dates to format. Records x (in the scratch folder) and y (in
// its subfolder db) and a path file p.txt are there to be found.
#include <cstdint>
#include <string>

#include <sys/stat.h>

#include "fuzz_input.h"
#include "scratch.h"

namespace {

using namespace tavo_fuzz;

constexpr size_t kMaxLine = 256;

// The path stays on this machine and on ordinary files: no URLs, and no
// device files (an indirect path of @/dev/zero would read for ever).
std::string local_path(std::string path) {
    for (std::string cut : {"://", "/dev", "/proc", "/sys"}) {
        for (size_t p = path.find(cut); p != std::string::npos; p = path.find(cut, p))
            path.replace(p, cut.size(), "/x");
    }
    return path;
}

double frequency(FuzzInput &in) {
    switch (in.byte() % 6) {
    case 0: return 0;
    case 1: return 360;
    case 2: return static_cast<double>(in.range(1, 100000)) / 7.0;
    case 3: return -static_cast<double>(in.range(0, 1000));
    case 4: return 1e12;
    default: return static_cast<double>(in.range(1, 2000));
    }
}

void write_fixed_files() {
    write_file("x.hea", "x 1 250 1000 10:20:30 15/06/2021\n~ 0\n");
    write_file("p.txt", "db . %r\n");
    mkdir("db", 0755);
    write_file("db/y.hea", "y 0 100 10\n");
}

void times_and_dates(FuzzInput &in) {
    std::string base = in.text(kMaxLine);
    std::string time = in.text(kMaxLine);
    std::string date = in.text(kMaxLine);
    setsampfreq(frequency(in));
    setcfreq(frequency(in));
    setbasecount(static_cast<double>(in.range(-100000, 100000)) / 4.0);
    // An empty base time reads the clock; the fuzz input is kept to text.
    if (!base.empty()) setbasetime(c_str(base));
    if (in.flag()) setifreq(frequency(in));
    strtim(c_str(time));
    strdat(c_str(date));
    for (int i = 0; i < 4; i++) {
        long t = in.wide_number();
        timstr(t);
        mstimstr(t);
        datstr(in.wide_number());
    }
    sampfreq(nullptr);
    getcfreq();
    getbasecount();
    wfdberror();
    wfdbversion();
}

void database_path(FuzzInput &in) {
    std::string path = local_path(in.text(kMaxLine));
    std::string record = in.text(kMaxLine);
    std::string type = in.flag() ? "hea" : in.text(8);
    setwfdb(c_str(path));
    getwfdb();
    wfdbfile(c_str(type), c_str(record));
    wfdbfile(nullptr, nullptr);
    if (in.flag()) {
        // The record found along the path, read as a record.
        record = in.flag() ? "x" : "y";
        sampfreq(c_str(record));
        getinfo(c_str(record));
    }
    resetwfdb();
    getwfdb();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CleanLibrary library;
    write_fixed_files();
    FuzzInput in(data, size);
    times_and_dates(in);
    database_path(in);
    return 0;
}

// Header files: the input is the header of record "f", single or
// multi-segment. Beside it lie small fixed files its lines may name: the
// signal file a.dat and a two-signal segment sb (sb.hea, sb.dat). The
// record is then used as a program uses one, in low and high resolution:
// every signal opened, a few thousand vectors and frames read, the end
// time asked for, seeks to the frames the header mentions, info read.
#include <climits>
#include <cstdint>
#include <string>

#include "reading.h"
#include "scratch.h"

namespace {

using namespace tavo_fuzz;

void write_fixed_files() {
    write_file("a.dat", std::string(3000, '\x55'));
    write_file("sb.hea",
               "sb 2 360 200 10:00:00 01/02/2003\n"
               "sb.dat 16 400(10)/mV 16 0 5 0 0 II\n"
               "sb.dat 16 100 16 0 -7 0 0 I\n");
    std::string samples;
    for (int i = 0; i < 780; i++) samples += static_cast<char>(i * 7);
    write_file("sb.dat", samples);
    write_file("f.info", "#an info string of f\n# and another\n");
}

// The other forms of isigopen: descriptions only (a negative count),
// signals added to those open ("+"), and no record at all.
void other_opens() {
    std::vector<WFDB_Siginfo> described(8), added(8);
    std::string record = "f";
    isigopen(c_str(record), described.data(), -8);
    OpenRecord segment("sb");
    std::string plus = "+f";
    int n = isigopen(c_str(plus), added.data(), 8);
    free_siginfo(added, n);
    read_vectors(10);
    isigopen(nullptr, nullptr, 0);
}

void use_record(int mode) {
    setgvmode(mode);
    OpenRecord rec("f");
    std::string end = "e";
    WFDB_Time last = strtim(c_str(end));
    sampfreq(nullptr);
    getspf();
    getifreq();
    if (rec.signals() == 0) return;
    query_signals(rec);
    read_vectors(3000);
    read_vectors(3000, true);
    // The frames a header can name: its start, middle and end, past the
    // end, and the last one a frame counter can hold.
    long before = last > LONG_MIN ? last - 1 : last;
    long after = last < LONG_MAX ? last + 1 : last;
    for (long t : {0L, 1L, last / 2, before, last, after, LONG_MAX - 1, LONG_MAX}) seek_and_read(t);
    for (long t : {0L, before, LONG_MAX - 1}) isgsettime(0, t);
    read_vectors(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CleanLibrary library;
    write_fixed_files();
    write_file("f.hea", std::string(reinterpret_cast<const char *>(data), size));
    use_record(WFDB_LOWRES);
    use_record(WFDB_HIGHRES);
    other_opens();
    std::string record = "f";
    getinfo(c_str(record));
    while (getinfo(nullptr) != nullptr) {}
    sampfreq(c_str(record));
    return 0;
}

// EDF and BDF files: the input's leading bytes are the file x.edf (or
// x.bdf); its last bytes choose the name, the resolution mode and a
// sequence of reads and seeks. The file is then used as a program uses a
// record: opened, described, read in both resolution modes, sought to its
// start, middle, end and beyond, and its frequency and end time asked for.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reading.h"
#include "scratch.h"

namespace {

using namespace tavo_fuzz;

void read_file_as_record(FuzzInput &plan, const std::string &name) {
    OpenRecord rec(name);
    std::string end = "e";
    WFDB_Time last = strtim(c_str(end));
    sampfreq(nullptr);
    getspf();
    if (rec.signals() == 0) return;
    query_signals(rec);
    for (int op = 0; op < 16 && !plan.empty(); op++) {
        switch (plan.byte() % 6) {
        case 0: read_vectors(static_cast<int>(plan.range(1, 3000))); break;
        case 1: read_vectors(static_cast<int>(plan.range(1, 600)), true); break;
        case 2: seek_and_read(plan.wide_number()); break;
        case 3: setgvmode(plan.flag() ? WFDB_HIGHRES : WFDB_LOWRES); break;
        case 4: setifreq(static_cast<double>(plan.range(0, 2000))); break;
        default: {
            std::string record = name;
            sampfreq(c_str(record));
            break;
        }
        }
    }
    long before = last > LONG_MIN ? last - 1 : last;
    long after = last < LONG_MAX ? last + 1 : last;
    for (long t : {0L, 1L, last / 2, before, last, after, LONG_MAX}) seek_and_read(t);
    read_vectors(3000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    start_clean();
    FuzzInput in(data, size);
    const std::string name = in.flag() ? "x.bdf" : "x.edf";
    setgvmode(in.flag() ? WFDB_HIGHRES : WFDB_LOWRES);
    std::vector<uint8_t> choices;
    for (int i = 0; i < 24 && !in.empty(); i++) choices.push_back(static_cast<uint8_t>(in.byte()));
    write_file(name, in.rest());
    FuzzInput plan(choices.data(), choices.size());
    read_file_as_record(plan, name);
    return 0;
}

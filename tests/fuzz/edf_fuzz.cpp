// EDF, EDF+ and BDF files: the input is the file, opened by its name
// (x.edf or x.bdf, chosen by the input's last byte); its other trailing
// bytes are a plan of reads and seeks, as for the signal files of headers.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reading.h"
#include "scratch.h"

using namespace tavo_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CleanLibrary library;
    FuzzInput in(data, size);
    std::string record = in.flag() ? "x.bdf" : "x.edf";
    std::vector<uint8_t> plan = take_plan(in);
    write_file(record, in.rest());
    OpenRecord rec(record);
    FuzzInput steps(plan.data(), plan.size());
    if (rec.signals() > 0) follow_read_plan(steps, rec);
    sampfreq(c_str(record));
    getinfo(c_str(record));
    return 0;
}

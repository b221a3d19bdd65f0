// FLAC signal files (formats 508, 516, 524): the input's leading bytes are
// the signal file, its trailing bytes choose the header (samples per
// frame, stated length, initial values and checksums; mostly the format
// and signal count that open the stream, sometimes any, so that the header
// may disagree with it) and a sequence of reads and seeks. The seeds are
// the FLAC records of the shared data, whose leading bytes are whole
// streams.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reading.h"
#include "scratch.h"

namespace {

using namespace tavo_fuzz;

const int kFormats[] = {508, 516, 524};

struct Fields {
    int spf;
    bool uneven;  // signal 1 with another spf: must be refused
    long length;
    std::vector<long> initval, cksum;
};

Fields fields(FuzzInput &in) {
    Fields f;
    f.spf = static_cast<int>(in.range(1, 4));
    f.uneven = in.byte() % 8 == 0;
    long length = in.byte() % 4 == 0 ? in.wide_number() : static_cast<long>(in.range(0, 130000));
    f.length = length < 0 ? -length : length;
    for (int s = 0; s < 3; s++) {
        f.initval.push_back(static_cast<long>(in.range(-128, 127)));
        f.cksum.push_back(static_cast<long>(in.range(-32768, 32767)));
    }
    return f;
}

std::string header(const Fields &f, int fmt, int nsig) {
    std::string h = "f " + std::to_string(nsig) + " 250 " + std::to_string(f.length) + "\n";
    for (int s = 0; s < nsig; s++) {
        int spf = f.uneven && s == 1 ? f.spf + 1 : f.spf;
        h += "d0.dat " + std::to_string(fmt) + (spf > 1 ? "x" + std::to_string(spf) : "") + " 200 " +
             std::to_string(fmt - 500) + " 0 " + std::to_string(f.initval[s]) + " " + std::to_string(f.cksum[s]) +
             " 0 s\n";
    }
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CleanLibrary library;
    FuzzInput in(data, size);
    setgvmode(in.flag() ? WFDB_HIGHRES : WFDB_LOWRES);
    bool matching = in.byte() % 4 != 0;
    int fmt = kFormats[in.byte() % 3];
    int nsig = static_cast<int>(in.range(1, 3));
    Fields f = fields(in);
    std::vector<uint8_t> plan = take_plan(in, 32);
    write_file("d0.dat", in.rest());

    // The header that opens the stream, when there is one and it is wanted.
    write_file("f.hea", header(f, fmt, nsig));
    for (int k = 0; matching && k < 9; k++) {
        std::vector<WFDB_Siginfo> probe(3);
        int opened = isigopen(const_cast<char *>("f"), probe.data(), 3);
        free_siginfo(probe, opened);
        if (opened > 0) break;
        fmt = kFormats[k / 3];
        nsig = k % 3 + 1;
        write_file("f.hea", header(f, fmt, nsig));
    }

    FuzzInput steps(plan.data(), plan.size());
    OpenRecord rec("f");
    if (rec.signals() == 0) return 0;
    for (int op = 0; op < 16 && !steps.empty(); op++) {
        switch (steps.byte() % 4) {
        case 0: read_vectors(static_cast<int>(steps.range(1, 5000))); break;
        case 1: read_vectors(static_cast<int>(steps.range(1, 5000)), true); break;
        case 2: seek_and_read(steps.wide_number()); break;
        default: isgsettime(0, steps.wide_number()); break;
        }
    }
    read_vectors(5000);
    return 0;
}

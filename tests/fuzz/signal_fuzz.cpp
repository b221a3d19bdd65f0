// Signal files: the input's leading bytes are the contents of the signal
// files of one of a table of fixed record layouts, in any storage format;
// its trailing bytes choose the layout, the format, the length, skew and
// prolog fields, the resolution mode, and a plan of reads and seeks (to
// positions taken from the input).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reading.h"
#include "scratch.h"

namespace {

using namespace tavo_fuzz;

// A record layout: header files (name, text) with fields filled in from
// the input: {F} and {G} formats, {N} the record length (with {N1} {N2}
// {N3} for segments), {K} a skew, {P} a prolog, {I} an initial value,
// {C} a checksum, {B} a block size. Signal files d0.dat and d1.dat hold
// the input's data.
struct Layout {
    const char *what;
    std::vector<std::pair<const char *, const char *>> headers;
    int data_files;
};

const std::vector<Layout> kLayouts = {
    {"one signal", {{"f", "f 1 360 {N}\nd0.dat {F} 200 12 0 {I} {C} 0 s0\n"}}, 1},
    {"several samples per frame",
     {{"f", "f 3 360 {N}\nd0.dat {F} 200 12 0 {I} {C} 0 a\nd0.dat {F}x2 100(-5)/uV\n"
            "d0.dat {F}x4 50 10 3 {I} {C}\n"}},
     1},
    {"skew",
     {{"f", "f 3 250 {N}\nd0.dat {F}:{K} 200 12 0 {I} {C}\nd0.dat {F}\nd0.dat {F}x2:2\n"}}, 1},
    {"prolog", {{"f", "f 2 360 {N}\nd0.dat {F}+{P} 200 12 0 {I} {C}\nd0.dat {F}+{P}\n"}}, 1},
    {"block size", {{"f", "f 2 360 {N}\nd0.dat {F} 200 12 0 {I} {C} {B}\nd0.dat {F} 200 12 0 0 0 {B}\n"}},
     1},
    {"two groups",
     {{"f", "f 4 360/1000(12) {N} 12:00:00 01/01/2000\nd0.dat {F} 200 12 0 {I} {C}\n"
            "d0.dat {F}:{K}\nd1.dat {G}x2+{P}\nd1.dat {G}:1\n"}},
     2},
    {"null signal beside data", {{"f", "f 2 360 {N}\n~ 0 200 12 0 {I} {C}\nd0.dat {F}x3:{K}\n"}}, 1},
    {"two segments",
     {{"f", "f/2 {N}\ns1 {N1}\ns2 {N2}\n"},
      {"s1", "s1 2 360 {N1}\nd0.dat {F} 200 12 0 {I} {C}\nd0.dat {F}\n"},
      {"s2", "s2 2 360 {N2}\nd1.dat {G}x2\nd1.dat {G}+{P}\n"}},
     2},
    {"layout and null segments",
     {{"f", "f/4 0\nl 0\ns1 {N1}\n~ {N3}\ns2 {N2}\n"},
      {"l", "l 2 360 0\n~ {F}x2 200 12 0 0 0 0 A\n~ {F} 100 12 0 0 0 0 B\n"},
      {"s1", "s1 1 360 {N1}\nd0.dat {F}x2 200 12 0 {I} {C} 0 A\n"},
      {"s2", "s2 2 360 {N2}\nd1.dat {G} 200 12 0 0 0 0 B\nd1.dat {G}x2 200 12 0 0 0 0 A\n"}},
     2},
};

// The formats of the list but the FLAC formats (its last three), which
// have a harness of their own; saved inputs pick formats by their index.
const std::vector<int> kFormats = [] {
    std::vector<int> formats = WFDB_FMT_LIST;
    formats.resize(formats.size() - 3);
    return formats;
}();

void replace_all(std::string &s, const std::string &key, const std::string &value) {
    for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + value.size()))
        s.replace(p, key.size(), value);
}

std::string format_field(FuzzInput &in) {
    return std::to_string(kFormats[in.byte() % kFormats.size()]);
}

// A record length: mostly a few hundred frames, sometimes absent (0),
// sometimes anywhere up to the largest a header can give.
std::string length_field(FuzzInput &in) {
    switch (in.byte() % 4) {
    case 0: return "0";
    case 1: return std::to_string(in.wide_number());
    default: return std::to_string(in.range(1, 1200));
    }
}

// Writes the headers, takes the plan of reads (up to 64 bytes from the
// back), then writes the data files from what is left.
std::vector<uint8_t> write_record(FuzzInput &in) {
    const Layout &layout = kLayouts[in.byte() % kLayouts.size()];
    std::vector<std::pair<std::string, std::string>> fields = {
        {"{F}", format_field(in)},
        {"{G}", format_field(in)},
        {"{N1}", length_field(in)},
        {"{N2}", length_field(in)},
        {"{N3}", length_field(in)},
        {"{N}", length_field(in)},
        {"{K}", std::to_string(in.range(0, 40))},
        {"{P}", std::to_string(in.range(0, 64))},
        {"{I}", std::to_string(in.range(-2048, 2047))},
        {"{C}", std::to_string(in.range(-32768, 32767))},
        {"{B}", std::to_string(in.range(0, 3) * 256)},
    };
    for (const auto &[name, text] : layout.headers) {
        std::string header = text;
        for (const auto &[key, value] : fields) replace_all(header, key, value);
        write_file(std::string(name) + ".hea", header);
    }
    std::vector<uint8_t> plan = take_plan(in);
    if (layout.data_files == 2) {
        size_t first = static_cast<size_t>(in.range(0, static_cast<long long>(in.remaining())));
        write_file("d0.dat", in.bytes(first));
        write_file("d1.dat", in.rest());
    } else {
        write_file("d0.dat", in.rest());
    }
    return plan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CleanLibrary library;
    FuzzInput in(data, size);
    setgvmode(in.flag() ? WFDB_HIGHRES : WFDB_LOWRES);
    std::vector<uint8_t> plan = write_record(in);
    FuzzInput steps(plan.data(), plan.size());
    OpenRecord rec("f");
    if (rec.signals() > 0) follow_read_plan(steps, rec);
    return 0;
}

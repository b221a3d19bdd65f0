// Annotation files: the input's leading bytes are two annotation files of
// record "r" (annotators "a" and "b"), each opened in MIT or AHA format (a
// reader notices the other format itself). Its trailing bytes choose the
// formats, whether a record with several samples per frame is open (the
// time resolution of a file's labels depends on it), and a sequence of
// reads, iannsettime calls, closes, code lookups and reads made twice from
// a saved position (which must give the same annotations both times).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reading.h"
#include "scratch.h"

namespace {

using namespace tavo_fuzz;

// Every read loop ends: an annotation takes at least two bytes of a file.
constexpr int kMaxReads = 1 << 20;

std::string aux_text(const WFDB_Annotation &a) {
    if (a.aux == nullptr) return "";
    return std::string(reinterpret_cast<const char *>(a.aux + 1), a.aux[0]);
}

// Reads up to `calls` annotations of annotator n; looks up the code and
// the aux text of the last one read.
void read_annotations(WFDB_Annotator n, int calls) {
    WFDB_Annotation a{};
    bool got = false;
    for (int i = 0; i < calls && getann(n, &a) == 0; i++) got = true;
    if (!got) return;
    anndesc(a.anntyp);
    ecgstr(a.anntyp);
    std::string mnemonic = aux_text(a);
    strecg(c_str(mnemonic));
}

// What `calls` reads of annotator n give, field by field.
std::string transcript(WFDB_Annotator n, int calls) {
    std::string text;
    WFDB_Annotation a{};
    for (int i = 0; i < calls; i++) {
        int r = getann(n, &a);
        text += std::to_string(r);
        if (r != 0) continue;
        text += " " + std::to_string(a.time) + " " + std::to_string(a.anntyp) + " " + std::to_string(a.subtyp) +
                " " + std::to_string(a.chan) + " " + std::to_string(a.num) + " " + aux_text(a) + "\n";
    }
    return text;
}

// A saved position reads again what it read the first time.
void read_twice(WFDB_Annotator n, int calls) {
#ifdef WFDB_HAVE_ANNOTATOR_POSITIONS
    WFDB_Annpos p;
    if (wfdb_anntell(n, &p) != 0) return;
    std::string first = transcript(n, calls);
    if (wfdb_annseek(n, &p) != 0) std::abort();
    if (transcript(n, calls) != first) std::abort();
#else
    (void)n;
    (void)calls;
#endif
}

void open_signals(FuzzInput &in) {
    unsigned choice = in.byte() % 4;
    if (choice == 0) return;
    write_file("r.hea", "r 1 360 2000\n~ 0x" + std::to_string(choice) + "\n");
    setgvmode(in.flag() ? WFDB_HIGHRES : WFDB_LOWRES);
    OpenRecord rec("r");
    if (in.flag()) setifreq(static_cast<double>(in.range(1, 2000)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CleanLibrary library;
    FuzzInput in(data, size);
    open_signals(in);
    WFDB_Anninfo ai[2];
    std::string names[2] = {"a", "b"};
    for (int i = 0; i < 2; i++) {
        ai[i].name = c_str(names[i]);
        ai[i].stat = in.flag() ? WFDB_AHA_READ : WFDB_READ;
        // Now and then an annotator that is not there, or a bad stat.
        switch (in.byte() % 32) {
        case 0: ai[i].name[0] = 'c'; break;
        case 1: ai[i].stat = static_cast<int>(in.range(-2, 9)); break;
        default: break;
        }
    }
    unsigned count = in.flag() ? 2 : 1;
    std::vector<uint8_t> plan;
    for (int i = 0; i < 48 && !in.empty(); i++) plan.push_back(static_cast<uint8_t>(in.byte()));
    size_t first = static_cast<size_t>(in.range(0, static_cast<long long>(in.remaining())));
    write_file("r.a", in.bytes(count == 2 ? first : in.remaining()));
    write_file("r.b", in.rest());

    std::string record = "r";
    if (annopen(c_str(record), ai, count) < 0) return 0;
    FuzzInput steps(plan.data(), plan.size());
    while (!steps.empty()) {
        switch (steps.byte() % 6) {
        case 0: read_annotations(steps.byte() % 3, static_cast<int>(steps.range(1, 300))); break;
        case 5: read_twice(steps.byte() % 3, static_cast<int>(steps.range(1, 300))); break;
        case 1: iannsettime(steps.wide_number()); break;
        case 2: iannclose(steps.byte() % 3); break;
        case 3: anndesc(static_cast<int>(steps.range(-2, 70))); break;
        default: {
            std::string mnemonic;
            for (unsigned n = steps.byte() % 4; n > 0; n--) mnemonic += static_cast<char>(steps.byte());
            strecg(c_str(mnemonic));
            ecgstr(static_cast<int>(steps.range(-2, 300)));
            break;
        }
        }
    }
    read_annotations(0, kMaxReads);
    read_annotations(1, kMaxReads);
    return 0;
}

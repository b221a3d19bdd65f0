// Writing annotations: fuzzed annotations written by putann to one or two
// output annotators (MIT or AHA format), in order or not, then read back.
// MIT files give back every field as written. AHA files keep the time,
// subtyp and the first six aux bytes, give the MIT code written in chan
// and num 0, and map the code through the AHA codes (not checked here).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reading.h"
#include "scratch.h"

namespace {

using namespace tavo_fuzz;

constexpr int kNote = 22;
constexpr int kMaxAnnotations = 400;

struct Written {
    WFDB_Annotation a{};
    std::string aux;  // "" = none
    bool has_aux = false;
};

struct Output {
    bool aha = false;
    std::vector<Written> annotations;
    WFDB_Time time = 0;
};

Written make_annotation(FuzzInput &in, Output &out) {
    Written w;
    // Mostly forward, sometimes far forward, now and then backwards.
    switch (in.byte() % 8) {
    case 0: out.time += static_cast<WFDB_Time>(in.range(1024, 1L << 24)); break;
    case 1: out.time -= static_cast<WFDB_Time>(in.range(0, out.time)); break;
    default: out.time += static_cast<WFDB_Time>(in.range(0, 1100)); break;
    }
    if (out.time > 0x7FFFFFFFL) out.time = 0x7FFFFFFFL;  // the files hold 32 bits
    w.a.time = out.time;
    w.a.anntyp = static_cast<char>(in.range(1, 49));
    w.a.subtyp = static_cast<signed char>(in.byte());
    w.a.chan = static_cast<unsigned char>(in.byte());
    w.a.num = static_cast<signed char>(in.byte());
    // Leading NOTEs at time 0 are the label block, never delivered: the
    // first AHA annotation is a normal beat (its code also tells readers
    // the file is AHA), an MIT NOTE at time 0 has a subtyp.
    if (out.aha && out.annotations.empty()) w.a.anntyp = 1;
    if (w.a.time == 0 && w.a.anntyp == kNote && w.a.subtyp == 0) w.a.subtyp = 1;
    if (in.byte() % 4 == 0) {
        w.has_aux = true;
        size_t n = static_cast<size_t>(in.range(0, 255));
        for (size_t i = 0; i < n; i++) w.aux += static_cast<char>(in.byte());
    }
    return w;
}

void check(bool ok, const char *what, size_t i, WFDB_Annotator n) {
    if (!ok) fail("write_annotation: annotator %u, annotation %zu: %s differs\n", n, i, what);
}

// What annotator n gives back.
void check_readback(const Output &out, WFDB_Annotator n) {
    for (size_t i = 0; i < out.annotations.size(); i++) {
        const Written &w = out.annotations[i];
        WFDB_Annotation a{};
        int r = getann(n, &a);
        if (r != 0) fail("write_annotation: annotator %u, annotation %zu reads as %d\n", n, i, r);
        check(a.time == w.a.time, "time", i, n);
        check(a.subtyp == w.a.subtyp, "subtyp", i, n);
        std::string aux = a.aux ? std::string(reinterpret_cast<const char *>(a.aux + 1), a.aux[0]) : "";
        if (out.aha) {
            check(a.chan == static_cast<unsigned char>(w.a.anntyp), "chan (the MIT code)", i, n);
            check(a.num == 0, "num", i, n);
            // Six aux bytes are kept, when the first is not 0.
            std::string kept = w.aux.substr(0, 6);
            kept.resize(6, '\0');
            bool stored = w.has_aux && !w.aux.empty() && w.aux[0] != '\0';
            check((a.aux != nullptr) == stored && (!stored || aux == kept), "aux", i, n);
        } else {
            check(a.anntyp == w.a.anntyp, "anntyp", i, n);
            check(a.chan == w.a.chan, "chan", i, n);
            check(a.num == w.a.num, "num", i, n);
            bool stored = w.has_aux && !w.aux.empty();
            check((a.aux != nullptr) == stored && aux == w.aux, "aux", i, n);
        }
    }
    WFDB_Annotation a{};
    int r = getann(n, &a);
    if (r != -1) fail("write_annotation: annotator %u: after the last annotation, getann gives %d\n", n, r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CleanLibrary library;
    FuzzInput in(data, size);
    // Annotation times in a resolution of their own (setifreq) are
    // declared in a label block at the start of the file.
    if (in.flag()) {
        write_file("r.hea", "r 1 360 1000\n~ 0\n");
        OpenRecord rec("r");
        setifreq(static_cast<double>(in.range(1, 2000)));
    }
    Output out[2];
    std::string names[2] = {"a", "b"};
    WFDB_Anninfo ai[2];
    unsigned count = in.flag() ? 2 : 1;
    for (unsigned i = 0; i < 2; i++) {
        out[i].aha = in.flag();
        ai[i].name = c_str(names[i]);
        ai[i].stat = out[i].aha ? WFDB_AHA_WRITE : WFDB_WRITE;
    }
    // Now and then names and stats that annopen refuses.
    if (in.byte() % 16 == 0) {
        std::string bad = in.flag() ? "a b" : "";
        WFDB_Anninfo refused[2] = {{c_str(bad), WFDB_WRITE}, {ai[0].name, static_cast<int>(in.range(-2, 9))}};
        std::string record = "r";
        annopen(c_str(record), refused + in.byte() % 2, 1);
    }
    std::string record = "r";
    // The second annotator is added by a second annopen ("+r") or opened
    // with the first.
    bool added = count == 2 && in.flag();
    if (annopen(c_str(record), ai, added ? 1 : count) < 0) return 0;
    if (added) {
        std::string plus = "+r";
        if (annopen(c_str(plus), ai + 1, 1) < 0) return 0;
    }

    int total = static_cast<int>(in.range(0, kMaxAnnotations));
    for (int k = 0; k < total && !in.empty(); k++) {
        WFDB_Annotator n = count == 2 ? in.byte() % 2 : 0;
        Written w = make_annotation(in, out[n]);
        std::vector<unsigned char> aux(w.aux.size() + 2, 0);
        if (w.has_aux) {
            aux[0] = static_cast<unsigned char>(w.aux.size());
            std::memcpy(aux.data() + 1, w.aux.data(), w.aux.size());
            w.a.aux = aux.data();
        }
        if (putann(n, &w.a) != 0) fail("write_annotation: putann fails\n");
        w.a.aux = nullptr;
        out[n].annotations.push_back(w);
    }
    WFDB_Annotation none{};
    putann(count, &none);  // no such annotator: -2
    if (in.flag()) oannclose(count - 1);
    wfdbquit();

    // Read back, as the format each file was written in.
    for (unsigned i = 0; i < count; i++) ai[i].stat = out[i].aha ? WFDB_AHA_READ : WFDB_READ;
    if (annopen(c_str(record), ai, count) != 0) fail("write_annotation: the files written do not open\n");
    for (unsigned i = 0; i < count; i++) check_readback(out[i], i);
    return 0;
}

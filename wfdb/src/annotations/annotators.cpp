// Opening, reading, writing, positioning and closing annotators.
//
// Input and output annotators are numbered separately, from 0, in the
// order they were opened; closing one renumbers the ones after it. Output
// files are completed (end marker) whenever they are closed: by
// oannclose, by an annopen without "+", and by wfdbquit, which also runs
// when the library is unloaded or the process exits.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "annotations.h"
#include "annotators.h"
#include "codes.h"
#include "messages.h"
#include "params.h"
#include "path.h"

namespace wfdb {
namespace {

struct AnnotatorState {
    // Held by pointer: the aux strings handed to callers live inside the
    // annotators and must not move when more annotators are opened.
    std::vector<std::unique_ptr<InputAnnotator>> inputs;
    std::vector<std::unique_ptr<OutputAnnotator>> outputs;
    double output_resolution = 0;
    unsigned long long opened = 0;  // input annotators opened so far
};

AnnotatorState &state() {
    static AnnotatorState *s = new AnnotatorState;
    return *s;
}

// ---- input -------------------------------------------------------------

WFDB_Time scaled_time(const InputAnnotator &ia, long raw) {
    // Rounds by +0.5 then truncates, so negative times move up by one.
    // Times beyond the range of WFDB_Time (a file's own resolution can
    // scale them up) stay at its ends.
    constexpr WFDB_Time lowest = std::numeric_limits<WFDB_Time>::min();
    constexpr double limit = -static_cast<double>(lowest);
    double t = static_cast<double>(raw) * ia.time_multiplier + 0.5;
    if (!(t > -limit)) return lowest;
    if (!(t < limit)) return std::numeric_limits<WFDB_Time>::max();
    return static_cast<WFDB_Time>(t);
}

// Reads the next annotation from the file; *before (when given) gets
// where the decoder was before it.
ReadStatus read_annotation(InputAnnotator &ia, WFDB_Annotation &a, DecoderPosition *before = nullptr) {
    if (before != nullptr) *before = decoder_position(ia);
    long raw = 0;
    WFDB_Annotation got{};
    ReadStatus s = ia.codec->read(ia, raw, got, ia.aux[ia.aux_slot]);
    if (s != ReadStatus::ok) return s;
    ia.reads++;
    ia.aux_slot ^= 1;
    got.time = scaled_time(ia, raw);
    a = got;
    return s;
}

// Makes the next annotation (if any) available in ia.next.
bool look_ahead(InputAnnotator &ia) {
    if (!ia.have_next && ia.status == ReadStatus::ok) {
        ReadStatus s = read_annotation(ia, ia.next, &ia.before_next);
        if (s == ReadStatus::ok) {
            ia.have_next = true;
        } else {
            ia.status = s;
        }
    }
    return ia.have_next;
}

bool rewind(InputAnnotator &ia) {
    if (std::fseek(ia.file, 0, SEEK_SET) != 0) return false;
    ia.have_next = false;
    ia.status = ReadStatus::ok;
    ia.offset = 0;
    ia.codec->start(ia);
    return true;
}

// The text of an aux string: the bytes after its length byte, up to a NUL.
std::string aux_text(const unsigned char *aux) {
    if (aux == nullptr) return "";
    size_t len = aux[0];
    const char *p = reinterpret_cast<const char *>(aux + 1);
    return std::string(p, strnlen(p, len));
}

// A label: "## time resolution: F" gives the resolution of the stored
// times; "code mnemonic description" renames a code (the code read as
// atoi reads it, so text that is no number names code 0).
void apply_label(InputAnnotator &ia, const unsigned char *aux) {
    std::string text = aux_text(aux);
    if (text.empty()) return;
    if (text[0] == '#') {
        static const char kResolution[] = "## time resolution: ";
        if (text.compare(0, sizeof kResolution - 1, kResolution) != 0) return;
        double resolution = std::strtod(text.c_str() + sizeof kResolution - 1, nullptr);
        double frequency = getifreq();
        if (resolution > 0 && frequency > 0) ia.time_multiplier = frequency / resolution;
        return;
    }
    const char *blanks = " \t";
    size_t code_start = text.find_first_not_of(blanks);
    if (code_start == std::string::npos) return;
    size_t code_end = text.find_first_of(blanks, code_start);
    int code = std::atoi(text.substr(code_start, code_end - code_start).c_str());
    if (code < 0 || code > kMaxCode || code_end == std::string::npos) return;
    size_t mnemonic_start = text.find_first_not_of(blanks, code_end);
    if (mnemonic_start == std::string::npos) return;
    size_t mnemonic_end = text.find_first_of(blanks, mnemonic_start);
    std::string mnemonic = text.substr(mnemonic_start, mnemonic_end - mnemonic_start);
    std::string description =
        mnemonic_end == std::string::npos ? "" : text.substr(mnemonic_end + 1);
    set_code_label(code, mnemonic, description);
}

// The code an annotation was written with. AHA codes keep only the beat
// classes: every other code reads as NOTE, with the code written in chan.
int written_code(const InputAnnotator &ia, const WFDB_Annotation &a) {
    return ia.codec == &kAhaInput && a.anntyp == kNote ? a.chan : a.anntyp;
}

// The leading run of NOTEs at time 0 with subtype 0 is a label block: it
// is applied, never returned. The annotation after it is the first one
// delivered, whatever its time, unless it is the null annotation at time 0
// that a writer puts after its labels. In both formats these are the codes
// as written, so that an AHA file's first annotation at time 0 (a rhythm
// change, say) is not taken for a label.
void read_label_block(InputAnnotator &ia) {
    for (;;) {
        WFDB_Annotation a{};
        DecoderPosition before;
        ReadStatus s = read_annotation(ia, a, &before);
        if (s != ReadStatus::ok) {
            ia.status = s;
            return;
        }
        int code = written_code(ia, a);
        if (a.time == 0 && code == kNote && a.subtyp == 0) {
            apply_label(ia, a.aux);
            continue;
        }
        if (a.time == 0 && code == kNotQrs) return;
        ia.next = a;
        ia.before_next = before;
        ia.have_next = true;
        return;
    }
}

// AHA files start with a 0 byte and one of the AHA codes that readers map
// (VF markers excepted); anything else is read as MIT.
bool looks_like_aha(std::FILE *f) {
    int b0 = std::getc(f);
    int b1 = b0 == EOF ? EOF : std::getc(f);
    if (b1 != EOF) std::ungetc(b1, f);
    if (b0 != EOF) std::ungetc(b0, f);
    return b0 == 0 && b1 != EOF && b1 != '[' && b1 != ']' &&
           aha_to_mit(static_cast<unsigned char>(b1)) != 0;
}

int open_input(const std::string &record, const char *name, int stat) {
    set_current_record(record.c_str());
    std::FILE *f = open_input_file(name, record.c_str());
    if (f == nullptr) {
        report("annopen: can't read annotator %s for record %s\n", name, record.c_str());
        return -3;
    }
    bool aha = looks_like_aha(f);
    if (aha != (stat == WFDB_AHA_READ))
        report("warning (annopen, annotator %s, record %s):\n file appears to be in %s format\n"
               " ... continuing under that assumption\n",
               name, record.c_str(), aha ? "AHA" : "MIT");
    auto ia = std::make_unique<InputAnnotator>();
    ia->name = name;
    ia->record = record;
    ia->file = f;
    ia->codec = aha ? &kAhaInput : &kMitInput;
    ia->time_multiplier = getspf();
    ia->serial = ++state().opened;
    ia->codec->start(*ia);
    read_label_block(*ia);
    state().inputs.push_back(std::move(ia));
    return 0;
}

void close_input(size_t i) {
    std::vector<std::unique_ptr<InputAnnotator>> &inputs = state().inputs;
    close_file(inputs[i]->file);
    inputs.erase(inputs.begin() + static_cast<long>(i));
}

// ---- output ------------------------------------------------------------

int write_annotation(OutputAnnotator &oa, const WFDB_Annotation &a) {
    // A time the file cannot hold is refused, never wrapped.
    if (!oa.codec->holds_time(oa, a)) return -1;
    // In order when it comes after the previous one: a later time, or a
    // higher chan or num (annotations at one time), or both at time 0. A
    // second annotation of the previous one's time, chan and num is in
    // order too: no sorting would place it elsewhere.
    bool in_order = a.chan > oa.chan || a.num > oa.num || a.time > oa.time ||
                    (a.time == 0 && oa.time == 0) ||
                    (a.time == oa.time && a.chan == oa.chan && a.num == oa.num);
    if (!in_order) oa.out_of_order = true;
    bool written = oa.codec->write(oa, a);
    oa.time = a.time;
    oa.chan = a.chan;
    oa.num = a.num;
    if (!written) {
        if (oa.write_errno == 0) oa.write_errno = errno != 0 ? errno : EIO;
        report("putann: write error on annotation file %s (%s)\n", oa.path.c_str(), std::strerror(oa.write_errno));
        return -1;
    }
    return 0;
}

// A label: a NOTE at time 0 whose aux is `text`, cut to the 255 bytes an
// aux string holds.
void write_label(OutputAnnotator &oa, const std::string &text) {
    unsigned char aux[kAuxSize];
    size_t n = text.size() < kAuxSize - 2 ? text.size() : kAuxSize - 2;
    aux[0] = static_cast<unsigned char>(n);
    std::memcpy(aux + 1, text.data(), n);
    aux[n + 1] = 0;
    WFDB_Annotation note{};
    note.anntyp = kNote;
    note.aux = aux;
    write_annotation(oa, note);
}

void write_resolution_label(OutputAnnotator &oa, double resolution) {
    char text[64];
    std::snprintf(text, sizeof text, "## time resolution: %.12g", resolution);
    write_label(oa, text);
    oa.resolution = resolution;
}

// A file starts with its labels: its time resolution, if one is set, and
// the codes whose mnemonic or description was changed in this process
// ("code mnemonic description"). A null annotation ends them.
void write_label_block(OutputAnnotator &oa) {
    bool any = false;
    double resolution = state().output_resolution;
    if (resolution > 0) {
        write_resolution_label(oa, resolution);
        any = true;
    }
    bool header = false;
    for (int c = 1; c <= kMaxCode; c++) {
        if (!code_modified(c)) continue;
        if (!header) {
            write_label(oa, "## annotation type definitions");
            header = true;
        }
        const char *description = anndesc(c);
        // A code given a mnemonic only has no description: written as
        // "(null)", as files have always had it.
        write_label(oa, std::to_string(c) + " " + annstr(c) + " " + (description ? description : "(null)"));
    }
    if (header) {
        write_label(oa, "## end of definitions");
        any = true;
    }
    if (any) {
        WFDB_Annotation null_annotation{};
        write_annotation(oa, null_annotation);
    }
}

// A resolution set after the file was opened (setafreq) is still declared
// before the annotations, as long as none after time 0 was written.
void declare_late_resolution(OutputAnnotator &oa) {
    double resolution = state().output_resolution;
    if (!(resolution > 0) || resolution == oa.resolution || oa.time != 0) return;
    write_resolution_label(oa, resolution);
    WFDB_Annotation null_annotation{};
    write_annotation(oa, null_annotation);
}

// Output annotator names become file suffixes: only letters, digits and
// "_~-/" are allowed. The code of the first other character is reported
// (0 for an empty name).
bool legal_output_name(const char *name) {
    const char *p = name;
    do {
        char c = *p;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '~' || c == '-' || c == '/';
        if (!ok) {
            report("init: illegal character %d in annotator name\n", c);
            return false;
        }
    } while (*++p);
    return true;
}

int open_output(const std::string &record, const char *name, int stat) {
    if (!legal_output_name(name)) return -4;
    std::string path;
    std::FILE *f = create_output_file(name, record.c_str(), &path);
    if (f == nullptr) {
        report("annopen: can't write annotator %s for record %s\n", name, record.c_str());
        return -4;
    }
    auto oa = std::make_unique<OutputAnnotator>();
    oa->name = name;
    oa->record = record;
    oa->path = path;
    oa->file = f;
    oa->codec = stat == WFDB_AHA_WRITE ? &kAhaOutput : &kMitOutput;
    write_label_block(*oa);
    state().outputs.push_back(std::move(oa));
    return 0;
}

// Completes the file. Annotations written out of order are left as they
// are: no sorting program is run, the advice to run one is printed. A file
// that could not be written completely is reported as `caller`'s error.
void close_output(size_t i, const char *caller) {
    std::vector<std::unique_ptr<OutputAnnotator>> &outputs = state().outputs;
    OutputAnnotator &oa = *outputs[i];
    errno = 0;
    oa.codec->finish(oa);
    bool written = !std::ferror(oa.file);
    if (!written && oa.write_errno == 0) oa.write_errno = errno;
    if (!close_file(oa.file) && written) {
        written = false;
        oa.write_errno = errno;
    }
    if (!written || oa.write_errno != 0)
        report("%s: write error on annotation file %s (%s)\n", caller, oa.path.c_str(),
               std::strerror(oa.write_errno != 0 ? oa.write_errno : EIO));
    if (oa.out_of_order)
        report("Use the command:\n  sortann -r %s -a %s\nto rearrange annotations in the correct order.\n",
               oa.record.c_str(), oa.name.c_str());
    outputs.erase(outputs.begin() + static_cast<long>(i));
}

void close_all(const char *caller) {
    AnnotatorState &s = state();
    for (size_t i = s.inputs.size(); i > 0; i--) close_input(i - 1);
    for (size_t i = s.outputs.size(); i > 0; i--) close_output(i - 1, caller);
}

}  // namespace

void annotations_quit() { close_all("wfdbquit"); }

InputAnnotator *input_annotator(WFDB_Annotator an) {
    AnnotatorState &s = state();
    return an < s.inputs.size() ? s.inputs[an].get() : nullptr;
}

DecoderPosition decoder_position(const InputAnnotator &ia) {
    return {ia.offset, ia.raw_time, ia.word, ia.chan, ia.num, ia.have_word};
}

bool restore_decoder(InputAnnotator &ia, const DecoderPosition &p) {
    if (std::fseek(ia.file, p.offset, SEEK_SET) != 0) return false;
    ia.offset = p.offset;
    ia.raw_time = p.raw_time;
    ia.word = p.word;
    ia.chan = p.chan;
    ia.num = p.num;
    ia.have_word = p.have_word;
    ia.have_next = false;
    // Reading from here meets again whatever ended the data.
    ia.status = ReadStatus::ok;
    return true;
}

void set_output_time_resolution(double frequency) { state().output_resolution = frequency; }

double output_time_resolution() { return state().output_resolution; }

}  // namespace wfdb

extern "C" {

int annopen(char *record, WFDB_Anninfo *aiarray, unsigned int nann) {
    using namespace wfdb;
    if (aiarray == nullptr) nann = 0;
    const char *given = record ? record : "";
    bool keep_open = given[0] == '+';
    if (keep_open) {
        given++;
    } else {
        close_all("annopen");
    }
    strip_hea(record);
    std::string rec = given;

    for (unsigned i = 0; i < nann; i++) {
        int stat = aiarray[i].stat;
        if (stat < WFDB_READ || stat > WFDB_AHA_WRITE) {
            report("annopen: illegal stat %d for annotator %s, record %s\n", stat,
                   aiarray[i].name ? aiarray[i].name : "", rec.c_str());
            return -5;
        }
    }
    for (unsigned i = 0; i < nann; i++) {
        const char *name = aiarray[i].name ? aiarray[i].name : "";
        int stat = aiarray[i].stat;
        bool input = stat == WFDB_READ || stat == WFDB_AHA_READ;
        // A failed entry leaves no annotator behind; those before it stay.
        int result = input ? open_input(rec, name, stat) : open_output(rec, name, stat);
        if (result < 0) return result;
    }
    return 0;
}

int getann(WFDB_Annotator an, WFDB_Annotation *annot) {
    using namespace wfdb;
    AnnotatorState &s = state();
    if (an >= s.inputs.size()) {
        report("getann: can't read annotator %d\n", static_cast<int>(an));
        return -2;
    }
    if (annot == nullptr) return -2;
    InputAnnotator &ia = *s.inputs[an];
    if (ia.have_pushed) {
        *annot = ia.pushed;
        ia.have_pushed = false;
        return 0;
    }
    if (ia.have_next) {
        *annot = ia.next;
        ia.have_next = false;
        return 0;
    }
    if (ia.status == ReadStatus::ok) {
        ReadStatus r = read_annotation(ia, *annot);
        if (r == ReadStatus::ok) return 0;
        ia.status = r;
    }
    if (ia.status == ReadStatus::end) return -1;
    report("getann: unexpected EOF in annotator %s\n", ia.name.c_str());
    return -3;
}

int putann(WFDB_Annotator an, WFDB_Annotation *annot) {
    using namespace wfdb;
    AnnotatorState &s = state();
    if (an >= s.outputs.size() || annot == nullptr) {
        report("putann: can't write annotation file %d\n", static_cast<int>(an));
        return -2;
    }
    declare_late_resolution(*s.outputs[an]);
    return write_annotation(*s.outputs[an], *annot);
}

// Moves every input annotator so that its next annotation is the first
// one at or after |t|: forward from where it is, or from the start of the
// file when it is already at or past t. Each annotator is judged on its
// own.
int iannsettime(WFDB_Time t) {
    using namespace wfdb;
    AnnotatorState &s = state();
    if (t < 0) t = t == std::numeric_limits<WFDB_Time>::min() ? std::numeric_limits<WFDB_Time>::max() : -t;
    bool any = false;
    for (auto &p : s.inputs) {
        InputAnnotator &ia = *p;
        ia.have_pushed = false;
        // An annotator at its end starts over too: the annotations at or
        // after t are then searched from the start of the file.
        bool rewinds = !look_ahead(ia) || ia.next.time >= t;
        if (rewinds && !rewind(ia)) {
            report("iannsettime: improper seek\n");
            return -1;
        }
        while (look_ahead(ia) && ia.next.time < t) ia.have_next = false;
        if (ia.have_next) any = true;
    }
    return any ? 0 : -1;
}

// One annotation per input annotator can be handed back; the next getann
// returns it, whatever its time or type.
int ungetann(WFDB_Annotator an, WFDB_Annotation *annot) {
    using namespace wfdb;
    AnnotatorState &s = state();
    if (an >= s.inputs.size()) {
        report("ungetann: annotator %d is not initialized\n", static_cast<int>(an));
        return -2;
    }
    InputAnnotator &ia = *s.inputs[an];
    if (ia.have_pushed || annot == nullptr) {
        if (ia.have_pushed) report("ungetann: pushback buffer is full\n");
        report("ungetann: annotation at %ld, annotator %d not pushed back\n", annot ? annot->time : 0L,
               static_cast<int>(an));
        return -1;
    }
    ia.pushed = *annot;
    ia.have_pushed = true;
    return 0;
}

void setafreq(WFDB_Frequency f) { wfdb::set_output_time_resolution(f); }

WFDB_Frequency getafreq(void) { return wfdb::output_time_resolution(); }

void iannclose(WFDB_Annotator an) {
    if (an < wfdb::state().inputs.size()) wfdb::close_input(an);
}

void oannclose(WFDB_Annotator an) {
    if (an < wfdb::state().outputs.size()) wfdb::close_output(an, "oannclose");
}

}

#include "header.h"

#include <sys/types.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "bounds.h"
#include "edf/edf.h"
#include "formats/format_table.h"
#include "messages.h"
#include "params.h"
#include "path.h"

namespace wfdb {
namespace {

// The version of the header grammar this library reads.
constexpr long kMajor = WFDB_MAJOR, kMinor = WFDB_MINOR, kRelease = WFDB_RELEASE;

struct HeaderState {
    std::unique_ptr<Header> last;  // the most recent header read successfully
    // The segments of the last record header read (getseginfo): empty when
    // that header was not a master header, or could not be read.
    std::vector<WFDB_Seginfo> segments;
};

// Allocated on first use and never deleted, so no destructor runs at program exit and code that
// runs late can still ask for the last header.
HeaderState &state() {
    static HeaderState *s = new HeaderState;
    return *s;
}

void keep_segment_table(const Header &h) {
    std::vector<WFDB_Seginfo> &table = state().segments;
    table.clear();
    long start = 0;
    for (const SegmentLine &line : h.segments) {
        WFDB_Seginfo info{};
        std::snprintf(info.recname, sizeof info.recname, "%s", line.name.c_str());
        info.nsamp = line.nsamp;
        info.samp0 = start;
        start = line.nsamp > LONG_MAX - start ? LONG_MAX : start + line.nsamp;
        table.push_back(info);
    }
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// Header lines, read whole whatever their length. A NUL byte ends a line's
// text, as it ends the C string the fields are read from.
class LineReader {
public:
    explicit LineReader(std::FILE *file) : file_(file) {}
    // getline allocates and grows buffer_ with malloc, hence free. The FILE is only borrowed;
    // read_header closes it.
    ~LineReader() { std::free(buffer_); }
    // A copy would own the same buffer_ and free it a second time.
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    bool next(std::string &line) {
        ssize_t n = getline(&buffer_, &capacity_, file_);
        // End of file and a read error look the same here: both end the header.
        if (n < 0) return false;
        // getline leaves the newline in place, which Fields later skips as a separator. The length
        // n bounds the search for a NUL.
        line.assign(buffer_, strnlen(buffer_, static_cast<size_t>(n)));
        return true;
    }

private:
    std::FILE *file_;
    char *buffer_ = nullptr;
    size_t capacity_ = 0;
};

// The fields of one line, split at runs of blanks, CR and LF.
class Fields {
public:
    // Only a reference is kept, and the fields handed out are views into the same string, so the
    // line must outlive this object and stay unchanged while fields are in use.
    explicit Fields(const std::string &line) : line_(line) {}

    // The next field, or false when the line has no more.
    bool next(std::string_view &field) {
        while (pos_ < line_.size() && is_separator(line_[pos_])) pos_++;
        if (pos_ >= line_.size()) {
            ended_ = true;
            return false;
        }
        size_t start = pos_;
        while (pos_ < line_.size() && !is_separator(line_[pos_])) pos_++;
        field = std::string_view(line_).substr(start, pos_ - start);
        return true;
    }

    // The text after the one separator that ended the last field, up to
    // the line end: CR and LF are skipped first, blanks are kept. Empty
    // when nothing but line ends follows.
    std::string_view rest() {
        // A last field that ran up to the very end of the line leaves nothing to return, and
        // neither does a call of next that found no field.
        if (ended_ || pos_ >= line_.size()) return {};
        // pos_ stands on the separator after the last field. With "0  MLII" and "0" just read, one
        // blank is passed over and the result is " MLII", with the second blank kept.
        size_t p = pos_ + 1;
        while (p < line_.size() && is_line_end(line_[p])) p++;
        size_t end = p;
        while (end < line_.size() && !is_line_end(line_[end])) end++;
        return std::string_view(line_).substr(p, end - p);
    }

private:
    const std::string &line_;
    size_t pos_ = 0;
    bool ended_ = false;
};

// The first character that is not a separator decides, so a '#' after leading blanks still starts
// a comment. An empty line counts as blank.
bool is_comment_or_blank(const std::string &line) {
    for (char c : line) {
        if (is_separator(c)) continue;
        return c == '#';
    }
    return true;
}

// Numbers are read as the C library reads them: the longest prefix that
// makes a number, 0 when there is none. Integers beyond the range of int
// are clamped rather than left to overflow.
long to_long(std::string_view text) {
    // A view has no terminating NUL at its end; the copy stops strtol there instead of letting it
    // run on into the rest of the line.
    std::string s(text);
    return std::strtol(s.c_str(), nullptr, 10);
}

// Because only the leading number counts, "212x4" gives 212. strtol has already clamped to the
// range of long, so the two tests finish the job where long is wider than int.
int to_int(std::string_view text) {
    long v = to_long(text);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// strtod takes a prefix too, so "360/1000(5)" gives 360. It also accepts "inf" and "nan", which a
// caller has to reject where they make no sense.
double to_double(std::string_view text) {
    std::string s(text);
    return std::strtod(s.c_str(), nullptr);
}

// The name on the record line must belong to the record asked for: either
// the argument starts with it (so "10" inside 100.hea passes), or it is the
// argument's last path component.
bool name_matches(std::string_view name, const char *record) {
    // The size limits the comparison because name is not NUL-terminated. A name longer than the
    // argument fails at the argument's NUL.
    if (std::strncmp(record, name.data(), name.size()) == 0) return true;
    const char *last = nullptr;
    // Ends with last on the final separator: for "mitdb/100" the name must then equal "100" in
    // full, not just be its beginning.
    for (const char *p = record; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':') last = p;
    return last != nullptr && name == std::string_view(last + 1);
}

// "#wfdb x.y.z" on the first line: the version of the library the header
// needs, missing parts counting as 0.
bool needs_newer_library(const std::string &line, long version[3]) {
    // sscanf leaves the parts it can't read untouched, so they must be zeroed first: "#wfdb 10.7"
    // yields 10, 7, 0. The caller has checked the five characters that are skipped.
    version[0] = version[1] = version[2] = 0;
    int n = std::sscanf(line.c_str() + 5, "%ld.%ld.%ld", &version[0], &version[1], &version[2]);
    (void)n;
    const long ours[3] = {kMajor, kMinor, kRelease};
    // The most significant part that differs decides: 10.7.0 is newer than 10.6.9 because 7 > 6,
    // whatever follows. Equal versions are not newer.
    for (int i = 0; i < 3; i++) {
        if (version[i] != ours[i]) return version[i] > ours[i];
    }
    return false;
}

// Reads a header's lines into a Header value, checking each as it goes; it
// changes no library state (read_wfdb_header applies what it read).
class HeaderParser {
public:
    HeaderParser(const char *record, LineReader &lines, Header &out, HeaderUse use)
        : record_(record), lines_(lines), out_(out), use_(use) {}

    // The first lines, up to and including the record line.
    int record() {
        std::string line;
        if (!lines_.next(line)) {
            report("init: record %s header is empty\n", record_);
            return -2;
        }
        if (line.compare(0, 5, "#wfdb") == 0) {
            long v[3];
            if (needs_newer_library(line, v)) {
                report("init: reading record %s requires WFDB library version %ld.%ld.%ld or later\n"
                       "  (the most recent version is always available from http://physionet.org)\n",
                       record_, v[0], v[1], v[2]);
                return -1;
            }
        }
        while (is_comment_or_blank(line)) {
            if (!lines_.next(line)) {
                report("init: can't find record name in record %s header\n", record_);
                return -2;
            }
        }
        return record_line(line);
    }

    // The lines after it: segment lines of a multi-segment record, else
    // one signal line per signal.
    int rest() {
        if (out_.multi_segment) return segment_lines();
        for (int s = 0; s < out_.nsig; s++) {
            int status = signal_line(s);
            if (status < 0) return status;
        }
        return 0;
    }

private:
    int record_line(const std::string &line) {
        Fields fields(line);
        std::string_view name;
        fields.next(name);
        // NAME/NSEG marks a multi-segment record; a '/' in first place
        // belongs to the name.
        size_t slash = name.find('/', 1);
        if (slash != std::string_view::npos) {
            if (use_ == HeaderUse::segment) {
                report("init: record %s cannot be nested in another multi-segment record\n",
                       record_);
                return -2;
            }
            long nseg = to_long(name.substr(slash + 1));
            if (nseg < 0) {
                report("init: number of segments in record %s header is incorrect\n", record_);
                return -2;
            }
            out_.multi_segment = nseg > 0;
            out_.segments.reserve(static_cast<size_t>(nseg > 1024 ? 1024 : nseg));
            nseg_ = nseg;
            name = name.substr(0, slash);
        }
        // Standard input has no name of its own to be checked against.
        if (std::strcmp(record_, "-") != 0 && !name_matches(name, record_)) {
            report("init: record name in record %s header is incorrect\n", record_);
            return -2;
        }

        std::string_view field;
        if (!fields.next(field)) {
            report("init: obsolete format in record %s header\n", record_);
            return -2;
        }
        long nsig = to_long(field);
        if (nsig < 0 || nsig > INT_MAX) {
            report("init: number of signals in record %s header is incorrect\n", record_);
            return -2;
        }
        out_.nsig = static_cast<int>(nsig);

        if (fields.next(field)) {
            double f = to_double(field);
            if (!(f > 0) || !std::isfinite(f)) {
                report("init: sampling frequency in record %s header is incorrect\n", record_);
                return -2;
            }
            out_.frequency = f;
            size_t s = field.find('/');
            if (s != std::string_view::npos) {
                out_.counter_frequency = to_double(field.substr(s + 1));
                size_t paren = field.find('(', s + 1);
                if (paren != std::string_view::npos)
                    out_.base_count = to_double(field.substr(paren + 1));
            }
        }

        if (fields.next(field)) {
            long ns = to_long(field);
            if (ns < 0) {
                report("init: number of samples in record %s header is incorrect\n", record_);
                return -2;
            }
            out_.nsamples = ns;
            // The base time and date take the rest of the line.
            std::string_view rest = fields.rest();
            size_t start = 0;
            while (start < rest.size() && is_separator(rest[start])) start++;
            out_.base_time = std::string(rest.substr(start));
        }
        return 0;
    }

    // Reads exactly nseg_ segment lines, passing over comments and blank lines, and adds up their
    // lengths.
    int segment_lines() {
        long total = 0;
        std::string line;
        for (long i = 0; i < nseg_; i++) {
            do {
                if (!lines_.next(line)) {
                    report("init: unexpected EOF in header file for record %s\n", record_);
                    return -2;
                }
            } while (is_comment_or_blank(line));
            Fields fields(line);
            std::string_view name, length;
            fields.next(name);
            std::string segment(name);
            if (segment.size() > WFDB_MAXRNL) {
                report("init: `%s' is too long for a segment name in record %s\n",
                       segment.c_str(), record_);
                return -2;
            }
            if (!fields.next(length)) {
                report("init: length must be specified for segment %s in record %s\n",
                       segment.c_str(), record_);
                return -2;
            }
            long ns = to_long(length);
            if (ns < 0) {
                report("init: length must not be negative for segment %s in record %s\n",
                       segment.c_str(), record_);
                return -2;
            }
            // Shortens a segment that would push the sum past LONG_MAX, so total can't overflow.
            // The shortened length is also the one stored.
            if (ns > LONG_MAX - total) ns = LONG_MAX - total;
            total += ns;
            out_.segments.push_back(SegmentLine{segment, ns});
        }
        // A length of 0 on the record line means not stated: segments of 1000 and 500 samples then
        // make it 1500. A stated length that disagrees is kept, with a warning only.
        if (out_.nsamples == 0) {
            out_.nsamples = total;
        } else if (out_.nsamples != total) {
            report("warning (init): in record %s, stated record length (%ld)\n", record_,
                   out_.nsamples);
            report(" does not match sum of segment lengths (%ld)\n", total);
        }
        return 0;
    }

    // Must be called for s = 0, 1, 2 and so on, because each line is compared with the signal
    // stored last. The new signal is appended only once its line has been accepted in full.
    int signal_line(int s) {
        std::string line;
        do {
            if (!lines_.next(line)) {
                report("init: unexpected EOF in header file for record %s\n", record_);
                return -2;
            }
        } while (is_comment_or_blank(line));

        SignalLine sig;
        Fields fields(line);
        std::string_view field;
        fields.next(field);
        sig.fname = std::string(field);
        if (s > 0) {
            const SignalLine &prev = out_.signals.back();
            // Only the neighbour is compared: with the previous signal in group 1, the same file
            // name stays in 1 and another name opens 2. A file that reappears after a different
            // one therefore gets a new group.
            sig.group = sig.fname == prev.fname ? prev.group : prev.group + 1;
            if (sig.group >= kMaxSignalGroups) {
                report("init: too many signal files in record %s header (at most %ld)\n", record_,
                       kMaxSignalGroups);
                return -2;
            }
        }

        // to_int stops at the first non-digit, so the modifiers read below don't disturb the
        // format number.
        if (!fields.next(field) || !is_legal_format(sig.fmt = to_int(field))) {
            report("init: illegal format for signal %d, record %s\n", s, record_);
            return -2;
        }
        // Samples per frame, skew and byte offset may follow the format in
        // any order.
        int skew = 0;
        // "212x4:10+512" gives 4 samples per frame, a skew of 10 and an offset of 512. Digits
        // match no branch and are stepped over, and a marker with nothing after it is ignored.
        for (size_t i = 1; i < field.size(); i++) {
            std::string_view after = field.substr(i + 1);
            if (field[i] == 'x' && !after.empty()) {
                sig.spf = to_int(after);
                // At least 1, since the skew is divided by it further down.
                if (sig.spf < 1) sig.spf = 1;
            } else if (field[i] == ':' && !after.empty()) {
                skew = to_int(after);
                if (skew < 0) skew = 0;
            } else if (field[i] == '+' && !after.empty()) {
                sig.offset = to_long(after);
                if (sig.offset < 0) sig.offset = 0;
            }
        }
        // This bounds the number of signals too: each has a sample per frame.
        frame_samples_ += sig.spf;
        if (frame_samples_ > kMaxFrameSamples) {
            report("init: samples per frame for signal %d in record %s header is too large "
                   "(a frame holds at most %ld samples)\n",
                   s, record_, kMaxFrameSamples);
            return -2;
        }
        // Deskewing works in whole frames.
        double frames = static_cast<double>(skew) / sig.spf + 0.5;
        // The 0.5 added above makes the cast round to the nearest frame: a skew of 5 at 2 samples
        // per frame gives 3.0, hence 3, and 4 at 3 gives 1.83, hence 1.
        sig.skew = frames >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(frames);

        bool has_baseline = false;
        if (fields.next(field)) {
            sig.gain = to_double(field);
            // GAIN(BASELINE)/UNITS: the baseline only if '(' comes before
            // any '/'; the units are what follows the first '/'.
            size_t p = 0;
            while (p < field.size() && field[p] != '(' && field[p] != '/') p++;
            // In "200(1024)/mV" the gain is 200, the baseline 1024 and the units "mV". In
            // "200/mV(x)" the slash comes first, so the parenthesis belongs to the units.
            if (p < field.size() && field[p] == '(') {
                sig.baseline = to_int(field.substr(p + 1));
                has_baseline = true;
            }
            // Leaves p just after the first '/' that has text behind it, or at the end of the
            // field when there are no units.
            while (p < field.size()) {
                if (field[p++] == '/' && p < field.size()) break;
            }
            if (p < field.size()) {
                sig.units = std::string(field.substr(p, WFDB_MAXUSL));
                sig.has_units = true;
            }
        }
        // The fields from here on are positional. Once next has returned false it keeps doing so,
        // so every field after the first one left out gets its default.
        sig.adcres = fields.next(field) ? to_int(field) : default_adcres(sig.fmt);
        sig.adczero = fields.next(field) ? to_int(field) : 0;
        // Has to wait until adczero is known, which comes later on the line than the gain.
        if (!has_baseline) sig.baseline = sig.adczero;
        sig.initval = fields.next(field) ? to_int(field) : sig.adczero;
        // Only a line with a checksum states the signal's length; without
        // one, length and checksum are not checked while reading.
        if (fields.next(field)) {
            sig.cksum = to_int(field);
            sig.nsamp = out_.nsamples;
        }
        sig.bsize = fields.next(field) ? to_int(field) : 0;

        if (s > 0) {
            const SignalLine &prev = out_.signals.back();
            // Signals of one group share a file, so they must agree on its format and block size.
            // The check stands this late because the block size is the last field before the
            // description.
            if (prev.group == sig.group && (prev.fmt != sig.fmt || prev.bsize != sig.bsize)) {
                report("init: error in specification of signal %d or %d\n", s - 1, s);
                return -2;
            }
        }

        // The description may contain blanks, so it is taken as the rest of the line and not as a
        // field. If an earlier field was missing this is empty, and a text such as "record 100,
        // signal 0" is made up instead.
        std::string_view desc = fields.rest();
        if (!desc.empty()) {
            sig.desc = std::string(desc.substr(0, WFDB_MAXDSL));
        } else {
            char text[WFDB_MAXRNL + 64];
            // The precision cuts a long record name to WFDB_MAXRNL characters; the 64 extra bytes
            // hold the fixed words and the signal number.
            std::snprintf(text, sizeof text, "record %.*s, signal %d", WFDB_MAXRNL, record_, s);
            sig.desc = text;
        }
        out_.signals.push_back(std::move(sig));
        return 0;
    }

    const char *record_;
    LineReader &lines_;
    Header &out_;
    HeaderUse use_;
    long nseg_ = 0;
    long frame_samples_ = 0;  // the samples per frame of the signal lines so far
};

// A WFDB header, with what its record line states applied in the order
// every WFDB library has: the frequencies as soon as the record line
// stands, length and base time once the length is known (after the
// segment lines of a multi-segment record), before the signal lines. So a
// header refused at a signal line has set them, as programs expect (a
// failed isigopen still gives the record's sampfreq(NULL)).
int read_wfdb_header(const char *record, LineReader &lines, Header &out, HeaderUse use) {
    HeaderParser parser(record, lines, out, use);
    int status = parser.record();
    if (status < 0) return status;
    apply_frequencies(out);
    if (!out.multi_segment) {
        status = apply_extent(out, use);
        if (status < 0) return status;
    }
    status = parser.rest();
    if (status < 0) return status;
    return out.multi_segment ? apply_extent(out, use) : 0;
}

}  // namespace

int read_header(const char *record, Header &out, HeaderUse use) {
    HeaderState &st = state();
    st.last.reset();
    out = Header();
    if (record == nullptr) record = "";
    // Segment names of master headers may carry the suffix.
    std::string without_suffix = record;
    strip_hea(without_suffix.data());
    record = without_suffix.c_str();
    out.record = record;

    bool edf_file = edf::is_edf_name(record);
    std::string found;
    std::FILE *file = *record ? open_input_file(edf_file ? nullptr : "hea", record, &found) : nullptr;
    if (file == nullptr) {
        report("init: can't open header for record %s\n", record);
        return -1;
    }
    int status;
    if (edf_file) {
        status = edf::read_edf_header(file, found, record, out, use);
    } else {
        LineReader lines(file);
        status = read_wfdb_header(record, lines, out, use);
    }
    close_file(file);
    // The segments read as parts of a record leave its table alone.
    if (use == HeaderUse::record && (status == 0 || out.multi_segment)) {
        if (status == 0) keep_segment_table(out);
        else st.segments.clear();
    }
    if (status < 0) return status;
    st.last.reset(new Header(out));
    return 0;
}

void apply_frequencies(const Header &h) {
    RecordParams &p = params();
    if (h.frequency > 0) apply_frame_frequency(h.record.c_str(), h.frequency);
    else if (p.ffreq == 0) p.ffreq = WFDB_DEFFREQ;
    p.sfreq = p.ffreq;
    p.cfreq = h.counter_frequency > 0 ? h.counter_frequency : p.ffreq;
    p.bcount = h.base_count;
}

int apply_extent(const Header &h, HeaderUse use) {
    apply_record_length(h.record.c_str(), h.nsamples, use);
    return apply_base_time(h.base_time) < 0 ? -2 : 0;
}

// The first frequency set wins: a later record with a different one gets a warning, and its value
// is not taken over. An ffreq of 0 means none has been set.
void apply_frame_frequency(const char *record, double frequency) {
    RecordParams &p = params();
    if (p.ffreq > 0 && frequency != p.ffreq) {
        report("warning (init):\n");
        report(" record %s sampling frequency differs", record);
        report(" from that of previously opened record\n");
    } else {
        p.ffreq = frequency;
    }
}

// Keeps the shortest known length: after 1000, a record of 800 lowers it to 800, and one of 900
// then only brings a warning. Zero means unknown and never replaces a length. A segment is left
// out because its length is not that of the whole record.
void apply_record_length(const char *record, long nsamples, HeaderUse use) {
    if (use == HeaderUse::segment) return;
    RecordParams &p = params();
    if (p.nsamples == 0) {
        p.nsamples = nsamples;
    } else if (nsamples > 0 && nsamples != p.nsamples) {
        report("warning (init):\n");
        report(" record %s duration differs", record);
        report(" from that of previously opened record\n");
        if (nsamples < p.nsamples) p.nsamples = nsamples;
    }
}

// A base time already set is kept, and an empty text counts as success. setbasetime takes a
// pointer to non-const characters, hence the copy.
int apply_base_time(const std::string &text) {
    if (params().btime != 0 || text.empty()) return 0;
    std::string copy = text;
    return setbasetime(copy.data());
}

// Null if the last read failed. The pointer is good only until the next read_header or
// header_quit, both of which free the header.
const Header *last_header() { return state().last.get(); }

void header_quit() {
    state().last.reset();
    state().segments.clear();
}

}  // namespace wfdb

// The table is the library's: valid until the next record header is read.
extern "C" int getseginfo(WFDB_Seginfo **segments) {
    std::vector<WFDB_Seginfo> &table = wfdb::state().segments;
    if (segments != nullptr) *segments = table.empty() ? nullptr : table.data();
    return static_cast<int>(table.size());
}

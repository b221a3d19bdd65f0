// Writing signals: fuzzed signal descriptions opened with osigfopen (or
// written by setheader as a template and opened with osigopen), fuzzed
// sample values written by putvec in every format, with flushes, headers
// and info strings in mid-stream, then newheader. The record is then read
// back, and every sample must be what was written as its format stores
// it: masked to the format's width, invalid where the format's invalid
// code was written, format 8's steps clamped to a byte.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reading.h"
#include "scratch.h"

namespace {

using namespace tavo_fuzz;

// Every format of the list; the FLAC formats (its last three) only in
// builds that have them.
const std::vector<int> kFormats = [] {
    std::vector<int> formats = WFDB_FMT_LIST;
#ifndef TAVO_FUZZ_FLAC
    formats.resize(formats.size() - 3);
#endif
    return formats;
}();
constexpr int kMaxFrames = 400;

struct Description {
    std::string fname, desc, units;
    bool has_units = false;
    WFDB_Siginfo si{};
};

std::string short_text(FuzzInput &in, size_t max) {
    std::string s;
    for (unsigned n = in.byte() % (max + 1); n > 0; n--) s += static_cast<char>(in.range(32, 126));
    return s;
}

// Signal descriptions: mostly ones osigfopen takes (a group's signals share
// a file, a format and a block size; groups are numbered in order), now
// and then one it refuses.
std::vector<Description> describe_signals(FuzzInput &in) {
    std::vector<Description> d(static_cast<size_t>(in.range(1, 6)));
    int group = 0;
    for (size_t i = 0; i < d.size(); i++) {
        Description &s = d[i];
        bool same_file = i > 0 && in.byte() % 3 != 0;
        if (same_file) {
            s.fname = d[i - 1].fname;
            s.si = d[i - 1].si;
        } else {
            if (i > 0) group++;
            s.si.fmt = kFormats[in.byte() % kFormats.size()];
            s.si.bsize = in.byte() % 4 == 0 ? static_cast<int>(in.range(1, 4)) * 512 : 0;
            s.fname = s.si.fmt == 0 && in.flag() ? "~" : "w" + std::to_string(group) + ".dat";
            // Files in a folder that does not exist yet, or one that never can.
            if (in.byte() % 16 == 0) s.fname = (in.flag() ? "sub/" : "../") + s.fname;
        }
        s.si.group = static_cast<WFDB_Group>(group);
        s.si.spf = static_cast<int>(in.range(1, 4));
        // The signals of a FLAC file share one samples per frame (mostly).
        if (same_file && s.si.fmt > 500 && in.byte() % 4 != 0) s.si.spf = d[i - 1].si.spf;
        s.si.gain = static_cast<double>(in.range(0, 4000)) / 4.0;
        s.si.adcres = static_cast<int>(in.range(0, 32));
        s.si.adczero = static_cast<int>(in.range(-100, 100));
        s.si.baseline = in.flag() ? s.si.adczero : static_cast<int>(in.range(-2048, 2047));
        s.desc = short_text(in, 24);
        s.has_units = in.flag();
        if (s.has_units) s.units = short_text(in, 12);
        switch (in.byte() % 16) {
        case 0: s.si.fmt = static_cast<int>(in.range(-1, 400)); break;   // maybe illegal
        case 1: s.si.group += 1; break;                                  // out of order
        case 2: s.si.bsize = -1; break;
        default: break;
        }
    }
    for (Description &s : d) {
        s.si.fname = c_str(s.fname);
        s.si.desc = c_str(s.desc);
        s.si.units = s.has_units ? c_str(s.units) : nullptr;
    }
    return d;
}

// The bits a format stores of each value (8: differences; 0: nothing).
// Formats not listed here are written and read back unchecked.
int stored_bits(int fmt) {
    switch (fmt) {
    case 0: case 8: return fmt;
    case 80: return 8;
    case 212: return 12;
    case 310: case 311: return 10;
    case 16: case 61: case 160: return 16;
    case 24: case 524: return 24;
    case 32: return 32;
    case 508: return 8;
    case 516: return 16;
    default: return -1;
    }
}

// A value written in a format: what reading gives back, and the two sides
// of the checksum (the writer adds the value given, or the format's
// invalid code for the invalid sample; the reader adds the value stored).
struct Stored {
    WFDB_Sample read, added, stored;
};

Stored store(int fmt, WFDB_Sample v, WFDB_Sample &previous) {
    int bits = stored_bits(fmt);
    if (bits == 0) return {WFDB_INVALID_SAMPLE, 0, 0};
    if (fmt > 500) {
        // FLAC: values beyond the width are clamped into it, and the
        // checksum counts what is stored; the most negative value of the
        // width, like the invalid sample, stays the invalid sample.
        WFDB_Sample limit = static_cast<WFDB_Sample>((1L << (bits - 1)) - 1);
        if (v == WFDB_INVALID_SAMPLE || v == -limit - 1) return {WFDB_INVALID_SAMPLE, -limit - 1, -limit - 1};
        WFDB_Sample c = v > limit ? limit : v < -limit ? -limit : v;
        return {c, c, c};
    }
    if (fmt == 8) {
        // Steps of one signed byte from the previous sample.
        long long step = static_cast<long long>(v) - previous;
        if (step > 127) step = 127;
        if (step < -128) step = -128;
        previous = static_cast<WFDB_Sample>(static_cast<uint32_t>(previous) + static_cast<uint32_t>(step));
        return {previous, previous, previous};
    }
    // The invalid code is the most negative value of the width.
    uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    uint32_t sign = 1u << (bits - 1);
    WFDB_Sample code = static_cast<WFDB_Sample>(static_cast<int64_t>(0) - sign);
    WFDB_Sample added = v == WFDB_INVALID_SAMPLE ? code : v;
    uint32_t u = static_cast<uint32_t>(added) & mask;
    WFDB_Sample stored = static_cast<WFDB_Sample>(static_cast<int64_t>(u ^ sign) - static_cast<int64_t>(sign));
    return {stored == code ? WFDB_INVALID_SAMPLE : stored, added, stored};
}

// Sample values: small ones, ones near the edges of the formats' widths,
// the invalid sample, and anything at all.
WFDB_Sample sample_value(FuzzInput &in, uint32_t &noise) {
    if (in.empty()) {
        noise = noise * 1103515245u + 12345u;
        return static_cast<WFDB_Sample>(static_cast<int32_t>(noise) >> (noise & 15));
    }
    switch (in.byte() % 8) {
    case 0: return WFDB_INVALID_SAMPLE;
    case 1: return static_cast<WFDB_Sample>(static_cast<uint32_t>(in.bits(4)));
    case 2: {
        int bits[] = {8, 10, 12, 16, 24, 31};
        int b = bits[in.byte() % 6];
        return static_cast<WFDB_Sample>((in.flag() ? 1 : -1) * ((1LL << (b - 1)) - static_cast<long long>(in.range(-2, 2))));
    }
    default: return static_cast<WFDB_Sample>(in.range(-600, 600));
    }
}

// The calls of the write-through: putvec, with flushes, headers and info
// strings between frames. Returns the frames written.
int write_frames(FuzzInput &in, std::vector<WFDB_Sample> &written) {
    int frames = static_cast<int>(in.range(0, kMaxFrames));
    int values = wfdb_putvec_size();
    std::vector<WFDB_Sample> frame(static_cast<size_t>(values) + 1);
    uint32_t noise = static_cast<uint32_t>(in.remaining());
    std::string record = "w";
    for (int f = 0; f < frames; f++) {
        for (int i = 0; i < values; i++) frame[static_cast<size_t>(i)] = sample_value(in, noise);
        written.insert(written.end(), frame.begin(), frame.begin() + values);
        putvec(frame.data());
        switch (in.empty() ? 7 : in.byte() % 32) {
        case 0: wfdbflush(); break;
        case 1: newheader(c_str(record)); break;
        case 2: {
            std::string info = short_text(in, 40);
            putinfo(c_str(info));
            break;
        }
        default: break;
        }
    }
    return frames;
}

// The record as read back: every frame as written, then the end.
void check_readback(const std::vector<Description> &d, const std::vector<WFDB_Sample> &written,
                    int frames) {
    setgvmode(WFDB_LOWRES);
    OpenRecord rec("w");
    if (rec.status() != static_cast<int>(d.size()))
        fail("write_signal: isigopen of the record written gives %d, not %zu\n", rec.status(), d.size());
    std::vector<int> fmt, signal_of;
    for (size_t s = 0; s < d.size(); s++) {
        for (int k = 0; k < d[s].si.spf; k++) {
            fmt.push_back(d[s].si.fmt == 0 && d[s].fname != "~" ? 16 : d[s].si.fmt);
            signal_of.push_back(static_cast<int>(s));
        }
    }
    size_t values = fmt.size();
    if (wfdb_getframe_size() != static_cast<int>(values))
        fail("write_signal: frames of %d values read, %zu written\n", wfdb_getframe_size(), values);
    for (int f : fmt) {
        if (stored_bits(f) < 0) {
            read_vectors(frames + 10, true);
            return;
        }
    }
    // Format 8's steps start at each signal's first sample.
    std::vector<WFDB_Sample> expected(written.size()), previous(d.size());
    for (size_t i = values; i > 0 && frames > 0; i--) previous[signal_of[i - 1]] = written[i - 1];
    std::vector<uint32_t> added(values), stored(values);
    for (size_t k = 0; k < written.size(); k++) {
        size_t i = k % values;
        Stored s = store(fmt[i], written[k], previous[signal_of[i]]);
        expected[k] = s.read;
        added[i] += static_cast<uint32_t>(s.added);
        stored[i] += static_cast<uint32_t>(s.stored);
    }
    // Values beyond a format's width are stored cut to it but counted whole
    // in the checksum, so such a record ends with a checksum error at its
    // last frame instead of that frame.
    bool checksum_error = false;
    size_t value = 0;
    for (const Description &s : d) {
        uint32_t a = 0, b = 0;
        bool has_file = fmt[value] != 0;
        for (int k = 0; k < s.si.spf; k++, value++) {
            a += added[value];
            b += stored[value];
        }
        if (has_file && ((a ^ b) & 0xFFFF) != 0) checksum_error = true;
    }

    std::vector<WFDB_Sample> got(values + 1);
    for (int f = 0; f < frames; f++) {
        int r = getframe(got.data());
        if (checksum_error && f == frames - 1) {
            if (r != -4) fail("write_signal: the last frame gives %d, not a checksum error\n", r);
            return;
        }
        if (r < 0) fail("write_signal: frame %d of %d reads as %d\n", f, frames, r);
        for (size_t i = 0; i < values; i++) {
            WFDB_Sample want = expected[static_cast<size_t>(f) * values + i];
            if (got[i] != want)
                fail("write_signal: frame %d value %zu (format %d): wrote %d, read %d, expected %d\n", f,
                     i, fmt[i], written[static_cast<size_t>(f) * values + i], got[i], want);
        }
    }
    // A whole record: no checksum error, no short file. Reading goes on to
    // the end of the files, which may hold the zero padding of a last block
    // or of an unfinished 310/311 triple as a few more frames.
    for (int extra = 0; frames > 0; extra++) {
        int r = getframe(got.data());
        if (r == -1) break;
        if (r < 0 || extra > 2048)
            fail("write_signal: after the %d frames written, getframe gives %d\n", frames, r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CleanLibrary library;
    FuzzInput in(data, size);
    std::vector<Description> d = describe_signals(in);
    std::vector<WFDB_Siginfo> si;
    for (const Description &s : d) si.push_back(s.si);
    unsigned nsig = static_cast<unsigned>(si.size());
    if (in.flag()) setsampfreq(static_cast<double>(in.range(1, 4000)) / 2.0);
    if (in.flag()) {
        std::string base = in.flag() ? "12:34:56.789 24/12/2026" : "0:0:1";
        setbasetime(c_str(base));
    }
    if (in.flag()) setcfreq(static_cast<double>(in.range(0, 2000)));
    if (in.flag()) setbasecount(static_cast<double>(in.range(0, 1000)) / 8.0);

    int opened;
    if (in.byte() % 4 == 0) {
        // A template header for osigopen, with the same descriptions.
        std::string tmpl = "t";
        if (setheader(c_str(tmpl), si.data(), nsig) < 0) return 0;
        // Sometimes more signals than the template has.
        unsigned asked = nsig + (in.byte() % 8 == 0 ? 1 : 0);
        std::vector<WFDB_Siginfo> copies(asked);
        opened = osigopen(c_str(tmpl), copies.data(), asked);
        free_siginfo(copies, opened);
    } else {
        opened = osigfopen(si.data(), nsig);
    }
    if (opened != static_cast<int>(nsig)) return 0;

    bool prolog = in.byte() % 8 == 0;
    if (prolog) wfdbsetstart(static_cast<WFDB_Signal>(in.range(0, nsig)), static_cast<long>(in.range(0, 64)));
    std::vector<WFDB_Sample> written;
    int frames = write_frames(in, written);
    std::string record = "w";
    if (in.byte() % 16 == 0) {
        // Mostly not a record name; never one with a folder, which could
        // put the header anywhere on the machine.
        std::string name = short_text(in, 6);
        for (char &c : name)
            if (c == '/') c = '_';
        newheader(c_str(name));
    }
    if (newheader(c_str(record)) < 0) fail("write_signal: newheader fails\n");
    // Info strings go to the header, or to an info file of their own.
    bool info_file = in.byte() % 4 == 0;
    if (info_file) setinfo(c_str(record));
    std::string info = "written by the fuzz harness";
    putinfo(c_str(info));
    if (info_file) setinfo(nullptr);
    wfdbquit();
    // A byte offset declared for data that has none makes the readback
    // start elsewhere; such records are only read.
    if (prolog) {
        OpenRecord rec("w");
        read_vectors(kMaxFrames);
        return 0;
    }
    check_readback(d, written, frames);
    return 0;
}

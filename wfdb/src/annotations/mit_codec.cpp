// The MIT annotation format: a stream of little-endian 16-bit words, the
// code in bits 15-10 and the data in bits 9-0. An annotation is one word
// (its code and its interval from the previous annotation), followed by
// pseudo-words that refine it (SUB, CHN, NUM, AUX) or move the time of the
// next one (SKIP). The word 0 ends the file.
#include <cstring>
#include <limits>

#include "annotators.h"
#include "messages.h"

namespace wfdb {
namespace {

constexpr unsigned kSkip = 59;  // a 32-bit interval follows
constexpr unsigned kNum = 60;   // num, for this and later annotations
constexpr unsigned kSub = 61;   // subtyp, for this annotation only
constexpr unsigned kChn = 62;   // chan, for this and later annotations
constexpr unsigned kAux = 63;   // aux: (data & 0xFF) bytes follow, padded to even
constexpr unsigned kDataMask = 0x3FF;
constexpr long kMaxInterval = 1023;

bool read_bytes(InputAnnotator &ia, unsigned char *p, size_t n) {
    size_t got = std::fread(p, 1, n, ia.file);
    ia.offset += static_cast<long>(got);
    return got == n;
}

bool read_word(InputAnnotator &ia, unsigned &word) {
    unsigned char b[2];
    if (!read_bytes(ia, b, 2)) return false;
    word = get_le16(b);
    return true;
}

bool read_interval(InputAnnotator &ia, long &interval) {
    unsigned char b[4];
    if (!read_bytes(ia, b, 4)) return false;
    interval = get_pdp32(b);
    return true;
}

void start(InputAnnotator &ia) {
    ia.raw_time = 0;
    ia.chan = 0;
    ia.num = 0;
    ia.have_word = read_word(ia, ia.word);
    // SKIPs before the first annotation move its time.
    while (ia.have_word && (ia.word >> 10) == kSkip) {
        long interval;
        if (!read_interval(ia, interval)) {
            ia.have_word = false;
            return;
        }
        ia.raw_time += interval;
        ia.have_word = read_word(ia, ia.word);
    }
}

// The annotation in the word read ahead, with the pseudo-words after it.
// Data that stop after a complete annotation (no end word, a partial word,
// a cut SKIP) still deliver it; the next read reports the truncation. An
// annotation whose aux bytes are cut is not delivered.
ReadStatus read(InputAnnotator &ia, long &raw_time, WFDB_Annotation &a, unsigned char *aux) {
    if (!ia.have_word) return ReadStatus::truncated;
    if (ia.word == 0) return ReadStatus::end;
    ia.raw_time += ia.word & kDataMask;
    raw_time = ia.raw_time;
    a.anntyp = static_cast<char>(ia.word >> 10);
    a.subtyp = 0;
    a.aux = nullptr;
    for (;;) {
        unsigned word;
        if (!read_word(ia, word)) {
            ia.have_word = false;
            break;
        }
        unsigned code = word >> 10, data = word & kDataMask;
        if (code < kSkip) {
            ia.word = word;
            break;
        }
        if (code == kSkip) {
            long interval;
            if (!read_interval(ia, interval)) {
                ia.have_word = false;
                break;
            }
            ia.raw_time += interval;
        } else if (code == kNum) {
            ia.num = static_cast<signed char>(data);
        } else if (code == kSub) {
            a.subtyp = static_cast<signed char>(data);
        } else if (code == kChn) {
            ia.chan = static_cast<unsigned char>(data);
        } else {
            size_t n = data & 0xFF;
            if (!read_bytes(ia, aux + 1, n + (n & 1))) {
                ia.have_word = false;
                return ReadStatus::truncated;
            }
            aux[0] = static_cast<unsigned char>(n);
            aux[n + 1] = 0;
            a.aux = aux;
        }
    }
    a.chan = ia.chan;
    a.num = ia.num;
    return ReadStatus::ok;
}

bool write_bytes(OutputAnnotator &oa, const unsigned char *p, size_t n) {
    oa.bytes += static_cast<long>(n);
    return std::fwrite(p, 1, n, oa.file) == n && !std::ferror(oa.file);
}

// A SKIP holds a signed 32-bit step; readers add consecutive SKIPs, so a
// longer step is written as several. The SKIPs of one step are bounded so
// that no single annotation can fill a disk.
constexpr long kMaxSkipStep = 2147483647;
constexpr long kMaxSkips = 1L << 20;

long skips_needed(long step) { return (step >= 0 ? step / kMaxSkipStep : -(step / kMaxSkipStep)) + 1; }

bool holds_time(const OutputAnnotator &oa, const WFDB_Annotation &a) {
    long delta;
    bool fits = !__builtin_sub_overflow(a.time, oa.time, &delta) && delta != std::numeric_limits<long>::min() &&
                skips_needed(delta) <= kMaxSkips;
    if (fits) return true;
    report("putann: time %ld is too far from the previous annotation's (%ld) for annotation file %s\n", a.time,
           oa.time, oa.path.c_str());
    return false;
}

// Intervals are relative to the previous annotation written. An annotation
// whose code field is 0 (the null annotation, and codes that are 0 in the
// field's 6 bits, such as 64) always goes out as SKIPs and an interval of
// 1, so that its word can never be the end word 0; an interval that does
// not fit in 10 bits goes out as SKIPs and an interval of 0.
bool write(OutputAnnotator &oa, const WFDB_Annotation &a) {
    unsigned char out[6 + 2 * 5 + 255 + 1];
    size_t n = 0;
    auto word = [&](unsigned w) {
        put_le16(out + n, w & 0xFFFF);
        n += 2;
    };
    bool skips_written = true;
    auto skip = [&](long interval) {
        while (interval > kMaxSkipStep || interval < -kMaxSkipStep) {
            long part = interval > 0 ? kMaxSkipStep : -kMaxSkipStep;
            unsigned char one[6];
            put_le16(one, kSkip << 10);
            put_pdp32(one + 2, part);
            if (!write_bytes(oa, one, sizeof one)) skips_written = false;
            interval -= part;
        }
        word(kSkip << 10);
        put_pdp32(out + n, interval);
        n += 4;
    };

    long delta = a.time - oa.time;
    unsigned type = static_cast<unsigned>(static_cast<int>(a.anntyp));
    if ((type & 0x3F) == 0) {
        skip(delta - 1);
        delta = 1;
    } else if (delta > kMaxInterval || delta < 0) {
        skip(delta);
        delta = 0;
    }
    word((type << 10) + static_cast<unsigned>(delta));
    if (a.subtyp != 0) word((kSub << 10) | (static_cast<unsigned>(a.subtyp) & kDataMask));
    if (a.chan != oa.chan) word((kChn << 10) | a.chan);
    if (a.num != oa.num) word((kNum << 10) | (static_cast<unsigned>(a.num) & kDataMask));
    if (a.aux != nullptr && a.aux[0] != 0) {
        size_t len = a.aux[0];
        word((kAux << 10) | static_cast<unsigned>(len));
        std::memcpy(out + n, a.aux + 1, len);
        n += len;
        if (len & 1) out[n++] = 0;
    }
    return write_bytes(oa, out, n) && skips_written;
}

void finish(OutputAnnotator &oa) {
    const unsigned char end[2] = {0, 0};
    write_bytes(oa, end, 2);
}

}  // namespace

const InputCodec kMitInput = {start, read};
const OutputCodec kMitOutput = {write, finish, holds_time};

}  // namespace wfdb

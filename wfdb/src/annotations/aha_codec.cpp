// The AHA annotation format: 16-byte records (0, AHA code, time, serial
// number, MIT subtyp, MIT code, 6 aux bytes), ended by 0xFF bytes that
// fill the last 1024-byte block. chan and num are not stored; a reader
// finds the MIT code written in chan.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "annotators.h"
#include "codes.h"
#include "messages.h"

namespace wfdb {
namespace {

constexpr size_t kRecord = 16;
constexpr size_t kAuxBytes = 6;
constexpr long kBlock = 1024;
constexpr unsigned char kEnd = 0xFF;

void start(InputAnnotator &ia) {
    ia.raw_time = 0;
    ia.chan = 0;
    ia.num = 0;
}

ReadStatus read(InputAnnotator &ia, long &raw_time, WFDB_Annotation &a, unsigned char *aux) {
    unsigned char r[kRecord];
    size_t got = std::fread(r, 1, kRecord, ia.file);
    if (got >= 1 && r[0] == kEnd) return ReadStatus::end;
    if (got < kRecord) return ReadStatus::truncated;
    // Only whole records count, so that a position taken at the end meets
    // the end (or the cut record) again.
    ia.offset += static_cast<long>(kRecord);
    raw_time = get_pdp32(r + 2);
    if (static_cast<short>(get_le16(r + 6)) <= 0)
        report("getann: unexpected annot number in annotator %s\n", ia.name.c_str());
    a.anntyp = static_cast<char>(aha_to_mit(r[1]));
    a.subtyp = static_cast<signed char>(r[8]);
    // Noise ('U') is MIT noise with subtype -1, whatever the stored byte.
    if (r[1] == 'U' && r[8] == 0) a.subtyp = -1;
    a.chan = r[9];
    a.num = ia.num;
    if (r[10] != 0) {
        aux[0] = kAuxBytes;
        std::memcpy(aux + 1, r + 10, kAuxBytes);
        aux[kAuxBytes + 1] = 0;
        a.aux = aux;
    } else {
        a.aux = nullptr;
    }
    return ReadStatus::ok;
}

bool write_bytes(OutputAnnotator &oa, const unsigned char *p, size_t n) {
    oa.bytes += static_cast<long>(n);
    return std::fwrite(p, 1, n, oa.file) == n && !std::ferror(oa.file);
}

// Times are stored whole, in 32 bits.
bool holds_time(const OutputAnnotator &oa, const WFDB_Annotation &a) {
    if (a.time >= std::numeric_limits<int32_t>::min() && a.time <= std::numeric_limits<int32_t>::max()) return true;
    report("putann: time %ld cannot be written to AHA annotation file %s (its times are 32-bit numbers)\n",
           a.time, oa.path.c_str());
    return false;
}

bool write(OutputAnnotator &oa, const WFDB_Annotation &a) {
    unsigned char r[kRecord] = {};
    r[1] = mit_to_aha(static_cast<signed char>(a.anntyp), a.subtyp);
    put_pdp32(r + 2, a.time);
    put_le16(r + 6, ++oa.serial & 0xFFFF);
    r[8] = static_cast<unsigned char>(a.subtyp);
    r[9] = static_cast<unsigned char>(a.anntyp);
    if (a.aux != nullptr) std::memcpy(r + 10, a.aux + 1, std::min<size_t>(a.aux[0], kAuxBytes));
    return write_bytes(oa, r, kRecord);
}

// The fill always has at least one 0xFF byte: a file that ends on a block
// boundary gets a whole block more.
void finish(OutputAnnotator &oa) {
    unsigned char fill[kBlock];
    std::memset(fill, kEnd, sizeof fill);
    write_bytes(oa, fill, static_cast<size_t>(kBlock - oa.bytes % kBlock));
}

}  // namespace

const InputCodec kAhaInput = {start, read};
const OutputCodec kAhaOutput = {write, finish, holds_time};

}  // namespace wfdb

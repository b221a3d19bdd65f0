// wfdb_anntell, wfdb_annseek and wfdb_annreads: the read position of one
// input annotator, saved and restored without moving the others, and the
// number of annotations its file has given.
//
// A position is where the decoder was before the annotation that the next
// getann delivers, so that going back there reads that annotation again
// from the file, with the chan and num it carried, whatever order the
// file's times are in (iannsettime can only search by time).
#include <wfdb/wfdb.h>

#include "annotators.h"
#include "messages.h"

namespace wfdb {
namespace {

enum Slot { kOffset, kRawTime, kState, kSerial };

void pack(const InputAnnotator &ia, const DecoderPosition &p, WFDB_Annpos &pos) {
    pos.opaque[kOffset] = p.offset;
    pos.opaque[kRawTime] = p.raw_time;
    pos.opaque[kState] = static_cast<long long>(p.word & 0xFFFFu) | static_cast<long long>(p.chan) << 16 |
                         static_cast<long long>(static_cast<unsigned char>(p.num)) << 24 |
                         static_cast<long long>(p.have_word) << 32;
    pos.opaque[kSerial] = static_cast<long long>(ia.serial);
}

DecoderPosition unpack(const WFDB_Annpos &pos) {
    DecoderPosition p;
    long long state = pos.opaque[kState];
    p.offset = static_cast<long>(pos.opaque[kOffset]);
    p.raw_time = static_cast<long>(pos.opaque[kRawTime]);
    p.word = static_cast<unsigned>(state & 0xFFFF);
    p.chan = static_cast<unsigned char>((state >> 16) & 0xFF);
    p.num = static_cast<signed char>(static_cast<unsigned char>((state >> 24) & 0xFF));
    p.have_word = ((state >> 32) & 1) != 0;
    return p;
}

InputAnnotator *checked(WFDB_Annotator an, const char *caller) {
    InputAnnotator *ia = input_annotator(an);
    if (ia == nullptr) report("%s: can't read annotator %d\n", caller, static_cast<int>(an));
    return ia;
}

}  // namespace
}  // namespace wfdb

extern "C" int wfdb_anntell(WFDB_Annotator an, WFDB_Annpos *pos) {
    using namespace wfdb;
    InputAnnotator *ia = checked(an, "wfdb_anntell");
    if (ia == nullptr || pos == nullptr) return -2;
    pack(*ia, ia->have_next ? ia->before_next : decoder_position(*ia), *pos);
    return 0;
}

extern "C" int wfdb_annseek(WFDB_Annotator an, const WFDB_Annpos *pos) {
    using namespace wfdb;
    InputAnnotator *ia = checked(an, "wfdb_annseek");
    if (ia == nullptr || pos == nullptr) return -2;
    if (pos->opaque[kSerial] != static_cast<long long>(ia->serial) || pos->opaque[kOffset] < 0) {
        report("wfdb_annseek: the position was not taken from annotator %d\n", static_cast<int>(an));
        return -2;
    }
    if (!restore_decoder(*ia, unpack(*pos))) {
        report("wfdb_annseek: improper seek on annotator %d\n", static_cast<int>(an));
        return -1;
    }
    return 0;
}

extern "C" long wfdb_annreads(WFDB_Annotator an) {
    wfdb::InputAnnotator *ia = wfdb::input_annotator(an);
    return ia == nullptr ? -1 : ia->reads;
}

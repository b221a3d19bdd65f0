/*
 * Maps a format number to its constant decoder table; format 212 alone asks a function which table
 * to use.
 */
#include "decoder.h"

namespace wfdb {

const Decoder *decoder_for(int fmt) {
    switch (fmt) {
    case 0: return &kDecodeNull;
    case 8: return &kDecode8;
    case 16: return &kDecode16;
    case 61: return &kDecode61;
    case 80: return &kDecode80;
    case 160: return &kDecode160;
    case 212: return fastest_decoder_212();
    case 310: return &kDecode310;
    case 311: return &kDecode311;
    case 24: return &kDecode24;
    case 32: return &kDecode32;
#ifdef WFDB_WITH_FLAC
    // In a build without FLAC these numbers reach the default and give nullptr.
    case 508: return &kDecode508;
    case 516: return &kDecode516;
    case 524: return &kDecode524;
#endif
    default: return nullptr;
    }
}

}  // namespace wfdb

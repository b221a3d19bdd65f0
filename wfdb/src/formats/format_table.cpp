/*
 * Answers questions about a format by a switch on its number: whether this build accepts it, its
 * default resolution and its code for an invalid sample. Numbers without a case of their own take
 * the default branch.
 */
#include "format_table.h"

namespace wfdb {

bool is_legal_format(int fmt) {
    switch (fmt) {
    case 0: case 8: case 16: case 24: case 32: case 61:
    case 80: case 160: case 212: case 310: case 311:
        return true;
#ifdef WFDB_WITH_FLAC
    case 508: case 516: case 524:
        return true;
#endif
    default:
        return false;
    }
}

bool is_flac_format(int fmt) { return fmt == 508 || fmt == 516 || fmt == 524; }

// Meaningful only where is_flac_format holds: 516 gives 16.
int flac_bits(int fmt) { return fmt - 500; }

int default_adcres(int fmt) {
    switch (fmt) {
    case 80: case 508: return 8;
    case 160: case 516: return 16;
    case 524: return 24;
    case 212: return 12;
    case 310: case 311: return 10;
    default: return WFDB_DEFRES;
    }
}

WFDB_Sample invalid_code(int fmt) {
    switch (fmt) {
    case 80: case 508: return -128;
    case 212: return -2048;
    case 310: case 311: return -512;
    // -8388608, the lowest 24-bit two's complement value.
    case 24: case 524: return -(1 << 23);
    case 32: return -2147483647 - 1;
    default: return WFDB_INVALID_SAMPLE;
    }
}

}  // namespace wfdb

/*
 * Finds a format's decoder through its table row, nullptr without one.
 */
#include "decoder.h"

#include "format_table.h"

namespace wfdb {

const Decoder *decoder_for(int fmt) {
    const FormatRow *row = format_row(fmt);
    return row ? row->decoder() : nullptr;
}

}  // namespace wfdb

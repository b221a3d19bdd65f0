/*
 * Accepts format numbers whose table row yields a decoder.
 */
#include "format_table.h"

namespace wfdb {

bool is_legal_format(int fmt) {
    const FormatRow *row = format_row(fmt);
    // Unknown numbers stop at the null row.
    return row != nullptr && row->decoder() != nullptr;
}

}  // namespace wfdb

// The frame encoder of the compressed formats: values are clamped to the
// format's range and stored as they are, for the group's sink to compress.
// The checksum adds the stored value, so that it describes the file.
#include <cstring>

#include "encode.h"
#include "format_table.h"

namespace wfdb {
namespace {

template <int Fmt>
inline void store_value(EncodeState &, SignalTally &tally, WFDB_Sample v, unsigned char *&out) {
    constexpr WFDB_Sample code = invalid_code(Fmt);
    v = stored_within(code, v);
    tally.cksum += static_cast<uint32_t>(v);
    std::memcpy(out, &v, sizeof v);
    out += sizeof v;
}

template <int Fmt>
void store_frame(EncodeState &state, const WFDB_Sample *values) {
    for_each_value(state, values, store_value<Fmt>);
}

}  // namespace

FrameEncoder sample_store_encoder(int fmt) {
    switch (fmt) {
    case 508: return store_frame<508>;
    case 524: return store_frame<524>;
    default: return store_frame<516>;
    }
}

bool writes_through_sink(int fmt) { return is_flac_format(fmt); }


}  // namespace wfdb

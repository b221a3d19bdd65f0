// A build without libFLAC: the FLAC formats have no decoder, which makes
// them illegal, and no sink to write through.
#include "decoder.h"
#include "encode.h"

namespace wfdb {

template <> const Decoder *flac_decoder<508>() { return nullptr; }
template <> const Decoder *flac_decoder<516>() { return nullptr; }
template <> const Decoder *flac_decoder<524>() { return nullptr; }

std::unique_ptr<SampleSink> open_sample_sink(int, std::FILE *, unsigned, int, const char *) { return nullptr; }

}  // namespace wfdb

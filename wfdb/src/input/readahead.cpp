// wfdb_readahead: a caller that will read n frames says so first, so that
// the signal files learn which bytes will be read, and a remote file
// fetches them in a few large requests instead of page after page.
#include <climits>

#include <wfdb/wfdb.h>

#include "path.h"
#include "state.h"

namespace wfdb::input {

void FileGroup::expect_frames(long n) const {
    // A compressed file's bytes do not follow from the frames.
    if (source_ || n <= 0) return;
    // The end of the unit that holds the last of those frames' samples
    // (the whole file where that overflows).
    long last = 0, samples = 0, bytes = 0, to = 0;
    bool fits = !__builtin_add_overflow(frame_of(rd_), n, &last) &&
                !__builtin_mul_overflow(last, static_cast<long>(values_), &samples) &&
                !__builtin_mul_overflow(samples / decoder_.unit_samples + 1, static_cast<long>(decoder_.unit_bytes),
                                        &bytes) &&
                !__builtin_add_overflow(bytes, offset_, &to);
    if (!fits) to = LONG_MAX;
    if (to > file_pos_) expect_read(file_, file_pos_, to);
}

void announce_frames(long n) {
    for (const auto &g : state().groups)
        if (auto *f = dynamic_cast<const FileGroup *>(g.get())) f->expect_frames(n);
}

}  // namespace wfdb::input

extern "C" void wfdb_readahead(long nframes) { wfdb::input::announce_frames(nframes); }

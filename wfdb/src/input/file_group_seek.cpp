// Positioning a file group: seeks (into a packed unit, past the end, in a
// compressed stream), the return to the end of the prolog, and the frames
// a file can hold.
#include "group.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "messages.h"
#include "path.h"

namespace wfdb::input {

int FileGroup::seek_source(long t) {
    bool ok = t <= LONG_MAX / values_ && source_->seek(t);
    untouched_ = false;
    clear_buffers(t);
    tail_known_ = 0;
    primed_ = false;
    file_ended_ = source_failed_ = false;
    end_reads_ = 0;
    checks_ = false;
    update_fast_end();
    if (ok) return 0;
    // The next read reports the source's failure.
    report("isigsettime: improper seek on signal group %d\n", number_);
    return -1;
}

int FileGroup::seek(long t) {
    if (source_) return seek_source(t);
    // Frame t's first sample, the packed unit that holds it and how far
    // into that unit it lies.
    bool past_end = t > LONG_MAX / values_;
    long unit = 0, skip = 0, pos = 0;
    if (!past_end) {
        long sample = t * values_;
        unit = sample / decoder_.unit_samples;
        skip = sample % decoder_.unit_samples;
        past_end = unit > (LONG_MAX - offset_) / decoder_.unit_bytes;
        if (!past_end) pos = offset_ + unit * decoder_.unit_bytes;
    }
    untouched_ = false;
    long length = file_length(file_);
    if (past_end || (length >= 0 && pos > length)) {
        // Beyond the end of the data: reads fail from now on, and the
        // counters go on as they were.
        clear_buffers(frame_of(rd_));
        tail_known_ = 0;
        primed_ = false;
        raw_pos_ = raw_len_ = 0;
        file_ended_ = true;
        drop_ = 0;
        update_fast_end();
        return -1;
    }
    if (std::fseek(file_, pos, SEEK_SET) != 0) {
        report("isigsettime: improper seek on signal group %d\n", number_);
        return -1;
    }
    file_pos_ = pos;
    clear_buffers(t);
    tail_known_ = 0;
    primed_ = false;
    raw_pos_ = raw_len_ = 0;
    file_ended_ = false;
    drop_ = skip;
    end_reads_ = 0;
    // After any repositioning the length and checksum can no longer be
    // judged.
    checks_ = false;
    update_fast_end();
    return 0;
}

long FileGroup::frames_hint() const {
    // A compressed file's size says nothing of its frames; its stream's
    // header does.
    if (source_) return source_->frames();
    // A remote file's length is known from its first answer, so counting
    // need not fetch its pages a second time.
    long length = file_length(file_);
    if (length < 0) return -1;
    long bytes = std::max(0L, length - offset_);
    long units = bytes / decoder_.unit_bytes + (bytes % decoder_.unit_bytes != 0);
    if (units > LONG_MAX / decoder_.unit_samples) return LONG_MAX / values_;
    return units * decoder_.unit_samples / values_;
}

void FileGroup::rewind_prolog() {
    // Nothing read yet: the group is at frame 0 already. Positioning there
    // counts as a seek, which ends the checks, unless the file stops short
    // of its prolog: that seek fails and changes nothing, and the first
    // read meets the unexpected end of the file.
    if (untouched_) {
        long length = file_length(file_);
        bool short_file = length >= 0 && offset_ > length;
        if (!short_file) {
            checks_ = false;
            update_fast_end();
        }
        return;
    }
    seek(0);
}

}  // namespace wfdb::input

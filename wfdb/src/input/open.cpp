// isigopen: reading a record's header and opening its signal groups.
#include <cstdlib>
#include <cstring>

#include <wfdb/wfdb.h>

#include "bounds.h"
#include "convert.h"
#include "formats/decoder.h"
#include "formats/format_table.h"
#include "header.h"
#include "messages.h"
#include "output.h"
#include "params.h"
#include "path.h"
#include "open.h"
#include "state.h"

namespace wfdb::input {

char *copy_string(const std::string &s) {
    char *copy = static_cast<char *>(std::malloc(s.size() + 1));
    if (copy != nullptr) std::memcpy(copy, s.c_str(), s.size() + 1);
    return copy;
}

// A description the caller owns: its strings are its own to free().
void describe_owned(const InputSignal &s, WFDB_Siginfo &info) {
    describe_signal(s.line, info);
    info.group = static_cast<WFDB_Group>(s.group);
    info.fname = copy_string(s.line.fname);
    info.desc = copy_string(s.line.desc);
    info.units = s.line.has_units ? copy_string(s.line.units) : nullptr;
}

std::unique_ptr<Group> open_group(const Header &h, size_t first, size_t last, int number,
                                  int first_signal, bool segment) {
    // The header bounds the frame size, so slots fit an int.
    std::vector<GroupSignal> members;
    int slot = 0;
    for (size_t i = first; i < last; i++) {
        const SignalLine &line = h.signals[i];
        members.push_back(GroupSignal{first_signal + static_cast<int>(i - first), slot, line.spf, line.skew,
                                      line.nsamp, line.cksum, line.initval});
        slot += line.spf;
    }
    const SignalLine &line = h.signals[first];
    if (line.fmt == 0) return std::make_unique<NullGroup>(std::move(members), h.nsamples, segment);
    const Decoder *decoder = decoder_for(line.fmt);
    if (decoder == nullptr) return nullptr;
    // An EDF file is found again as its header was, by the record's name.
    std::FILE *file = open_input_file(h.edf ? h.record.c_str() : line.fname.c_str(), nullptr);
    if (file == nullptr) return nullptr;
    std::unique_ptr<FrameSource> source;
    if (decoder->open_source != nullptr) {
        // One channel per signal: the signals must agree on their frame.
        for (size_t i = first; i < last; i++) {
            if (h.signals[i].spf != line.spf) {
                report("isigopen: the signals of %s differ in samples per frame\n", line.fname.c_str());
                close_file(file);
                return nullptr;
            }
        }
        source = decoder->open_source(file, {line.fname.c_str(), static_cast<int>(last - first), line.spf,
                                             flac_bits(line.fmt)});
        if (source == nullptr) return nullptr;
    }
    // Checksums are not verified in the segments of a multi-segment record,
    // nor in EDF data, which have none.
    FileRules rules;
    rules.verify_checksums = !segment && !h.edf;
    rules.rewind_at_start = !h.edf;
    return std::make_unique<FileGroup>(file, *decoder, std::move(members), line.offset, number, rules,
                                       std::move(source));
}

int open_groups(const Header &h, int room) {
    InputState &st = state();
    int opened = 0;
    // Signals added to those open ('+') stay within the bounds of one record.
    long frame_samples = 0;
    for (const InputSignal &s : st.signals) frame_samples += s.line.spf;
    size_t first = 0;
    while (first < h.signals.size()) {
        size_t last = first + 1;
        while (last < h.signals.size() && h.signals[last].group == h.signals[first].group) last++;
        int size = static_cast<int>(last - first);
        long samples = 0;
        for (size_t i = first; i < last; i++) samples += h.signals[i].spf;
        if (opened + size <= room &&
            (frame_samples + samples > kMaxFrameSamples || static_cast<long>(st.groups.size()) >= kMaxSignalGroups)) {
            report("isigopen: signals of record %s not added: the open signals would exceed %ld samples per "
                   "frame or %ld signal files\n",
                   h.record.c_str(), kMaxFrameSamples, kMaxSignalGroups);
            break;
        }
        // A group is opened whole or not at all.
        if (opened + size <= room) {
            int number = static_cast<int>(st.groups.size());
            int first_signal = static_cast<int>(st.signals.size());
            std::unique_ptr<Group> group = open_group(h, first, last, number, first_signal, false);
            if (group != nullptr) {
                st.groups.push_back(std::move(group));
                for (size_t i = first; i < last; i++) {
                    InputSignal s;
                    s.line = h.signals[i];
                    s.group = number;
                    st.signals.push_back(std::move(s));
                }
                opened += size;
                frame_samples += samples;
            }
        }
        first = last;
    }
    return opened;
}

void update_conversion_table() {
    InputState &st = state();
    std::vector<WFDB_Siginfo> infos(st.signals.size());
    for (size_t i = 0; i < st.signals.size(); i++) {
        describe_signal(st.signals[i].line, infos[i]);
        infos[i].group = static_cast<WFDB_Group>(st.signals[i].group);
    }
    set_conversion_table(infos.data(), static_cast<unsigned>(infos.size()));
}

}  // namespace wfdb::input

extern "C" int isigopen(char *record, WFDB_Siginfo *siarray, int nsig) {
    using namespace wfdb;
    using namespace wfdb::input;
    InputState &st = state();
    if (record == nullptr) {
        report("init: can't open header for record %s\n", "");
        return -1;
    }
    // "+record" adds its signals to those open; otherwise they are closed,
    // and so is any multi-segment record. A record opened afresh takes
    // its frequencies, length and base time from its own header, as the
    // first record of a process does, unless a record is being written:
    // that one keeps the frequency it is written at.
    bool add = *record == '+';
    if (add) {
        record++;
    } else {
        close_signals();
        if (!output_signals_open()) restart_record_params();
    }
    strip_hea(record);
    set_current_record(record);

    Header h;
    int status = read_header(record, h);
    if (status < 0) return status;
    update_sfreq_after_header(h);
    if (h.multi_segment) return open_multi_segment(record, h, siarray, nsig, add);
    // Signals are not added to those of a multi-segment record.
    if (add && st.segments.active) {
        report("isigopen: signals of record %s cannot be added to those of a multi-segment record\n", record);
        return -2;
    }
    if (h.nsig == 0) {
        if (nsig != 0) report("isigopen: record %s has no signals\n", record);
        return 0;
    }
    if (nsig <= 0) {
        // Only the count is asked for, with descriptions that stay valid
        // until the next header is read.
        const Header *kept = last_header();
        if (siarray != nullptr && kept != nullptr) {
            for (int i = 0; i < -nsig && i < h.nsig; i++) describe_signal(kept->signals[static_cast<size_t>(i)], siarray[i]);
        }
        return h.nsig;
    }

    size_t before = st.signals.size();
    int opened = open_groups(h, nsig < h.nsig ? nsig : h.nsig);
    if (opened == 0) {
        report("isigopen: none of the signals for record %s is readable\n", record);
        update_conversion_table();
        return 0;
    }
    signals_changed();
    update_sfreq();
    if (siarray != nullptr) {
        for (int i = 0; i < opened; i++) describe_owned(st.signals[before + static_cast<size_t>(i)], siarray[i]);
    }
    update_conversion_table();
    return opened;
}

// annopen, then (only if that succeeded) isigopen.
extern "C" int wfdbinit(char *record, WFDB_Anninfo *aiarray, unsigned int nann, WFDB_Siginfo *siarray,
                        unsigned int nsig) {
    int status = annopen(record, aiarray, nann);
    if (status < 0) return status;
    return isigopen(record, siarray, static_cast<int>(nsig));
}

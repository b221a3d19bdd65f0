// Multi-segment records: isigopen of a master header, and reading and
// seeking across its segments.
#include "segments.h"

#include <cmath>
#include <climits>

#include "convert.h"
#include "messages.h"
#include "open.h"
#include "params.h"
#include "state.h"

namespace wfdb::input {
namespace {

bool is_null_segment(const SegmentLine &s) { return s.name == "~"; }

// A null segment: every signal of the layout invalid for `length` frames,
// already laid out as the layout is.
std::unique_ptr<Group> null_segment_group(long length) {
    // Slots follow the same running sum as signals_changed: with 1, 4 and 2 samples per frame the
    // signals start at slots 0, 1 and 5.
    InputState &st = state();
    Segments &sg = st.segments;
    std::vector<GroupSignal> members;
    int slot = 0;
    for (size_t i = 0; i < st.signals.size(); i++) {
        int spf = st.signals[i].line.spf;
        members.push_back(GroupSignal{static_cast<int>(i), slot, spf, 0, length, 0, 0});
        slot += spf;
    }
    // Frames of a variable layout still pass through map_variable_frame, so the sources are set to
    // the identity: each signal is taken from its own place, and the default as_is copies it
    // unchanged.
    if (sg.variable) {
        sg.raw.assign(static_cast<size_t>(st.values) + 1, 0);
        sg.sources.assign(st.signals.size(), Segments::Source());
        for (size_t i = 0; i < st.signals.size(); i++) sg.sources[i].value = st.signals[i].value;
    }
    return std::make_unique<NullGroup>(std::move(members), length, true);
}

// Variable layout: each signal of the layout is the segment's signal of the
// same description, rescaled to the layout's gain and baseline.
void match_signals(const Header &h) {
    // Takes the places of the segment's signals in its own frame from a running sum of their
    // samples per frame, then looks up each layout signal by description. The layout's value
    // offsets are not used here; map_variable_frame applies them.
    InputState &st = state();
    Segments &sg = st.segments;
    std::vector<int> values;
    int value = 0;
    for (const SignalLine &line : h.signals) {
        values.push_back(value);
        value += line.spf;
    }
    sg.raw.assign(static_cast<size_t>(value) + 1, 0);
    // Starts with each source absent (value -1), so a layout signal without a match reads as
    // invalid and nothing is left over from the previous segment.
    sg.sources.assign(st.signals.size(), Segments::Source());
    for (size_t i = 0; i < st.signals.size(); i++) {
        const SignalLine &want = st.signals[i].line;
        for (size_t j = 0; j < h.signals.size(); j++) {
            const SignalLine &have = h.signals[j];
            // The samples per frame must agree too, as map_variable_frame copies value for value.
            // The first match wins when descriptions repeat.
            if (have.desc != want.desc || have.spf != want.spf) continue;
            Segments::Source &src = sg.sources[i];
            src.value = values[j];
            double gain_out = want.gain != 0 ? want.gain : WFDB_DEFGAIN;
            double gain_in = have.gain != 0 ? have.gain : WFDB_DEFGAIN;
            src.scale = gain_out / gain_in;
            // Keeps the physical value. From gain 100, baseline 50 to gain 200, baseline 0: scale
            // 2, shift -100, so a stored 150 (1 unit) becomes 200, again 1 unit.
            src.shift = want.baseline - src.scale * have.baseline;
            src.as_is = src.scale == 1 && src.shift == 0;
            // Below 1, neighbouring values fall together: at scale 0.5 and shift 0, both 4 and 5
            // become 2.
            if (src.scale < 1)
                report("warning (init):\n loss of precision in signal %d of segment %s\n", static_cast<int>(i),
                       h.record.c_str());
            break;
        }
    }
}

}  // namespace

// Collects the new groups in a local list, so that when a header or signal file fails to open, the
// groups being read and the current segment number stay as they were.
int open_segment(int k) {
    InputState &st = state();
    Segments &sg = st.segments;
    if (k < 0 || k >= static_cast<int>(sg.list.size())) return -1;
    const SegmentLine &seg = sg.list[static_cast<size_t>(k)];
    std::vector<std::unique_ptr<Group>> groups;
    std::vector<int> signal_groups(st.signals.size(), 0);
    if (is_null_segment(seg)) {
        groups.push_back(null_segment_group(seg.nsamp));
    } else {
        Header h;
        int status = read_header(seg.name.c_str(), h, HeaderUse::segment);
        // A segment's header sets the frequency to its frame rate; the
        // record's, in high resolution a multiple of it, stays (seeks and
        // time conversions are in its samples).
        update_sfreq();
        // Tested only after update_sfreq, so the record's frequency is restored even when reading
        // the header failed.
        if (status < 0) return -1;
        // A fixed layout has the same signals, frame for frame, in every
        // segment; anything else could not be read into the caller's
        // buffers.
        if (!sg.variable) {
            if (h.signals.size() != st.signals.size()) return -1;
            for (size_t i = 0; i < h.signals.size(); i++) {
                if (h.signals[i].spf != st.signals[i].line.spf) return -1;
                signal_groups[i] = static_cast<int>(h.signals[i].group);
            }
            sg.descriptions.clear();
            for (const SignalLine &line : h.signals) sg.descriptions.push_back(line.desc);
        }
        size_t first = 0;
        while (first < h.signals.size()) {
            // Consecutive lines with the same group number form one group: numbers 0, 0, 1 give
            // the ranges [0, 2) and [2, 3).
            size_t last = first + 1;
            while (last < h.signals.size() && h.signals[last].group == h.signals[first].group) last++;
            auto group = open_group(h, first, last, static_cast<int>(groups.size()), static_cast<int>(first), true);
            if (group == nullptr) return -1;
            groups.push_back(std::move(group));
            first = last;
        }
        if (sg.variable) match_signals(h);
    }
    // This destroys the old groups, to which st.direct and st.run_groups still point;
    // groups_changed below must rebuild both before the next read.
    st.groups = std::move(groups);
    sg.current = k;
    if (!sg.variable)
        for (size_t i = 0; i < st.signals.size(); i++) st.signals[i].group = signal_groups[i];
    groups_changed();
    return 0;
}

// A failed open leaves the current segment number alone, so calling again tries the same segment.
int next_segment() {
    Segments &sg = state().segments;
    int k = sg.current + 1;
    if (k >= static_cast<int>(sg.list.size())) return 1;
    if (open_segment(k) < 0) {
        report("getvec: error opening segment %s\n", sg.list[static_cast<size_t>(k)].name.c_str());
        return -1;
    }
    return 0;
}

int seek_segments(unsigned g, long t) {
    InputState &st = state();
    Segments &sg = st.segments;
    // The end itself is out of range: with 150 frames in total, 149 is the last frame that can be
    // sought.
    if (t >= sg.total) {
        report("isigsettime: improper seek on signal group %d\n", static_cast<int>(g));
        return -1;
    }
    // The segment that holds frame t.
    int k = sg.first_data;
    // Keeps the last non-empty segment starting at or before t. Lengths 0, 100, 0, 50 start at 0,
    // 0, 100, 100: frame 99 is in segment 1, frame 100 in segment 3, and the empty segment 2 is
    // passed over.
    for (int i = sg.first_data; i < static_cast<int>(sg.list.size()); i++) {
        if (sg.list[static_cast<size_t>(i)].nsamp > 0 && sg.starts[static_cast<size_t>(i)] <= t) k = i;
    }
    // Opening replaces the groups together. When isigsettime moves them one after another, the
    // first call opens the segment and the later ones find it current and just seek.
    if (k != sg.current && open_segment(k) < 0) {
        report("isigsettime: can't open segment %s\n", sg.list[static_cast<size_t>(k)].name.c_str());
        return -1;
    }
    // Segments may differ in their number of groups, so the caller's check against the previous
    // segment does not cover this one.
    if (g >= st.groups.size()) {
        report("isgsettime: incorrect signal group number %d\n", static_cast<int>(g));
        return -2;
    }
    return st.groups[g]->seek(t - sg.starts[static_cast<size_t>(k)]);
}

void map_variable_frame(WFDB_Sample *vector) {
    InputState &st = state();
    Segments &sg = st.segments;
    for (size_t i = 0; i < st.signals.size(); i++) {
        const Segments::Source &src = sg.sources[i];
        WFDB_Sample *out = vector + st.signals[i].value;
        int spf = st.signals[i].line.spf;
        for (int j = 0; j < spf; j++) {
            if (src.value < 0) {
                out[j] = WFDB_INVALID_SAMPLE;
                continue;
            }
            WFDB_Sample v = sg.raw[static_cast<size_t>(src.value + j)];
            // The invalid code must bypass the scaling, which would turn it into an ordinary
            // value.
            if (v == WFDB_INVALID_SAMPLE || src.as_is) {
                out[j] = v;
                continue;
            }
            // Rounds toward zero, so 2.5 gives 2 and -2.5 gives -2. The limits are applied before
            // the cast, since converting an out-of-range double to int is undefined.
            double x = std::trunc(v * src.scale + src.shift);
            out[j] = x >= INT_MAX ? INT_MAX : x <= INT_MIN ? INT_MIN : static_cast<WFDB_Sample>(x);
        }
    }
}

// With nsig at or below 0 it only describes: -3 for a record of 8 signals fills at most 3 entries,
// returns 8 and opens nothing. A positive nsig must have room for the whole layout.
int open_multi_segment(const char *record, const Header &master, WFDB_Siginfo *siarray, int nsig, bool add) {
    InputState &st = state();
    if (add) {
        report("isigopen: multi-segment record %s cannot be added to open signals\n", record);
        return -2;
    }
    Segments sg;
    sg.list = master.segments;
    long start = 0;
    for (const SegmentLine &s : sg.list) {
        sg.starts.push_back(start);
        // Saturates instead of overflowing. Lengths 1000 and 500 give starts 0 and 1000 and a
        // total of 1500.
        start = s.nsamp > LONG_MAX - start ? LONG_MAX : start + s.nsamp;
    }
    sg.total = start;
    // A first segment of length 0 only lays out the signals (variable
    // layout); otherwise the first real segment describes them.
    sg.variable = !sg.list.empty() && sg.list[0].nsamp == 0;
    sg.first_data = sg.variable ? 1 : 0;
    int described = -1;
    for (size_t i = 0; i < sg.list.size(); i++) {
        if (!is_null_segment(sg.list[i])) {
            described = static_cast<int>(i);
            break;
        }
    }
    // A variable layout must be described by its own first segment. In a fixed layout, leading
    // null segments are skipped for the description, yet reading still begins with them.
    if (described < 0 || (sg.variable && described != 0)) {
        if (nsig != 0) report("isigopen: record %s has no signals\n", record);
        return 0;
    }
    Header h;
    int status = read_header(sg.list[static_cast<size_t>(described)].name.c_str(), h, HeaderUse::segment);
    if (status < 0) return status;
    if (h.nsig == 0) {
        if (nsig != 0) report("isigopen: record %s has no signals\n", record);
        return 0;
    }
    if (nsig <= 0) {
        // The header h is gone on return, so the entries are filled from the kept header.
        const Header *kept = last_header();
        if (siarray != nullptr && kept != nullptr)
            for (int i = 0; i < -nsig && i < h.nsig; i++)
                describe_signal(kept->signals[static_cast<size_t>(i)], siarray[i]);
        return h.nsig;
    }
    // The signals of a multi-segment record are opened all together.
    if (nsig < h.nsig) {
        report("isigopen: none of the signals for record %s is readable\n", record);
        update_conversion_table();
        return 0;
    }
    for (const SignalLine &line : h.signals) {
        InputSignal s;
        s.line = line;
        s.group = static_cast<int>(line.group);
        st.signals.push_back(std::move(s));
    }
    sg.active = true;
    // The segment list and the signals must be in place before open_segment, which reads both, and
    // signals_changed must first compute the value offsets that null segments copy.
    st.segments = std::move(sg);
    signals_changed();
    int first = st.segments.first_data;
    if (first >= static_cast<int>(st.segments.list.size())) {
        // A layout and no data: the data end at the first read, after the
        // last segment.
        st.groups.push_back(null_segment_group(0));
        st.segments.current = static_cast<int>(st.segments.list.size()) - 1;
        groups_changed();
    } else if (open_segment(first) < 0) {
        report("isigopen: none of the signals for record %s is readable\n", record);
        // Also drops the signals and segment list stored above, so a failed open leaves no
        // half-open record.
        close_signals();
        update_conversion_table();
        return 0;
    }
    update_sfreq();
    if (siarray != nullptr)
        for (size_t i = 0; i < st.signals.size(); i++) describe_owned(st.signals[i], siarray[i]);
    update_conversion_table();
    return static_cast<int>(st.signals.size());
}

}  // namespace wfdb::input

// wfdb_getvecs and wfdb_getframes: runs of getvec or getframe calls in one.
// Frames that need no check are copied straight out of the groups' decoded
// blocks, when no group is skewed (in high resolution with equal samples
// per frame, each frame as the vectors of its samples); every other read
// (a refill, a length or checksum check, the end of the data, a skew
// window, a segment boundary, a resolution mode, a read at frame 0 of a
// group with a prolog) is one ordinary call, so results, codes and
// messages are those of n single calls.
#include <algorithm>
#include <climits>

#include <wfdb/wfdb.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "bounds.h"

#include "state.h"

namespace wfdb::input {
namespace {

// Frames decoded at a time for high-resolution runs.
constexpr long kHeldRunFrames = 64;

// Frames the groups can all give straight from their blocks, at most n
// (none without such groups: a segment boundary may have changed them).
long run_length(const InputState &st, long n) {
    if (st.run_groups.empty()) return 0;
    for (const FileGroup *g : st.run_groups) n = std::min(n, g->fast_frames());
    return n;
}

// High resolution with every signal at ISPFMAX samples per frame (EDF
// files): whole frames from the blocks, each handed out as ISPFMAX vectors,
// vector k taking sample k of every signal. At most `vectors` vectors, at a
// frame boundary; returns how many were written.
long take_sample_rows(InputState &st, WFDB_Sample *out, long vectors) {
    const long m = st.spf_max;
    const size_t nsig = st.signals.size();
    long n = run_length(st, std::min(vectors / m, kHeldRunFrames));
    if (n <= 0) return 0;
    const size_t values = static_cast<size_t>(st.values);
    st.held_run.resize(static_cast<size_t>(n) * values);
    WFDB_Sample *frames = st.held_run.data();
    WFDB_Sample *into = frames;
    for (FileGroup *g : st.run_groups) {
        g->take_frames(into, n, st.values);
        into += g->values();
    }
    for (long f = 0; f < n; f++) {
        const WFDB_Sample *frame = frames + static_cast<size_t>(f) * values;
#ifdef __SSE2__
        if (nsig % 4 == 0 && m % 4 == 0) {
            // Blocks of four samples of four signals, transposed in registers.
            for (long k = 0; k < m; k += 4, out += 4 * nsig) {
                for (size_t i = 0; i < nsig; i += 4) {
                    const WFDB_Sample *p = frame + i * static_cast<size_t>(m) + k;
                    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + m));
                    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 2 * m));
                    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 3 * m));
                    __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
                    __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
                    WFDB_Sample *row = out + i;
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(row), _mm_unpacklo_epi64(ab0, cd0));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(row + nsig), _mm_unpackhi_epi64(ab0, cd0));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(row + 2 * nsig), _mm_unpacklo_epi64(ab1, cd1));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(row + 3 * nsig), _mm_unpackhi_epi64(ab1, cd1));
                }
            }
            continue;
        }
#endif
        for (long k = 0; k < m; k++, out += nsig) {
            const WFDB_Sample *sample = frame + k;
            for (size_t i = 0; i < nsig; i++) out[i] = sample[i * static_cast<size_t>(m)];
        }
    }
    // As after the single reads: the last frame held, wholly handed out.
    std::copy_n(frames + static_cast<size_t>(n - 1) * values, values, st.frame.data());
    st.frame_status = static_cast<int>(nsig);
    count_some(st.frames, n);
    return n * m;
}

long read_run(WFDB_Sample *out, long nframes, int *status, bool vectors) {
    InputState &st = state();
    // Rows of the size one call writes when the run starts.
    const long stride = vectors ? static_cast<long>(st.signals.size()) : st.values;
    const bool runs = out != nullptr && (!vectors || st.vectors_are_frames);
    // In high resolution ISPFMAX vectors come from a frame.
    announce_frames(vectors && st.held_vectors ? nframes / st.spf_max + 1 : nframes);
    const bool sample_rows = out != nullptr && vectors && st.held_vectors && st.same_spf;
    long done = 0;
    int last = 0;
    while (done < nframes) {
        WFDB_Sample *row = out == nullptr ? nullptr : out + done * stride;
        // A read at frame 0 positions groups with a prolog first.
        if (runs && (st.frames != 0 || !st.prolog)) {
            long n = run_length(st, nframes - done);
            if (n > 0) {
                // Each group's values follow the previous group's in a frame.
                WFDB_Sample *values = row;
                for (FileGroup *g : st.run_groups) {
                    g->take_frames(values, n, stride);
                    values += g->values();
                }
                count_some(st.frames, n);
                done += n;
                last = static_cast<int>(st.signals.size());
                continue;
            }
        }
        if (sample_rows && st.sample_in_frame >= st.spf_max && (st.frames != 0 || !st.prolog)) {
            long n = take_sample_rows(st, row, nframes - done);
            if (n > 0) {
                done += n;
                last = static_cast<int>(st.signals.size());
                continue;
            }
        }
        last = vectors ? getvec(row) : getframe(row);
        done++;
        if (last < 0) break;
    }
    if (done > 0 && status != nullptr) *status = last;
    return done;
}

}  // namespace
}  // namespace wfdb::input

extern "C" long wfdb_getvecs(WFDB_Sample *out, long nframes, int *status) {
    return wfdb::input::read_run(out, nframes, status, true);
}

extern "C" long wfdb_getframes(WFDB_Sample *out, long nframes, int *status) {
    return wfdb::input::read_run(out, nframes, status, false);
}

extern "C" long wfdb_getvecs_hint(void) {
    using namespace wfdb::input;
    InputState &st = state();
    // High resolution with equal samples per frame: vectors, ISPFMAX a frame.
    long per_frame = 1;
    if (!st.vectors_are_frames) {
        if (!st.held_vectors || !st.same_spf || st.segments.active) return -1;
        per_frame = st.spf_max;
    }
    // A multi-segment record reads to the end of its layout's last segment.
    if (st.segments.active) return st.segments.total;
    if (st.run_groups.empty()) return -1;
    // Reading ends with the shortest file.
    long hint = -1;
    for (const FileGroup *g : st.run_groups) {
        long frames = g->frames_hint();
        if (frames < 0) return -1;
        if (hint < 0 || frames < hint) hint = frames;
    }
    return hint > LONG_MAX / per_frame ? LONG_MAX : hint * per_frame;
}

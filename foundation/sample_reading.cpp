#include "sample_reading.h"

#include <cstdio>

#include <wfdb/wfdb.h>

#include "gateway.h"
#include "result_matrix.h"
#include "sample_rows.h"

namespace tavo {

namespace {

// Counting pass of the one-input form: the reads from the start of the
// record, each counted with the call that will read it (getframe counts
// frames: in the high resolution getvec gives more vectors than there
// are frames); *ended gets the code that ends it.
mwSize count_reads(WFDB_Sample *buffer, ReadKind kind, int *ended) {
    isigsettime(0);
    mwSize count = 0;
    if (kind == ReadKind::vector) {
        while ((*ended = getvec(buffer)) > 0) count++;
    } else {
        while ((*ended = getframe(buffer)) > 0) count++;
    }
    isigsettime(0);
    return count;
}

// The one-input form returns every row it read; when the reading ended on
// a failure rather than at the end of the data, it says so with a warning
// that callers can make an error (warning('error', 'TAVO:getvec:ended')).
void warn_if_ended_on_failure(ReadKind kind, int ended, mwSize rows) {
    if (ended >= -1) return;
    const char *failure = ended == -3   ? "an unexpected physical end of file"
                          : ended == -4 ? "a checksum error"
                                        : "a failure";
    char text[200];
    std::snprintf(text, sizeof text, "the record ended on %s (code %d) after %lu rows; those rows are returned",
                  failure, ended, static_cast<unsigned long>(rows));
    mexWarnMsgIdAndTxt(kind == ReadKind::vector ? "TAVO:getvec:ended" : "TAVO:getframe:ended", "%s", text);
}

[[noreturn]] void raise_read_failure(int status) {
    const CodeMessage codes[] = {
        {-4, "Failure: checksum error"},
        {-3, "Failure: unexpected physical end of file"}};
    raise_library_code(status, codes, "Unexpected Failure", Fallback::print_code);
}

// Rows into the matrix of m rows from row `first`: every column as read,
// or as the plan says.
void store(const WFDB_Sample *rows, mwSize count, int width, mxArray *matrix, mwSize m, mwSize first,
           const ColumnPlan *plan) {
    if (plan == nullptr)
        store_rows(rows, count, width, mxGetPr(matrix), m, mxGetN(matrix), first);
    else
        store_planned(rows, count, width, mxGetPr(matrix), m, *plan, first);
}

#ifdef WFDB_HAVE_BULK_READS

// Reads go through the library in runs of about this many values: few
// calls, and a buffer that stays in the cache.
constexpr long kRunValues = 32 * 1024;

struct Runs {
    ReadKind kind;
    int width;          // values one read writes
    long frames;        // reads per run
    WFDB_Sample *buffer;

    explicit Runs(ReadKind k) : kind(k) {
        width = kind == ReadKind::vector ? wfdb_getvec_size() : wfdb_getframe_size();
        frames = width > 0 ? (kRunValues + width - 1) / width : kRunValues;
        buffer = static_cast<WFDB_Sample *>(mxMalloc(static_cast<mwSize>(frames * (width > 0 ? width : 1)) *
                                                     sizeof(WFDB_Sample)));
    }
    long read(long n, int *status) const {
        return kind == ReadKind::vector ? wfdb_getvecs(buffer, n, status) : wfdb_getframes(buffer, n, status);
    }
};

// Rows first ... m - 1 of the matrix, read in runs; a negative code ends
// the call with its message, as it would a single read.
void read_rows(mxArray *matrix, mwSize first, ReadKind kind, const ColumnPlan *plan) {
    mwSize m = mxGetM(matrix);
    Runs runs(kind);
#ifdef WFDB_HAVE_READAHEAD
    // Remote files then fetch the rows' bytes in a few requests.
    wfdb_readahead(static_cast<long>(m - first));
#endif
    for (mwSize r = first; r < m;) {
        long want = static_cast<long>(m - r < static_cast<mwSize>(runs.frames) ? m - r : runs.frames);
        int status = 0;
        long done = runs.read(want, &status);
        if (status < 0) raise_read_failure(status);
        store(runs.buffer, static_cast<mwSize>(done), runs.width, matrix, m, r, plan);
        r += static_cast<mwSize>(done);
    }
    mxFree(runs.buffer);
}

// Leaves the reading where the second pass of the two-pass form would
// leave it, after `count` reads. Within the hint, the last vector is read
// again (a seek to the count itself is refused at the end of a
// multi-segment record); past it (a multi-segment record whose files hold
// more than its layout says, a file that grew), the second pass is made.
void leave_after(mwSize count, long hint, const Runs &runs) {
    int status = 0;
    if (count == 0) {
        isigsettime(0);
    } else if (count <= static_cast<mwSize>(hint)) {
        isigsettime(static_cast<WFDB_Time>(count - 1));
        runs.read(1, &status);
    } else {
        isigsettime(0);
        for (mwSize left = count; left > 0;) {
            long done = runs.read(static_cast<long>(left < static_cast<mwSize>(runs.frames) ? left : runs.frames),
                                  &status);
            if (done <= 0) break;
            left -= static_cast<mwSize>(done);
        }
    }
    mxFree(runs.buffer);
}

// The one-input form in one pass, where the library says one pass gives
// what counting and reading again give: every vector from the start into
// a matrix sized by the library's hint, trimmed (or grown) to what
// arrived, and the reading left where the second pass would leave it.
// False, having done nothing, where the library cannot say so.
bool read_whole_record(unsigned nsig, ReadKind kind, const ColumnPlan *plan, mxArray **result, int *ended) {
    long hint = wfdb_getvecs_hint();
    // The hint counts vectors, which frames are only at one sample a frame.
    if (hint < 0 || (kind == ReadKind::frame && wfdb_getframe_size() != wfdb_getvec_size())) return false;
    // The hint is only a bound: a checksum failure at a short stated length
    // ends the reading early. A matrix that large is not made on it (two
    // passes need only what arrives).
    constexpr long kOnePassValues = 1L << 27;  // 1 GiB of doubles
    mwSize columns = plan != nullptr ? plan->source.size() : nsig;
    if (columns > 0 && hint > kOnePassValues / static_cast<long>(columns)) return false;
    isigsettime(0);
#ifdef WFDB_HAVE_READAHEAD
    wfdb_readahead(hint);
#endif
    mwSize capacity = static_cast<mwSize>(hint < 0xFFFFFFFFL ? hint : 0xFFFFFFFFL);
    mxArray *matrix = result_matrix(capacity, columns);
    Runs runs(kind);
    mwSize count = 0;
    for (;;) {
        int status = 0;
        long done = runs.read(runs.frames, &status);
        long rows = status < 0 ? done - 1 : done;
        if (count + static_cast<mwSize>(rows) > capacity) {
            // More than the file held when it was measured.
            mxArray *bigger = with_rows(matrix, 2 * capacity + static_cast<mwSize>(runs.frames));
            mxDestroyArray(matrix);
            matrix = bigger;
            capacity = mxGetM(matrix);
        }
        store(runs.buffer, static_cast<mwSize>(rows), runs.width, matrix, capacity, count, plan);
        count += static_cast<mwSize>(rows);
        if (status < 0) {
            *ended = status;
            break;
        }
    }
    if (count != capacity) {
        mxArray *trimmed = with_rows(matrix, count);
        mxDestroyArray(matrix);
        matrix = trimmed;
    }
    *result = matrix;
    leave_after(count, hint, runs);
    return true;
}

#endif

}  // namespace

void read_sample_matrix(int nrhs, const mxArray *prhs[], mxArray **result, ReadKind kind) {
    require_at_least(nrhs, 1, "At least one input argument.");
    require_at_most(nrhs, 3, "Too many input arguments");

    unsigned nsig = count_arg(prhs[0], "NSIG");
    if (nrhs == 1) {
        *result = read_planned(nsig, -1, kind, nullptr);
        return;
    }
    mwSize nsamp = count_arg(prhs[1], "NSAMP");
    if (nrhs == 3) {
        WFDB_Time time = static_cast<WFDB_Time>(integer_arg(prhs[2], "TIME", -(1LL << 53), 1LL << 53));
        isigsettime(time);
    }
    *result = read_planned(nsig, static_cast<long long>(nsamp), kind, nullptr);
}

mxArray *read_planned(unsigned nsig, long long nsamp, ReadKind kind, const ColumnPlan *plan) {
    mxArray *result = nullptr;
    if (plan != nullptr) {
        // A plan's columns come from values every read writes.
#ifdef WFDB_HAVE_VALUE_COUNTS
        int width = kind == ReadKind::vector ? wfdb_getvec_size() : wfdb_getframe_size();
#else
        int width = static_cast<int>(nsig);
#endif
        for (int source : plan->source)
            if (source < 0 || source >= width || static_cast<unsigned>(source) >= nsig)
                raise("COLUMNS must name signals that are open.");
    }
    int ended = -1;
#ifdef WFDB_HAVE_BULK_READS
    if (nsamp < 0 && read_whole_record(nsig, kind, plan, &result, &ended)) {
        warn_if_ended_on_failure(kind, ended, mxGetM(result));
        return result;
    }
#endif
    mwSize rows = nsamp < 0 ? count_reads(sample_buffer(nsig, kind), kind, &ended) : static_cast<mwSize>(nsamp);
    result = result_matrix(rows, plan != nullptr ? plan->source.size() : nsig);
#ifdef WFDB_HAVE_BULK_READS
    read_rows(result, 0, kind, plan);
#else
    WFDB_Sample *buffer = sample_buffer(nsig, kind);
    int width = static_cast<int>(nsig);
#ifdef WFDB_HAVE_VALUE_COUNTS
    int delivered = kind == ReadKind::vector ? wfdb_getvec_size() : wfdb_getframe_size();
    if (delivered > width) width = delivered;
#endif
    for (mwSize r = 0; r < rows; r++) {
        int status = kind == ReadKind::vector ? getvec(buffer) : getframe(buffer);
        if (status < 0) raise_read_failure(status);
        store(buffer, 1, width, result, rows, r, plan);
    }
#endif
    if (nsamp < 0) warn_if_ended_on_failure(kind, ended, rows);
    return result;
}

}  // namespace tavo

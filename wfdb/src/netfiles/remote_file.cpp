// A remote file as a stdio cookie stream over a cache of one window of
// the file.
//
// Paged mode: a read outside the window held fetches a new window that
// starts at the read position, with one ranged GET. A window is one page
// (WFDB_PAGESIZE bytes) after a seek; while reads go on where the last
// window ended it doubles, up to kMaxWindow; and where a reader has
// announced how far it will read (expect_read) it reaches that far at
// once (up to kMaxWindow). It never goes past the file's end, which is
// known from the Content-Range of the first answer; every later answer
// must be exactly the range asked for. The windows of all the paged files
// of the process share kCacheBudget bytes: the least recently read are
// dropped to make room (and fetched again if they are read again).
//
// A small file fetched whole (a header) is kept a few seconds after it is
// closed, so that the opens of one call (a header is read several times
// for one record) make one request for it.
//
// A server that ignores Range sends the whole file at once, which is then
// kept (whole mode, as with a page size of 0 or less), up to
// WFDB_NET_MAXFILE bytes; a longer one is no file. A failed request makes
// the stream's reads fail until the next seek, so a broken server costs one
// request, not one per byte.
#include <algorithm>
#include <chrono>
#include <climits>
#include <deque>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include "../messages.h"
#include "content_range.h"
#include "netfiles.h"
#include "session.h"

namespace wfdb::net {
namespace {

constexpr size_t kWholeFileBuffer = 65536;
constexpr size_t kMaxBuffer = 1 << 20;
constexpr long kMaxWindow = 8L << 20;
constexpr long kCacheBudget = 32L << 20;

// Small whole files, kept after they are closed for opens that follow.
constexpr long kRecentMaxBytes = 64 * 1024;
constexpr size_t kRecentFiles = 8;
constexpr auto kRecentFor = std::chrono::seconds(2);

struct RemoteFile {
    std::string url;
    std::string source;   // where its pages are asked for: the end of its redirects
    long length = 0;
    long page = 0;
    bool whole = false;   // `cache` holds the whole file
    std::string cache;    // the bytes from `base` on
    long base = 0;
    long pos = 0;
    bool failed = false;  // a request failed; no other until a seek
    long window = 0;      // bytes the last request asked for
    long window_end = 0;  // where it ended
    long expect_from = 0, expect_to = 0;  // a read announced by a reader
    unsigned long used = 0;               // when its window was last read
    std::vector<char> buffer;  // the stream's stdio buffer
};

struct RecentFile {
    std::string url, source, bytes;
    std::chrono::steady_clock::time_point when;
};

std::deque<RecentFile> &recent_files() {
    static auto *files = new std::deque<RecentFile>;
    return *files;
}

void remember(const RemoteFile &f) {
    if (!f.whole || f.length > kRecentMaxBytes || static_cast<long>(f.cache.size()) != f.length) return;
    auto &recent = recent_files();
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->url == f.url) {
            recent.erase(it);
            break;
        }
    }
    recent.push_back({f.url, f.source, f.cache, std::chrono::steady_clock::now()});
    if (recent.size() > kRecentFiles) recent.pop_front();
}

// A file of `url` fetched whole moments ago, taken again without a request.
bool recall(RemoteFile &f) {
    auto &recent = recent_files();
    auto now = std::chrono::steady_clock::now();
    while (!recent.empty() && now - recent.front().when > kRecentFor) recent.pop_front();
    for (const RecentFile &r : recent) {
        if (r.url != f.url || now - r.when > kRecentFor) continue;
        f.page = page_size();
        f.source = r.source;
        f.cache = r.bytes;
        f.length = static_cast<long>(f.cache.size());
        f.whole = true;
        return true;
    }
    return false;
}

// The files' state is shared (their windows share one bound, and small
// files are kept after they close) while a decoder's worker thread may
// read one file as the caller reads another: every entry point holds this.
std::mutex &files_lock() {
    static auto *m = new std::mutex;
    return *m;
}

std::map<std::FILE *, RemoteFile *> &open_files() {
    static auto *files = new std::map<std::FILE *, RemoteFile *>;
    return *files;
}

unsigned long next_use() {
    static unsigned long clock = 0;
    return ++clock;
}

bool successful(long status) { return status >= 200 && status < 300; }

// A failed request: reads fail until the next seek.
bool fail(RemoteFile &f) {
    f.failed = true;
    errno = EIO;
    return false;
}

// How many bytes to ask for at f.pos.
long window_at(const RemoteFile &f) {
    long want = f.page;
    if (f.pos >= f.expect_from && f.pos < f.expect_to) {
        want = std::max(want, f.expect_to - f.pos);
    } else if (f.window > 0 && f.pos == f.window_end) {
        want = std::max(want, f.window > kMaxWindow / 2 ? kMaxWindow : 2 * f.window);
    }
    want = std::min(want, std::max(f.page, kMaxWindow));
    return std::min(want, f.length - f.pos);
}

// Drops the windows of the other paged files, least recently read first,
// until `bytes` more fit in the budget.
void make_room(const RemoteFile &f, long bytes) {
    for (;;) {
        long held = 0;
        RemoteFile *oldest = nullptr;
        for (auto &entry : open_files()) {
            RemoteFile *other = entry.second;
            if (other == &f || other->whole || other->cache.empty()) continue;
            held += static_cast<long>(other->cache.size());
            if (oldest == nullptr || other->used < oldest->used) oldest = other;
        }
        if (oldest == nullptr || held + bytes <= kCacheBudget) return;
        std::string().swap(oldest->cache);
        oldest->base = 0;
    }
}

// The message of a file the server sends whole and longer than allowed.
void report_too_large(const char *who, const RemoteFile &f) {
    report("%s: %s is longer than WFDB_NET_MAXFILE allows (%ld bytes) and its server ignores ranges\n", who,
           shown_url(f.url).c_str(), whole_file_limit());
}

// Fetches the window that starts at f.pos (or, from a server that ignores
// Range, the whole file). Any other answer is a failed request, printed as
// the library always printed one.
bool fetch_window(RemoteFile &f, size_t asked) {
    long want = window_at(f);
    make_room(f, want);
    Response r = get(f.source, f.pos, f.pos + want - 1, f.url, whole_file_limit());
    long got = static_cast<long>(r.body.size());
    bool answered = r.transferred && successful(r.status);
    if (answered && r.status == 200 && !r.has_content_range && got == f.length) {
        f.whole = true;
        f.base = 0;
        f.cache = std::move(r.body);
        return true;
    }
    ContentRange range;
    bool parsed = r.has_content_range && parse_content_range(r.content_range, range);
    bool labelled = parsed && range.first == f.pos && range.last == f.pos + got - 1;
    if (answered && labelled && got == want) {
        f.base = f.pos;
        f.cache = std::move(r.body);
        f.window = want;
        f.window_end = f.pos + want;
        return true;
    }
    std::string url = shown_url(f.url);
    if (r.too_large && r.status == 200) {
        report_too_large("nf_get_range", f);
    } else if (!r.transferred) {
        report("curl error: %s\n", r.error.c_str());
    } else if (!answered) {
        report("curl error: The requested URL returned error: %ld\n", r.status);
    } else if (labelled && got < want) {
        report("nf_get_range: requested %ld bytes, received %ld bytes\n", want, got);
        return fail(f);
    } else {
        report("nf_get_range: unexpected range response (%s) from %s\n",
               parsed ? describe(range).c_str() : r.content_range.c_str(), url.c_str());
    }
    report("nf_get_range: couldn't read %zu bytes of %s starting at %ld\n", asked, url.c_str(), f.pos);
    return fail(f);
}

ssize_t read_remote(void *cookie, char *into, size_t size) {
    std::lock_guard<std::mutex> lock(files_lock());
    RemoteFile &f = *static_cast<RemoteFile *>(cookie);
    if (f.failed) {
        errno = EIO;
        return -1;
    }
    if (size == 0 || f.pos >= f.length) return 0;
    bool cached = f.pos >= f.base && f.pos < f.base + static_cast<long>(f.cache.size());
    if (!cached && f.whole) return 0;
    if (!cached) {
        // Called from stdio's C frames: memory running out is a failed
        // read, never an exception through them.
        bool fetched = false;
        try {
            fetched = fetch_window(f, size);
        } catch (...) {
            fetched = fail(f);
        }
        if (!fetched) return -1;
    }
    f.used = next_use();
    // Never beyond the bytes actually held.
    size_t n = std::min(size, static_cast<size_t>(f.base + static_cast<long>(f.cache.size()) - f.pos));
    std::memcpy(into, f.cache.data() + (f.pos - f.base), n);
    f.pos += static_cast<long>(n);
    return static_cast<ssize_t>(n);
}

// Local semantics: any position from 0 on, also at or past the end (reads
// there find the end of the file). A seek ends a failure, and a read
// announced elsewhere.
int seek_remote(void *cookie, off64_t *offset, int whence) {
    std::lock_guard<std::mutex> lock(files_lock());
    RemoteFile &f = *static_cast<RemoteFile *>(cookie);
    long from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.pos : whence == SEEK_END ? f.length : -1;
    if (from < 0 || (*offset > 0 && *offset > LONG_MAX - from) || from + *offset < 0) {
        errno = EINVAL;
        return -1;
    }
    f.pos = static_cast<long>(from + *offset);
    f.failed = false;
    if (f.pos < f.expect_from || f.pos >= f.expect_to) f.expect_from = f.expect_to = 0;
    *offset = f.pos;
    return 0;
}

int close_remote(void *cookie) {
    std::lock_guard<std::mutex> lock(files_lock());
    auto *f = static_cast<RemoteFile *>(cookie);
    try {
        remember(*f);
    } catch (...) {
        // Not kept: a later open asks again.
    }
    auto &files = open_files();
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->second == f) {
            files.erase(it);
            break;
        }
    }
    delete f;
    return 0;
}

// The first answer decides: the whole file (page size 0 or less, or Range
// ignored), or its first page with the file's length in Content-Range.
// An HTTP error, a redirect not followed to its end, a transfer that
// failed, an unexpected range or an empty file: no file. A whole file
// longer than allowed, a deadline passed and an interrupt say so.
bool first_answer(RemoteFile &f) {
    f.page = page_size();
    make_room(f, f.page);
    Response r = get(f.url, 0, f.page > 0 ? f.page - 1 : -1, f.url, whole_file_limit());
    if (r.too_large && (r.status == 200 || f.page <= 0)) {
        report_too_large("nf_new", f);
        return false;
    }
    if (r.aborted) {
        report("nf_new: %s: %s\n", shown_url(f.url).c_str(), r.error.c_str());
        return false;
    }
    if (!r.transferred || !successful(r.status)) return false;
    long got = static_cast<long>(r.body.size());
    if (f.page > 0 && r.status == 206) {
        ContentRange range;
        bool parsed = r.has_content_range && parse_content_range(r.content_range, range);
        if (!parsed || range.first != 0 || range.last != got - 1 || range.total < got ||
            (got != f.page && got != range.total)) {
            report("nf_new: unexpected range response (%s)\n",
                   parsed ? describe(range).c_str() : r.content_range.c_str());
            return false;
        }
        f.length = range.total;
        f.whole = got == range.total;
        f.window = got;
        f.window_end = got;
    } else {
        f.length = got;
        f.whole = true;
    }
    f.cache = std::move(r.body);
    f.base = 0;
    f.used = next_use();
    // Later pages go straight to where a redirect led.
    f.source = r.final_url.empty() ? f.url : r.final_url;
    return f.length > 0;
}

RemoteFile *remote_of(std::FILE *file) {
    auto &files = open_files();
    auto it = files.find(file);
    return it == files.end() ? nullptr : it->second;
}

}  // namespace

bool available() { return true; }

std::FILE *open(const std::string &url) {
    auto *f = new RemoteFile;
    f->url = url;
    bool found;
    {
        std::lock_guard<std::mutex> lock(files_lock());
        found = recall(*f) || first_answer(*f);
    }
    if (!found) {
        delete f;
        return nullptr;
    }
    cookie_io_functions_t io{read_remote, nullptr, seek_remote, close_remote};
    std::FILE *stream = fopencookie(f, "rb", io);
    if (stream == nullptr) {
        delete f;
        return nullptr;
    }
    // Stdio reads cookie streams through its buffer (unbuffered, a block
    // read would call the cookie once per byte): a buffer of one page
    // takes the window from the cache a page at a time.
    // (glibc ignores the size unless it is given the buffer.)
    f->buffer.resize(std::min(f->page > 0 ? static_cast<size_t>(f->page) : kWholeFileBuffer, kMaxBuffer));
    if (setvbuf(stream, f->buffer.data(), _IOFBF, f->buffer.size()) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(files_lock());
    open_files()[stream] = f;
    return stream;
}

long length_of(std::FILE *file) {
    std::lock_guard<std::mutex> lock(files_lock());
    RemoteFile *f = remote_of(file);
    return f ? f->length : -1;
}

long page_of(std::FILE *file) {
    std::lock_guard<std::mutex> lock(files_lock());
    RemoteFile *f = remote_of(file);
    return f ? (f->whole ? 0 : f->page) : -1;
}

void expect_read(std::FILE *file, long from, long to) {
    std::lock_guard<std::mutex> lock(files_lock());
    RemoteFile *f = remote_of(file);
    if (f == nullptr || f->whole) return;
    to = std::min(to, f->length);
    // A shorter read inside the one announced (a run of a longer read)
    // keeps the longer.
    if (from >= f->expect_from && from < f->expect_to && to <= f->expect_to) return;
    f->expect_from = std::max(0L, from);
    f->expect_to = to;
}

void forget_recent() {
    std::lock_guard<std::mutex> lock(files_lock());
    recent_files().clear();
}

void shutdown() {
    forget_recent();
    end_session();
}

}  // namespace wfdb::net

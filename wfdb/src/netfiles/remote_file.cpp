// A remote file as a stdio cookie stream over a cache of one page.
//
// Paged mode: each read outside the cached page fetches the page that
// starts at the read position (WFDB_PAGESIZE bytes, fewer at the end) with
// one ranged GET; the file's length comes from the Content-Range of the
// first answer, and every later answer must be exactly the range asked
// for. A server that ignores Range sends the whole file at once, which is
// then kept (whole mode, as with a page size of 0 or less). A failed
// request makes the stream's reads fail until the next seek, so a broken
// server costs one request, not one per byte.
#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstring>
#include <map>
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
    std::vector<char> buffer;  // the stream's stdio buffer
};

std::map<std::FILE *, RemoteFile *> &open_files() {
    static auto *files = new std::map<std::FILE *, RemoteFile *>;
    return *files;
}

bool successful(long status) { return status >= 200 && status < 300; }

// A failed request: reads fail until the next seek.
bool fail(RemoteFile &f) {
    f.failed = true;
    errno = EIO;
    return false;
}

// Fetches the page that starts at f.pos (or, from a server that ignores
// Range, the whole file). Any other answer is a failed request, printed as
// the library always printed one.
bool fetch_page(RemoteFile &f, size_t asked) {
    long want = std::min(f.page, f.length - f.pos);
    Response r = get(f.source, f.pos, f.pos + want - 1, f.url);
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
        return true;
    }
    std::string url = shown_url(f.url);
    if (!r.transferred) {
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
    RemoteFile &f = *static_cast<RemoteFile *>(cookie);
    if (f.failed) {
        errno = EIO;
        return -1;
    }
    if (size == 0 || f.pos >= f.length) return 0;
    bool cached = f.pos >= f.base && f.pos < f.base + static_cast<long>(f.cache.size());
    if (!cached && (f.whole || !fetch_page(f, size))) {
        if (f.whole) return 0;
        return -1;
    }
    // Never beyond the bytes actually held.
    size_t n = std::min(size, static_cast<size_t>(f.base + static_cast<long>(f.cache.size()) - f.pos));
    std::memcpy(into, f.cache.data() + (f.pos - f.base), n);
    f.pos += static_cast<long>(n);
    return static_cast<ssize_t>(n);
}

// Local semantics: any position from 0 on, also at or past the end (reads
// there find the end of the file). A seek ends a failure.
int seek_remote(void *cookie, off64_t *offset, int whence) {
    RemoteFile &f = *static_cast<RemoteFile *>(cookie);
    long from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.pos : whence == SEEK_END ? f.length : -1;
    if (from < 0 || (*offset > 0 && *offset > LONG_MAX - from) || from + *offset < 0) {
        errno = EINVAL;
        return -1;
    }
    f.pos = static_cast<long>(from + *offset);
    f.failed = false;
    *offset = f.pos;
    return 0;
}

int close_remote(void *cookie) {
    auto *f = static_cast<RemoteFile *>(cookie);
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
// failed, an unexpected range or an empty file: no file.
bool first_answer(RemoteFile &f) {
    f.page = page_size();
    Response r = get(f.url, 0, f.page > 0 ? f.page - 1 : -1, f.url);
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
    } else {
        f.length = got;
        f.whole = true;
    }
    f.cache = std::move(r.body);
    f.base = 0;
    // Later pages go straight to where a redirect led.
    f.source = r.final_url.empty() ? f.url : r.final_url;
    return f.length > 0;
}

}  // namespace

bool available() { return true; }

std::FILE *open(const std::string &url) {
    auto *f = new RemoteFile;
    f->url = url;
    if (!first_answer(*f)) {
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
    // takes each page from the cache in one piece, so that sequential
    // reads still make one request per page.
    // (glibc ignores the size unless it is given the buffer.)
    f->buffer.resize(std::min(f->page > 0 ? static_cast<size_t>(f->page) : kWholeFileBuffer, kMaxBuffer));
    if (setvbuf(stream, f->buffer.data(), _IOFBF, f->buffer.size()) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    open_files()[stream] = f;
    return stream;
}

long length_of(std::FILE *file) {
    auto &files = open_files();
    auto it = files.find(file);
    return it == files.end() ? -1 : it->second->length;
}

long page_of(std::FILE *file) {
    auto &files = open_files();
    auto it = files.find(file);
    return it == files.end() ? -1 : (it->second->whole ? 0 : it->second->page);
}

void shutdown() { end_session(); }

}  // namespace wfdb::net

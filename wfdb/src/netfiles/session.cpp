#include "session.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <curl/curl.h>
#include <unistd.h>

#include <wfdb/wfdb.h>

#include "../interrupt.h"
#include "../messages.h"
#include "credentials.h"

namespace wfdb::net {
namespace {

constexpr long kDefaultPage = 32768;
constexpr long kDefaultWholeFileLimit = 256L << 20;
// A silent or stalled server must make a failed read, never a caller that
// waits for ever: connecting may take this long, a transfer that moves
// less than a byte a second for the low-speed time is abandoned, and every
// request ends by its deadline (the low-speed time plus a second for each
// kDeadlineRate bytes), however the bytes trickle in.
constexpr long kConnectTimeout = 30;
constexpr long kLowSpeedTime = 60;
constexpr long kDeadlineRate = 16 * 1024;
constexpr long kMaxRedirects = 5;

struct Session {
    bool ready = false;
    bool global_init = false;
    CURL *handle = nullptr;
    pid_t owner = 0;             // the process the handle belongs to
    long page = kDefaultPage;
    long whole_limit = kDefaultWholeFileLimit;
    bool debug = false;
    std::vector<Credential> credentials;
    char error[CURL_ERROR_SIZE] = {0};
    std::string user_agent;
};

Session &session() {
    static Session *s = new Session;
    return *s;
}

std::mutex &init_lock() {
    static std::mutex *m = new std::mutex;
    return *m;
}

long env_number(const char *name, long fallback) {
    const char *v = std::getenv(name);
    if (v == nullptr || *v == '\0') return fallback;
    return std::strtol(v, nullptr, 10);
}

long base_timeout() {
    long timeout = env_number("WFDB_NET_TIMEOUT", 0);
    return timeout > 0 ? timeout : kLowSpeedTime;
}

// What the callbacks of one request share. They are called from libcurl's
// C frames, so nothing may leave them as an exception: a failure sets a
// flag here and tells libcurl to stop, and the handle stays usable.
struct Transfer {
    Response *response;
    long max_body;
    long asked;  // bytes of the range asked for; 0 for a whole file
    std::chrono::steady_clock::time_point start;
    long discarded = 0;   // body bytes of an error answer, never kept
    bool interrupted = false;
    bool late = false;
    bool failed = false;  // out of memory in a callback
    long deadline = 0;    // seconds, as last computed
};

// Verbose trace for WFDB_NET_DEBUG, with credentials left out.
int trace(CURL *, curl_infotype type, char *data, size_t size, void *) noexcept {
    const char *tag = type == CURLINFO_TEXT ? "* " : type == CURLINFO_HEADER_IN ? "< "
                    : type == CURLINFO_HEADER_OUT ? "> " : nullptr;
    if (tag == nullptr) return 0;
    try {
        std::string text(data, size);
        size_t p = 0;
        while (p < text.size()) {
            size_t end = text.find('\n', p);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(p, end - p);
            p = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (strncasecmp(line.c_str(), "Authorization:", 14) == 0) line = "Authorization: (not shown)";
            if (strncasecmp(line.c_str(), "Proxy-Authorization:", 20) == 0) line = "Proxy-Authorization: (not shown)";
            std::fprintf(stderr, "%s%s\n", tag, hide_passwords(line).c_str());
        }
    } catch (...) {
    }
    return 0;
}

// How many body bytes the answer of this status may bring: a range
// answered as asked for, plus a margin; a whole file (Range ignored, or no
// range asked for), max_body.
long body_limit(const Transfer &t) {
    return t.asked > 0 && t.response->status == 206 ? t.asked + kRangeMargin : t.max_body;
}

bool successful(long status) { return status >= 200 && status < 300; }

size_t keep_body(char *data, size_t size, size_t count, void *into) noexcept {
    Transfer &t = *static_cast<Transfer *>(into);
    size_t n = size * count;
    std::string &body = t.response->body;
    if (!successful(t.response->status)) {
        // An error page is never read: a little of it is let through, so
        // that the answer is seen whole where it is short.
        t.discarded += static_cast<long>(n);
        if (t.discarded <= kRangeMargin) return n;
        t.response->too_large = true;
        return 0;
    }
    if (body.size() + n > static_cast<size_t>(body_limit(t))) {
        t.response->too_large = true;
        return 0;  // anything but n ends the transfer
    }
    try {
        body.append(data, n);
    } catch (...) {
        t.failed = true;
        return 0;
    }
    return n;
}

// Keeps the Content-Range of the last response only: a redirect or an
// authentication challenge starts a new one with its status line. A
// successful answer whose announced length is already too much ends the
// transfer before its body arrives.
size_t keep_header(char *data, size_t size, size_t count, void *into) noexcept {
    Transfer &t = *static_cast<Transfer *>(into);
    Response &r = *t.response;
    size_t n = size * count;
    try {
        std::string line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            r.has_content_range = false;
            r.content_range.clear();
            r.body.clear();
            size_t space = line.find(' ');
            r.status = space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, nullptr, 10);
        } else if (strncasecmp(line.c_str(), "Content-Range:", 14) == 0) {
            std::string value = line.substr(14);
            size_t a = value.find_first_not_of(" \t");
            size_t b = value.find_last_not_of(" \t\r\n");
            r.content_range = a == std::string::npos ? "" : value.substr(a, b - a + 1);
            r.has_content_range = true;
        } else if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0 && successful(r.status)) {
            long long length = std::strtoll(line.c_str() + 15, nullptr, 10);
            if (length > body_limit(t)) {
                r.too_large = true;
                return 0;
            }
            if (length > 0) r.body.reserve(static_cast<size_t>(length));
        }
    } catch (...) {
        t.failed = true;
        return 0;
    }
    return n;
}

// Called by libcurl about once a second while it waits, and as data
// arrive: ends the transfer on the host's interrupt or at its deadline.
int watch(void *from, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) noexcept {
    Transfer &t = *static_cast<Transfer *>(from);
    if (interrupt_pending()) {
        t.interrupted = true;
        return 1;
    }
    // The bytes asked for, or the length the server announced when it
    // sends more (a whole file), never more than the body may hold.
    long bytes = std::max(t.asked, static_cast<long>(std::min<curl_off_t>(total, LONG_MAX)));
    if (bytes <= 0) bytes = t.max_body;
    t.deadline = deadline_seconds(std::min(bytes, t.max_body));
    auto elapsed = std::chrono::steady_clock::now() - t.start;
    if (elapsed > std::chrono::seconds(t.deadline)) {
        t.late = true;
        return 1;
    }
    return 0;
}

void configure(Session &s) {
    CURL *h = s.handle;
    long timeout = env_number("WFDB_NET_TIMEOUT", 0);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, watch);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, s.error);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeout > 0 ? timeout : kConnectTimeout);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeout > 0 ? timeout : kLowSpeedTime);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    s.user_agent = "libwfdb/" + std::to_string(WFDB_MAJOR) + "." + std::to_string(WFDB_MINOR) + "." +
                   std::to_string(WFDB_RELEASE) + " (" + curl_version() + ")";
    curl_easy_setopt(h, CURLOPT_USERAGENT, s.user_agent.c_str());
    // Certificates are always verified. CURL_CA_BUNDLE, else SSL_CERT_FILE,
    // names the one file of certificate authorities to trust: the system's
    // folder of authorities is then not searched beside it.
    for (const char *name : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
        const char *bundle = std::getenv(name);
        if (bundle != nullptr && *bundle != '\0') {
            curl_easy_setopt(h, CURLOPT_CAINFO, bundle);
            curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
            break;
        }
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, keep_body);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, keep_header);
    if (s.debug) {
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, trace);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    }
}

Session *ready_session() {
    std::lock_guard<std::mutex> lock(init_lock());
    Session &s = session();
    // A forked child shares the parent's connection: it gets a handle of
    // its own (the inherited one is left to the parent).
    if (s.ready && s.owner == getpid()) return &s;
    if (!s.global_init) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        s.global_init = true;
    }
    if (!s.ready) {
        s.page = env_number("WFDB_PAGESIZE", kDefaultPage);
        s.whole_limit = env_number("WFDB_NET_MAXFILE", kDefaultWholeFileLimit);
        if (s.whole_limit <= 0) s.whole_limit = kDefaultWholeFileLimit;
        const char *debug = std::getenv("WFDB_NET_DEBUG");
        s.debug = debug != nullptr && *debug != '\0';
        const char *password = std::getenv("WFDBPASSWORD");
        s.credentials = password ? parse_credentials(password) : std::vector<Credential>{};
    }
    s.handle = curl_easy_init();
    if (s.handle == nullptr) return nullptr;
    s.owner = getpid();
    s.ready = true;
    configure(s);
    return &s;
}

// "scheme://authority" of a URL.
std::string origin(const std::string &url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t end = url.find('/', scheme + 3);
    return url.substr(0, end);
}

Transport &transport() {
    static Transport t = nullptr;
    return t;
}

}  // namespace

void set_transport(Transport t) { transport() = t; }

long page_size() {
    if (transport()) return env_number("WFDB_PAGESIZE", kDefaultPage);
    Session *s = ready_session();
    return s ? s->page : kDefaultPage;
}

long whole_file_limit() {
    long limit = env_number("WFDB_NET_MAXFILE", kDefaultWholeFileLimit);
    if (transport()) return limit > 0 ? limit : kDefaultWholeFileLimit;
    Session *s = ready_session();
    return s ? s->whole_limit : kDefaultWholeFileLimit;
}

long deadline_seconds(long bytes) {
    return base_timeout() + std::max(0L, bytes) / kDeadlineRate;
}

Response get(const std::string &url, long first, long last, const std::string &named, long max_body) {
    // One handle serves every file: a reader that reads on a thread of its
    // own (a decoder's worker) must not use it at the same time.
    static std::mutex *request_lock = new std::mutex;
    std::lock_guard<std::mutex> lock(*request_lock);
    if (transport()) {
        Response r = transport()(url, first, last);
        if (static_cast<long>(r.body.size()) > max_body) {
            r = Response();
            r.too_large = true;
            r.error = "the answer is longer than " + std::to_string(max_body) + " bytes";
        }
        return r;
    }
    Response r;
    Session *s = ready_session();
    if (s == nullptr) {
        r.error = "libcurl could not be initialised";
        return r;
    }
    CURL *h = s->handle;
    bool ranged = last >= first && first >= 0;
    std::string range = ranged ? std::to_string(first) + "-" + std::to_string(last) : "";
    const Credential *c = origin(url) == origin(named) ? credential_for(s->credentials, named) : nullptr;
    Transfer t{&r, max_body, ranged ? last - first + 1 : 0, std::chrono::steady_clock::now()};
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_RANGE, range.empty() ? nullptr : range.c_str());
    curl_easy_setopt(h, CURLOPT_USERPWD, c ? c->user_password.c_str() : nullptr);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    s->error[0] = '\0';
    CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    char *final_url = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &final_url) == CURLE_OK && final_url) r.final_url = final_url;
    if (code == CURLE_OK || (r.too_large && !successful(r.status) && r.status >= 300)) {
        // (An error answer whose page was too long to wait for is that error.)
        r.transferred = true;
        r.too_large = false;
    } else if (t.interrupted) {
        r.error = "transfer interrupted";
    } else if (t.late) {
        r.error = "no complete answer within " + std::to_string(t.deadline) + " s";
    } else if (t.failed) {
        r.error = "out of memory";
    } else if (r.too_large) {
        r.error = "the answer is longer than " + std::to_string(max_body) + " bytes";
    } else {
        r.error = s->error[0] ? s->error : curl_easy_strerror(code);
    }
    r.aborted = t.interrupted || t.late || t.failed;
    if (!r.transferred) {
        // What a failed transfer brought is never used: give its memory back.
        std::string().swap(r.body);
    }
    return r;
}

void end_session() {
    std::lock_guard<std::mutex> lock(init_lock());
    Session &s = session();
    if (s.ready && s.owner == getpid()) curl_easy_cleanup(s.handle);
    s.handle = nullptr;
    s.ready = false;
    if (s.global_init) curl_global_cleanup();
    s.global_init = false;
}

}  // namespace wfdb::net

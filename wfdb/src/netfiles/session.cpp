#include "session.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <curl/curl.h>
#include <unistd.h>

#include <wfdb/wfdb.h>

#include "credentials.h"

namespace wfdb::net {
namespace {

constexpr long kDefaultPage = 32768;
// A silent or stalled server must make a failed read, never a caller that
// waits for ever: connecting may take this long, and a transfer that moves
// less than a byte a second for the low-speed time is abandoned.
constexpr long kConnectTimeout = 30;
constexpr long kLowSpeedTime = 60;
constexpr long kMaxRedirects = 5;

struct Session {
    bool ready = false;
    bool global_init = false;
    CURL *handle = nullptr;
    pid_t owner = 0;             // the process the handle belongs to
    long page = kDefaultPage;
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

// Verbose trace for WFDB_NET_DEBUG, with credentials left out.
int trace(CURL *, curl_infotype type, char *data, size_t size, void *) {
    const char *tag = type == CURLINFO_TEXT ? "* " : type == CURLINFO_HEADER_IN ? "< "
                    : type == CURLINFO_HEADER_OUT ? "> " : nullptr;
    if (tag == nullptr) return 0;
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
        std::fprintf(stderr, "%s%s\n", tag, line.c_str());
    }
    return 0;
}

size_t keep_body(char *data, size_t size, size_t count, void *into) {
    static_cast<Response *>(into)->body.append(data, size * count);
    return size * count;
}

// Keeps the Content-Range of the last response only: a redirect or an
// authentication challenge starts a new one with its status line.
size_t keep_header(char *data, size_t size, size_t count, void *into) {
    Response &r = *static_cast<Response *>(into);
    size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        r.has_content_range = false;
        r.content_range.clear();
        r.body.clear();
    } else if (strncasecmp(line.c_str(), "Content-Range:", 14) == 0) {
        std::string value = line.substr(14);
        size_t a = value.find_first_not_of(" \t");
        size_t b = value.find_last_not_of(" \t\r\n");
        r.content_range = a == std::string::npos ? "" : value.substr(a, b - a + 1);
        r.has_content_range = true;
    }
    return n;
}

void configure(Session &s) {
    CURL *h = s.handle;
    long timeout = env_number("WFDB_NET_TIMEOUT", 0);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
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
    // Certificates are always verified; these standard variables name the
    // certificate authorities to trust instead of the system's.
    for (const char *name : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
        const char *bundle = std::getenv(name);
        if (bundle != nullptr && *bundle != '\0') {
            curl_easy_setopt(h, CURLOPT_CAINFO, bundle);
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

Response get(const std::string &url, long first, long last, const std::string &named) {
    // One handle serves every file: a reader that reads on a thread of its
    // own (a decoder's worker) must not use it at the same time.
    static std::mutex *request_lock = new std::mutex;
    std::lock_guard<std::mutex> lock(*request_lock);
    if (transport()) return transport()(url, first, last);
    Response r;
    Session *s = ready_session();
    if (s == nullptr) {
        r.error = "libcurl could not be initialised";
        return r;
    }
    CURL *h = s->handle;
    std::string range = last >= first && first >= 0 ? std::to_string(first) + "-" + std::to_string(last) : "";
    const Credential *c = origin(url) == origin(named) ? credential_for(s->credentials, named) : nullptr;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_RANGE, range.empty() ? nullptr : range.c_str());
    curl_easy_setopt(h, CURLOPT_USERPWD, c ? c->user_password.c_str() : nullptr);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &r);
    s->error[0] = '\0';
    CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    char *final_url = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &final_url) == CURLE_OK && final_url) r.final_url = final_url;
    if (code == CURLE_OK) {
        r.transferred = true;
    } else {
        r.error = s->error[0] ? s->error : curl_easy_strerror(code);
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

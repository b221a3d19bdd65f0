// The one libcurl session of the process: initialised at the first remote
// open, with the settings read then (page size, credentials, timeouts,
// limits), and one easy handle whose connection is reused from request to
// request.
#pragma once

#include <string>

namespace wfdb::net {

struct Response {
    bool transferred = false;   // libcurl completed the exchange
    std::string error;          // libcurl's message otherwise
    bool too_large = false;     // the body went past what was allowed
    bool aborted = false;       // ended by an interrupt, the deadline or memory
    long status = 0;            // of the last response (after redirects)
    std::string body;
    bool has_content_range = false;
    std::string content_range;  // that response's Content-Range value
    std::string final_url;      // where the redirects, if any, led
};

// WFDB_PAGESIZE as read at the first remote open (default 32768); 0 or
// less means that every file is fetched whole.
long page_size();

// WFDB_NET_MAXFILE as read at the first remote open (default 256 MiB):
// the most bytes kept of a file fetched whole (a page size of 0 or less,
// or a server that ignores Range).
long whole_file_limit();

// The most bytes a ranged answer may bring beyond the range asked for
// before the transfer is abandoned (it is refused all the same).
constexpr long kRangeMargin = 64 * 1024;

// GET of `url`: of bytes first..last when last >= first, of the whole file
// otherwise. Credentials are those of the URL the file was opened by,
// `named` (the same as `url` unless a redirect led elsewhere): they go only
// to its own scheme, host and port, as they would behind the redirect.
// A body longer than `max_body` bytes ends the transfer (too_large). Every
// request ends by its deadline (see deadline_seconds) or when the host
// reports an interrupt.
Response get(const std::string &url, long first, long last, const std::string &named, long max_body);

// The time a request of `bytes` bytes may take in all: WFDB_NET_TIMEOUT
// (default 60) seconds, plus a second for every 16 KiB.
long deadline_seconds(long bytes);

// What answers get(): libcurl, or a stand-in that answers without a
// network (the fuzzing harness of the page cache). nullptr: libcurl.
using Transport = Response (*)(const std::string &url, long first, long last);
void set_transport(Transport transport);

// Cleans up the handle and libcurl's global state.
void end_session();

}  // namespace wfdb::net

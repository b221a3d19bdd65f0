// The one libcurl session of the process: initialised at the first remote
// open, with the settings read then (page size, credentials, timeouts),
// and one easy handle whose connection is reused from request to request.
#pragma once

#include <string>

namespace wfdb::net {

struct Response {
    bool transferred = false;   // libcurl completed the exchange
    std::string error;          // libcurl's message otherwise
    long status = 0;            // of the last response (after redirects)
    std::string body;
    bool has_content_range = false;
    std::string content_range;  // that response's Content-Range value
    std::string final_url;      // where the redirects, if any, led
};

// WFDB_PAGESIZE as read at the first remote open (default 32768); 0 or
// less means that every file is fetched whole.
long page_size();

// GET of `url`: of bytes first..last when last >= first, of the whole file
// otherwise. Credentials are those of the URL the file was opened by,
// `named` (the same as `url` unless a redirect led elsewhere): they go only
// to its own scheme, host and port, as they would behind the redirect.
Response get(const std::string &url, long first, long last, const std::string &named);

// What answers get(): libcurl, or a stand-in that answers without a
// network (the fuzzing harness of the page cache). nullptr: libcurl.
using Transport = Response (*)(const std::string &url, long first, long last);
void set_transport(Transport transport);

// Cleans up the handle and libcurl's global state.
void end_session();

}  // namespace wfdb::net

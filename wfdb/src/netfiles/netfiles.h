// Files named by http:// and https:// URLs, read through libcurl.
//
// A remote file is handed to readers as an ordinary read-only stdio stream
// (a cookie stream over a page cache), so every reader that takes a
// std::FILE* reads URLs unchanged. Only http and https reach libcurl; any
// other name is a local file.
#pragma once

#include <cstdio>
#include <string>

namespace wfdb::net {

// Whether `name` is handed to libcurl: it starts with http:// or https://.
bool is_url(const std::string &name);

// `url` as messages show it: the password of a user:password@ authority
// is never printed.
std::string shown_url(const std::string &url);

// Whether the library was built with libcurl.
bool available();

// Opens a remote file for reading. nullptr when it cannot be had: an HTTP
// error, a refused or timed-out connection, an untrusted certificate, an
// empty file, or a build without libcurl.
std::FILE *open(const std::string &url);

// The length of a stream from open(), or -1 for any other stream.
long length_of(std::FILE *file);

// The page size of a stream from open() (0 or less: held whole), or -1
// for any other stream.
long page_of(std::FILE *file);

// A reader of a stream from open() will read bytes from..to-1 in order:
// the requests that fetch them are sized to reach `to` (up to a limit).
// A range inside the one announced before changes nothing; a seek outside
// it forgets it. Other streams: nothing.
void expect_read(std::FILE *file, long from, long to);

// Forgets the small files kept for the opens that follow (wfdbquit).
void forget_recent();

// Releases libcurl (the library is being unloaded, or the process exits).
void shutdown();

}  // namespace wfdb::net

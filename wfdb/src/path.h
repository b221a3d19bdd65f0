// The database path and file lookup.
//
// Input files are searched along the path, component by component, as
// wfdbfile() does; a successful search moves the file's directory to the
// front of the search list, which is how signal files are found next to
// their header. Output files ignore the path.
#pragma once

#include <cstdio>
#include <string>

namespace wfdb {

// Opens (type, record) for reading ("rb"). Either name may be NULL or empty,
// the other then being the file name itself. Returns nullptr when no
// component holds the file; `found`, when given, receives the path name
// opened. Record "-" is standard input.
std::FILE *open_input_file(const char *type, const char *record,
                           std::string *found = nullptr);

// Creates (type, record) for writing ("wb") relative to the current
// directory, creating missing directories; names containing ".." are
// refused. Record "-" is standard output.
std::FILE *create_output_file(const char *type, const char *record,
                              std::string *name = nullptr);

// The contents of a local file (a path file, a credentials file), or ""
// when it cannot be read.
std::string read_local_file(const char *name);

// The length in bytes of a file from open_input_file, remote or local, or
// -1 when it has none (a pipe, standard input).
long file_length(std::FILE *file);

// How many bytes a reader that would read `wanted` at a time should ask of
// `file`: a remote file is read a page at a time, so that a reader makes
// one request per page it reads, also after a seek.
size_t read_block(std::FILE *file, size_t wanted);

// A reader of `file` will read its bytes from..to-1 in order: a remote
// file fetches them in as few requests as it may. Nothing for others.
void expect_read(std::FILE *file, long from, long to);

// Closes a file from the two functions above; standard streams are only
// flushed. false when a write still buffered could not be completed (errno
// then tells why).
bool close_file(std::FILE *file);

// Removes a trailing ".hea" from a record name, in place, as the library's
// entry points do with their record arguments.
void strip_hea(char *record);

// Restores the path string to its first value (the search list is kept).
void restore_path_on_quit();

// No path set, as in a fresh process: the next getwfdb reads WFDB again
// (restore_fresh_library).
void restore_unset_path();

// Takes the remote folders that lookups added out of the search list
// (wfdbquit); the path's own components keep their order.
void forget_added_folders();

}  // namespace wfdb

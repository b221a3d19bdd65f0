// Names the library turns into file names: records, annotators (file
// suffixes), calibration files.
#pragma once

namespace wfdb {

// Such a name may hold only letters, digits and _ ~ - /, so that it names
// one file along the path and nothing else. Otherwise reports "init:
// illegal character C in WHAT name" with the code of the first other
// character (0 for an empty or missing name) and returns false.
bool is_legal_file_name(const char *name, const char *what);

}  // namespace wfdb

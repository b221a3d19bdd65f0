// EDF and BDF files read as records: a record name whose last component
// has a suffix (other than ".hea", which callers strip) names such a file,
// and its header takes the place of a header file.
#pragma once

#include <cstdio>
#include <string>

#include "header.h"

namespace wfdb::edf {

// Whether `record` names an EDF or BDF file rather than a header record.
bool is_edf_name(const char *record);

// Reads the EDF/BDF header of `file` (found along the path as `found`) as
// the header of `record`, and applies it to the record-wide parameters as a
// header read does. Returns 0, or -2 with "init: '<found>' is not EDF or
// EDF+" when the file is not a complete EDF or BDF header.
int read_edf_header(std::FILE *file, const std::string &found, const char *record, Header &out,
                    HeaderUse use);

}  // namespace wfdb::edf

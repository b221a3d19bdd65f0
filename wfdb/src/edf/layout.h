// The fixed-width header of an EDF or BDF file, decoded field by field.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace wfdb::edf {

struct EdfSignal {
    std::string label;   // trailing blanks removed
    std::string units;   // trailing blanks removed
    double physical_min = 0, physical_max = 0;
    long digital_min = 0, digital_max = 0;
    int spf = 0;         // samples per data record
};

struct EdfLayout {
    int format = 16;            // 16 for EDF, 24 for BDF
    long header_bytes = 0;      // where the first data record starts
    long records = 0;           // number of data records; 0 = unknown
    double duration = 1;        // of a data record, seconds (> 0)
    bool has_start = false;     // the start date and time are usable
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;  // year in full
    std::vector<EdfSignal> signals;
};

// Reads the header from the start of `file`. False when the file is not
// EDF or BDF: another magic, a signal count below 1, a byte count that does
// not fit the signal count, a header cut short, or a signal field that
// cannot be read as the number it must be.
bool read_layout(std::FILE *file, EdfLayout &out);

}  // namespace wfdb::edf

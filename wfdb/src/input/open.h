// Opening signal groups, shared by isigopen and the segments of
// multi-segment records.
#pragma once

#include <memory>
#include <string>

#include <wfdb/wfdb.h>

#include "group.h"
#include "header.h"
#include "state.h"

namespace wfdb::input {

// Opens the group of header lines [first, last) as group `number`, its
// first signal being signal `first_signal` of the open inputs; nullptr
// when its file cannot be opened or its frames are absurdly large.
// `segment`: the group belongs to a segment of a multi-segment record.
std::unique_ptr<Group> open_group(const Header &h, size_t first, size_t last, int number,
                                  int first_signal, bool segment);

// Opens as many groups of `h` as fit in `room` signals, after those open
// already, and adds them and their signals to the open inputs. Returns the
// number of signals opened.
int open_groups(const Header &h, int room);

// A description the caller owns: its strings are its own to free().
void describe_owned(const InputSignal &s, WFDB_Siginfo &info);
char *copy_string(const std::string &s);

// The conversion table follows the signals open after every isigopen that
// opens any.
void update_conversion_table();

// isigopen of a multi-segment record (segments.cpp).
int open_multi_segment(const char *record, const Header &master, WFDB_Siginfo *siarray, int nsig, bool add);

}  // namespace wfdb::input

// Info strings: the lines of a header (and .info file) read by getinfo, and
// the target that putinfo writes to.
#pragma once

namespace wfdb {

// Closes the setinfo file and frees the loaded info list (wfdbquit).
void info_quit();

}  // namespace wfdb

// Annotators: what the rest of the library asks of the annotation side.
#pragma once

namespace wfdb {

// Closes the input annotators (highest number first), then completes and
// closes the output annotators (wfdbquit, library unload).
void annotations_quit();

}  // namespace wfdb

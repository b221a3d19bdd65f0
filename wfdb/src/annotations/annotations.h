// Annotators: what the rest of the library asks of the annotation side.
#pragma once

namespace wfdb {

// Closes the input annotators (highest number first), then completes and
// closes the output annotators (wfdbquit, library unload).
void annotations_quit();

// The time resolution (Hz) that output annotation files declare in their
// first annotation ("## time resolution: ..."); 0, the initial value, writes
// no declaration. setifreq sets it, and it lasts for the process.
void set_output_time_resolution(double frequency);
double output_time_resolution();

}  // namespace wfdb

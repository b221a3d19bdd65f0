% TAVO_putvec  Write samples to the open output signals.
%
%   TAVO_putvec(SAMPLES)
%
%   Writes SAMPLES, a numeric matrix with one row per frame, to the output
%   signals opened by TAVO_osigfopen or TAVO_osigopen: row by row, each row
%   holding one value per output signal in the library's signal order (a
%   signal with spf samples per frame takes spf adjacent columns). Values
%   are truncated toward zero; -32768 (or NaN) is written as the format's
%   invalid sample; values beyond a format's range wrap, except in format
%   8, where a step larger than the format can hold is clamped and the
%   signal catches up on later samples, and in the FLAC formats (508, 516,
%   524), where they are clamped to the range. Further columns are ignored; an
%   empty SAMPLES writes nothing. The header's length and checksums follow
%   every sample written.
%
%   Samples are buffered; TAVO_newheader and TAVO_setheader put them on
%   disk, and the library completes the files when outputs are reopened,
%   when it is unloaded (clear all, clear mex) and when the process exits.
%   A write that fails there (a full disk) is reported then: the header is
%   not written, and TAVO_osigfopen or TAVO_osigopen raises
%   'Failure: write error' when it closes the file.
%
%   Errors:
%     'SAMPLES is required.'                     no input
%     'SAMPLES must be a full numeric matrix.'   not numeric, or sparse
%     'Input signals must be stored in columns'  fewer rows than columns
%     'SAMPLES has too few columns: the open output signals take N values per row.'
%                                                nothing is written
%     'Failure: no output signals are open'      SAMPLES has values but no
%                                                output signal is open
%     'Failure: write error'                     a write failed; the rows before
%                                                the failing one were given to
%                                                the library, and no header
%                                                will describe them
%     'Unknown error'                            any other library code
%
%   Example:
%     TAVO_osigfopen(s);
%     TAVO_putvec([ecg bp]);
%     TAVO_newheader('new');
%
%   See also TAVO_osigfopen, TAVO_osigopen, TAVO_newheader.

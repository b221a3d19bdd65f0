% TAVO_getann  Read annotations from an input annotator.
%
%   A = TAVO_getann(ANNOTATOR)
%   A = TAVO_getann(ANNOTATOR, MAXCOUNT)
%
%   Reads the annotations of input annotator ANNOTATOR (numbered from 0 as
%   TAVO_annopen opened them) from its current position to the end of its
%   file, or at most MAXCOUNT of them, into an n-by-1 struct array with the
%   fields
%     time    time in sample intervals
%     anntyp  annotation code (see TAVO_anndesc, TAVO_strecg), -128..127
%     subtyp  subtype, -128..127
%     chan    channel number, 0..255
%     num     number field, -128..127
%     aux     text of the aux string, '' when there is none (up to the
%             first zero byte)
%
%   The annotations come in the order of the file, each once, also in a
%   file whose times are not in order (WFDB programs write such files when
%   annotations are put out of order). The annotator is left after the
%   last annotation returned: without MAXCOUNT the next call raises 'End
%   of file'; repeated calls with the same MAXCOUNT deliver the file page
%   by page. MAXCOUNT is truncated toward zero; Inf and NaN cap nothing; 0
%   gives a 0-by-1 struct array and leaves the annotator where it was. With
%   three or more inputs no cap applies.
%
%   The call counts the annotations it returns (no further than MAXCOUNT),
%   goes back to where the first of them was read and reads them again;
%   only ANNOTATOR moves, every other input annotator stays where it was.
%   So a page reads its own annotations twice, and a file read in pages
%   costs no more than a file read whole. (Built against a WFDB library
%   without annotator positions, it counts to the end of the file and goes
%   back by time through iannsettime, which moves every input annotator.)
%
%   Errors:
%     'At least one input argument required.'
%     'ANNOTATOR is out of range.' and similar messages for ANNOTATOR and
%                                  MAXCOUNT that are not numeric values
%     'MAXCOUNT must not be negative.'   MAXCOUNT of -1 or less (raised
%                                  before anything is read)
%     'End of file'                no annotation left
%     'Failure: incorrect annotator number specified'
%     'Failure: unexpected physical end of file'   the file ends without
%                                  its end marker (e.g. an output file not
%                                  yet completed)
%     'Unknown error'              any other code, printed first as
%                                  'Error code: <code>'
%     'Failure: unable to reposition the annotator'   the file cannot be
%                                  read again from the first annotation
%                                  (the library prints why)
%
%   See also TAVO_annopen, TAVO_iannsettime, TAVO_iannclose, TAVO_putann.

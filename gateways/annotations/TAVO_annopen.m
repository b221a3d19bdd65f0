% TAVO_annopen  Open the annotators of a record.
%
%   TAVO_annopen(RECORD, ANNINFO)
%
%   Opens, in one call, the annotators that ANNINFO names for record RECORD.
%   ANNINFO is a struct array (any shape, taken in linear-index order) with
%   the fields 'name' (the annotator name, e.g. 'atr') and 'stat', one of
%   the keywords (exact text, case-sensitive):
%     'WFDB_READ'       input annotator (MIT format)
%     'WFDB_WRITE'      output annotator (MIT format)
%     'WFDB_AHA_READ'   input annotator (AHA format)
%     'WFDB_AHA_WRITE'  output annotator (AHA format)
%   Other fields are ignored. The annotation file is RECORD.name: input files
%   are found on the database path (TAVO_getwfdb), output files are created
%   in the current folder (an existing file is overwritten). An input file
%   in the other format than its stat says is read in the format it is in,
%   with a warning.
%
%   Input and output annotators are numbered separately, from 0, in the
%   order of ANNINFO; TAVO_getann, TAVO_putann and TAVO_iannclose take these
%   numbers. Every call closes the annotators already open (output files
%   are completed then), unless RECORD starts with '+' ('+100s'), which
%   keeps them and numbers the new ones after them. An empty ANNINFO (e.g.
%   struct('name', {}, 'stat', {})) only closes them. No output.
%
%   Output annotation files are completed (end marker written) when
%   annotators are opened again, when the plug-ins are cleared (clear all,
%   clear mex) and when Octave or MATLAB exits. A file written out of
%   order is left as written; closing it prints the sortann command that
%   puts it in order.
%
%   Errors (a failure leaves the annotators opened before it open):
%     'Two inputs required.'
%     'RECORD must be a string.'
%     'ANNINFO must be a structure.'
%     'ANNINFO must have a field ''name''.' (or 'stat'), 'ANNINFO has no
%       value in field ''name''.', 'ANNINFO.name must be a string.' (or
%       stat): raised before any annotator is opened or closed
%     'Unknown stat'        a stat that is no keyword; its text is printed
%                           on a line of its own first, and nothing is opened
%                           or closed
%     'Failure: unable to open input annotation file'
%     'Failure: unable to open output annotation file'  (also an annotator
%                           name with characters other than letters, digits
%                           and _ ~ - /)
%     'Failure: illegal stat specified for annotation file'
%     'Failure. Unknown error.'
%
%   See also TAVO_getann, TAVO_putann, TAVO_iannsettime, TAVO_iannclose.

% TAVO_setheader  Write a header from signal-information structures.
%
%   TAVO_setheader(RECORD, S, NSIG)
%
%   Writes RECORD.hea describing the first NSIG elements of the struct
%   array S (column-major order), with every field as given, nsamp and
%   cksum included: the record length is S(1).nsamp. NSIG is truncated
%   toward zero; elements after the first NSIG are not read. The sampling
%   frequency, counter frequency, base time and date come from the
%   library's settings, as for TAVO_newheader. Open output signals are not
%   changed, but their buffered samples are put on disk first; when that
%   fails (a full disk), no header is written, as for TAVO_newheader. Only
%   the first word of units and the first line of desc are written.
%
%   The library reports an unusable name or file on the console and the
%   call ends normally.
%
%   Errors:
%     'RECORD is required.', 'S is required.', 'NSIG is required.'
%     'NSIG must be numeric.', 'NSIG must be finite.', ...
%     'NSIG must be <= length(S)'   NSIG is negative or larger than numel(S)
%     'S must be a struct array of signal information.'
%     'S must have a field ''nsamp''.' (and the other fields), 'S.gain must be numeric.', ...
%     'RECORD must be a string.'
%
%   Example:
%     s = TAVO_isigopen('100s');
%     s(1).desc = 'lead II';
%     TAVO_setheader('100s', s, numel(s));
%
%   See also TAVO_newheader, TAVO_osigfopen, TAVO_isigopen.

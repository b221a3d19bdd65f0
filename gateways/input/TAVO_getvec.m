% TAVO_getvec  Read sample vectors of the open input signals.
%
%   M = TAVO_getvec(NSIG)
%   M = TAVO_getvec(NSIG, NSAMP)
%   M = TAVO_getvec(NSIG, NSAMP, TIME)
%
%   Reads sample vectors (one value per open input signal) into M, one row
%   per vector and one column per signal, in ADC units. NSIG is the number
%   of columns, normally numel(TAVO_isigopen(...)).
%
%   With one input, the whole record is read from its start: the vectors are
%   counted first, then read into an appropriately sized matrix. The
%   reading stops at the end of the data or at the first failure; every
%   row read is returned, and when a failure ended it (a signal file
%   shorter than its header says, a checksum error, a segment of a
%   multi-segment record that cannot be opened) the call also issues the
%   warning 'TAVO:getvec:ended', naming the failure and the rows read.
%   warning('error', 'TAVO:getvec:ended') makes that an error.
%   With NSAMP, NSAMP vectors are read from the current read position, which
%   every read of TAVO_getvec or TAVO_getframe advances; right after
%   TAVO_isigopen that is the start of the record.
%   With TIME (in sample intervals), all input signals are first moved to
%   TIME.
%
%   NSAMP and TIME are truncated toward zero. In high resolution
%   (TAVO_setgvmode('WFDB_HIGHRES')) every sample of a multi-frequency
%   signal is a vector of its own; in low resolution (the default) a signal
%   with several samples per frame gives their average.
%   Invalid samples read as -32768.
%
%   When NSIG is smaller than the number of open signals, only the first
%   NSIG columns are returned; columns beyond the open signals hold zeros.
%
%   Errors (a failed read returns nothing; the read position stays where
%   the failing read left it):
%     'At least one input argument.'   no input
%     'Too many input arguments'       more than three inputs
%     'NSIG must not be negative.' and similar messages for NSIG, NSAMP
%                                      and TIME that are not finite,
%                                      non-empty, full numeric values
%     'Failure: checksum error'        a signal's checksum does not match
%     'Failure: unexpected physical end of file'
%     'Unexpected Failure'             any other code, printed first as
%                                      'Error code: <code>' (-1: the end of
%                                      the data was reached)
%
%   See also TAVO_isigopen, TAVO_getframe, TAVO_isgsettime, TAVO_setgvmode.

% TAVO_PHYSADU  Convert physical values to ADC units.
%
%   A = TAVO_physadu(SIGNAL, VALUES) converts every element of VALUES, in
%   the physical units of signal SIGNAL (counted from 0), into ADC units:
%   value * gain rounded half away from zero, plus the baseline. Every
%   element of A is a whole number; results beyond the range of a sample
%   saturate.
%
%   The gains and baselines are those of the signals of the last record
%   opened with TAVO_isigopen; a signal beyond them, or before any open,
%   converts with gain 200 and baseline 0. A gain of 0 counts as 200.
%
%   A is a double matrix with the rows of VALUES and the product of its
%   other dimensions as columns, in the same storage order. Only the real
%   part of VALUES is used.
%
%   Errors: fewer than two inputs; SIGNAL empty, not numeric or not finite;
%   VALUES not numeric, sparse, or holding NaN or infinite values.
%
%   See also TAVO_aduphys, TAVO_muvadu, TAVO_isigopen.

% TAVO_MUVADU  Convert microvolts to ADC units.
%
%   A = TAVO_muvadu(SIGNAL, VALUES) converts every element of VALUES, in
%   microvolts (thousandths of the signal's physical unit), into the ADC
%   units of signal SIGNAL (counted from 0): gain * value / 1000 rounded
%   half away from zero, without the baseline. Elements are first
%   truncated toward zero to whole microvolts (50.7 converts 50); every
%   element of A is a whole number.
%
%   The gains are those of the signals of the last record opened with
%   TAVO_isigopen; a signal beyond them, or before any open, converts with
%   gain 200. A gain of 0 counts as 200.
%
%   A is a double matrix with the rows of VALUES and the product of its
%   other dimensions as columns, in the same storage order. Only the real
%   part of VALUES is used.
%
%   Errors: fewer than two inputs; SIGNAL empty, not numeric or not finite;
%   VALUES not numeric, sparse, or holding NaN, infinite values or values
%   beyond the range of an int.
%
%   See also TAVO_aduphys, TAVO_physadu, TAVO_isigopen.

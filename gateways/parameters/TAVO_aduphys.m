% TAVO_ADUPHYS  Convert sample values from ADC units to physical units.
%
%   P = TAVO_aduphys(SIGNAL, VALUES) converts every element of VALUES, in
%   the ADC units of signal SIGNAL (counted from 0), into physical units:
%   (value - baseline) / gain. Elements are first truncated toward zero to
%   whole ADC units (10.9 converts 10); the results keep their fractions.
%
%   The gains and baselines are those of the signals of the last record
%   opened with TAVO_isigopen; a signal beyond them, or before any open,
%   converts with gain 200 and baseline 0. A gain of 0 counts as 200.
%
%   P is a double matrix with the rows of VALUES and the product of its
%   other dimensions as columns (a 2-by-3-by-4 VALUES gives 2-by-12), in
%   the same storage order. Only the real part of VALUES is used.
%
%   Errors: fewer than two inputs; SIGNAL empty, not numeric or not finite;
%   VALUES not numeric, sparse, or holding NaN, infinite values or values
%   beyond the range of a sample.
%
%   See also TAVO_physadu, TAVO_muvadu, TAVO_isigopen.

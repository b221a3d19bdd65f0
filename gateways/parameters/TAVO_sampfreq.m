% TAVO_SAMPFREQ  Sampling frequency of a record, or the one in force.
%
%   F = TAVO_sampfreq(RECORD) reads the header of RECORD and gives its
%   sampling frequency in Hz; that frequency is then in force for the time
%   strings until another record's header is read (TAVO_isigopen opens a
%   record with its own frequency). It opens nothing: the length of the
%   record being read stays in force, and no warning compares the two.
%   F = TAVO_sampfreq() gives the frequency in force (0 if none). With two
%   or more inputs, all are ignored and the frequency in force is given.
%
%   Errors:
%     'RECORD must be a string.'               RECORD is not a character array
%     'Failure: unable to read header file'    no header for RECORD
%     'Failure: incorrect header file format'  the header cannot be read
%     'Unknown error'                          any other failure, after the
%                                              line 'Error code: <code>'
%
%   See also TAVO_setsampfreq, TAVO_getifreq, TAVO_timstr.

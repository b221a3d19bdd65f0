% TAVO_putann  Write annotations to an output annotator.
%
%   TAVO_putann(ANNOTATOR, ANNOTATIONS)
%
%   Writes the elements of the struct array ANNOTATIONS (linear-index
%   order) to output annotator ANNOTATOR (numbered from 0 as TAVO_annopen
%   opened them). ANNOTATIONS has the fields of TAVO_getann's result:
%     time    truncated toward zero
%     anntyp, subtyp, chan, num
%             truncated toward zero; the low 8 bits are stored, so values
%             wrap modulo 256 (a chan of 256 is stored as 0, an anntyp of
%             300 as 44)
%     aux     a string of at most 254 characters, or empty for none
%   The codes of TAVO_anndesc are 0..49; larger ones (and negative ones,
%   stored as 8 bits) collide with the file format's own words and do not
%   read back as written.
%   Annotations should be written in time order; out-of-order ones are
%   written as given and the sortann command that orders the file is
%   printed when it is closed. MIT files hold any time (steps of 2^31
%   samples or more between annotations take several words); AHA files
%   hold times of 32 bits and refuse the others.
%
%   The file is completed when annotators are opened again, when the
%   plug-ins are cleared and when Octave or MATLAB exits; a write that fails
%   then is reported on the console. No output; an annotator number that
%   is not open writes nothing and raises nothing.
%
%   Errors (raised before anything of the call is written):
%     'Two inputs required.'
%     'ANNOTATOR is out of range.' and similar messages for ANNOTATOR
%     'ANNOTATIONS must be a structure.'
%     'ANNOTATIONS must have a field ''time''.' (and the other fields)
%     'ANNOTATIONS has no value in field ''aux''.'
%     'ANNOTATIONS.time must be finite.' and similar messages for numeric
%                                   fields that are not finite numbers
%     'ANNOTATIONS.aux must be a string.'
%     'ANNOTATIONS.aux must not be longer than 254 characters.'
%   and, once writing has begun (the annotations before it are written):
%     'Failure: write error'        the file could not take an annotation:
%                                   a failed write (a full disk), or a time
%                                   it cannot hold; the console says which
%
%   See also TAVO_annopen, TAVO_getann.

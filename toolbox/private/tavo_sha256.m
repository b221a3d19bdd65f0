function digest = tavo_sha256(file)
% The SHA-256 of FILE's bytes in lower-case hex, or '' where the host cannot
% compute it (Octave's hash function; Java's MessageDigest in MATLAB).
% tavo_sha256() says whether the host can.
is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
can = (is_octave && exist('hash') ~= 0) || (~is_octave && usejava('jvm'));
if nargin == 0
  digest = can;
  return;
end
digest = '';
if ~can
  return;
end
fid = fopen(file, 'r');
if fid < 0
  return;
end
bytes = fread(fid, Inf, '*uint8');
fclose(fid);
if is_octave
  digest = hash('sha256', char(reshape(bytes, 1, [])));
else
  engine = java.security.MessageDigest.getInstance('SHA-256');
  engine.update(typecast(bytes, 'int8'));
  raw = typecast(engine.digest(), 'uint8');
  digest = lower(reshape(dec2hex(raw, 2).', 1, []));
end
end

function call_with_argument_kinds (gateway)
  % Calls GATEWAY with no input, with every kind of value alone and in
  % pairs, in triples built around each kind, and with four and five
  % inputs. Errors are expected and ignored; the host must survive.
  kinds = argument_kinds ();
  n = numel (kinds);
  calls = 0;
  attempt (gateway, {});
  for i = 1:n
    attempt (gateway, kinds(i));
    for j = 1:n
      attempt (gateway, kinds([i j]));
    endfor
    % Each kind in each place of a triple of small integers.
    for place = 1:3
      args = {1, 1, 1};
      args{place} = kinds{i};
      attempt (gateway, args);
    endfor
    calls += n + 4;
  endfor
  attempt (gateway, {1, 1, 1, 1});
  attempt (gateway, {"a", "b", "c", "d", "e"});
  printf ("argument kinds: done (%d calls)\n", calls + 3);
endfunction

function attempt (gateway, args)
  try
    evalc ("gateway (args{:});");
  catch
  end_try_catch
endfunction

function kinds = argument_kinds ()
  kinds = {
    [], zeros(0, 3), 0, 1, -1, 2.9, -2.9, 0.5, NaN, Inf, -Inf, 1e300, -1e300, 2^40, -2^31, 2^53, ...
    int8(-5), uint8(200), int16(7), int32(5), uint32(7), int64(-9e18), uint64(18446744073709551615), ...
    single(3.5), single(NaN), true, false, complex(1, 2), complex(0, 1), sparse(3), sparse([]), ...
    "x", "", "100s", "WFDB_READ", "WFDB_HIGHRES", char(zeros(2, 3) + 65), repmat("a", 1, 300), ...
    {}, {1}, {"a", "b"}, {[]}, cell(2, 2), ...
    struct(), struct("a", {1, 2}), struct("name", "x", "stat", "WFDB_READ"), ...
    struct("name", {}, "stat", {}), struct("time", 1, "anntyp", 1, "subtyp", 0, "chan", 0, "num", 0, "aux", ""), ...
    struct("fname", "k.dat", "desc", "", "units", "", "gain", 200, "initval", 0, "group", 0, "fmt", 16, ...
           "spf", 1, "bsize", 0, "adcres", 12, "adczero", 0, "baseline", 0, "nsamp", 0, "cksum", 0), ...
    @sin, zeros(2, 3), ones(50, 2), rand(3, 3, 3), int32([1 2 3]), [1; 2; 3], -ones(3, 3)
  };
endfunction

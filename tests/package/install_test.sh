#!/usr/bin/env bash
# The Octave package end to end: tools/make-package writes the tarball;
# pkg install builds it into a scratch prefix (scratch HOME, pkg prefix,
# pkg local_list); a fresh Octave loads it, reads a record and its
# annotations, writes them, and runs the test blocks of the package's
# functions; pkg uninstall leaves the prefix empty. A tarball whose source
# does not compile fails with the compiler's message and installs nothing.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch="${TAVO_SCRATCH_DIR:-$root/build/scratch}/package"
records="${TAVO_SHARED_DIR:-$root/../shared}/corpus/records"
octave_bin="${TAVO_OCTAVE:-octave-cli}"
rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/prefix" "$scratch/work"
prefix="$scratch/prefix"
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A fresh Octave with the scratch package prefix and list.
in_octave() {
  (cd "$scratch/work" &&
   env -u LD_LIBRARY_PATH HOME="$scratch/home" OMP_NUM_THREADS="${TAVO_PACKAGE_JOBS:-4}" "$@")
}
octave_eval() {
  local code="pkg prefix $prefix $prefix; pkg local_list $scratch/packages; $1"
  shift
  in_octave "$@" "$octave_bin" --no-gui --quiet --norc --no-history --eval "$code" 2>&1 |
    grep -v "ignoring const execution_exception"
  return "${PIPESTATUS[0]}"
}

tarball=$("$root/tools/make-package" "$scratch/dist") || { echo "FAILED: make-package"; exit 1; }
echo "tarball: $tarball"
tar -tzf "$tarball" | grep -qx "tavo-[0-9.]*/src/Makefile" || fail "no src/Makefile in the tarball"
for f in DESCRIPTION COPYING INDEX NEWS inst/tavo_rdsamp.m inst/tavo_map_call.m inst/private/tavo_fetch_file.m; do
  tar -tzf "$tarball" | grep -q "^tavo-[0-9.]*/$f$" || fail "no $f in the tarball"
done

echo "=== pkg install"
# (Packages installed for the whole system, octave-parallel among them,
# are in the list too: only tavo's entry counts.)
tavo_listed="any (cellfun (@(p) strcmp (p.name, 'tavo'), pkg ('list')))"
octave_eval "pkg install -local $tarball; exit (! $tavo_listed)" ||
  fail "pkg install"

written=$(find "$scratch/home" -mindepth 1)
[ -z "$written" ] || fail "pkg install wrote outside the package folder: $written"

plugin=$(find "$prefix" -name TAVO_getvec.mex | head -n 1)
if [ -z "$plugin" ]; then
  fail "no plug-in installed"
else
  readelf -d "$plugin" | grep -q 'RUNPATH.*\[\$ORIGIN\]' || fail "the plug-ins' run path is not \$ORIGIN"
  library=$(env -u LD_LIBRARY_PATH ldd "$plugin" | sed -n 's/.*libwfdb[^ ]* => \([^ ]*\).*/\1/p')
  [ "$library" = "$(dirname "$plugin")/$(basename "$library")" ] ||
    fail "the plug-ins load the library from '$library', not from the package folder"
fi

echo "=== reading and writing through the loaded package"
octave_eval "
pkg load tavo;
assert (! isempty (strfind (which ('TAVO_getvec'), '$prefix')));
assert (! isempty (strfind (help ('TAVO_getvec'), 'Read sample vectors')));
assert (! isempty (strfind (help ('tavo_rdsamp'), 'physical units')));
[x, fs, t, info] = tavo_rdsamp ('100', 'To', 10);
assert (size (x), [3600 2]);
assert (fs, 360);
assert (x(1, :), [-0.145 -0.065], 1e-12);
assert ({info.siginfo.desc}, {'MLII', 'V5'});
ann = tavo_rdann ('100', 'atr');
assert (numel (ann.sample), 2274);
assert (ann.type(1:3), {'+'; 'N'; 'N'});
beats = tavo_rdann ('100', 'atr', 'To', 10, 'Types', 'N');
tavo_wrsamp ('copy', x, fs, 'Format', 212, 'Units', {info.siginfo.units}, 'Descriptions', {info.siginfo.desc});
tavo_wrann ('copy', 'atr', beats);
[y, ~, ~, back] = tavo_rdsamp ('copy');
assert (abs (y - x) <= 0.5 ./ [back.siginfo.gain] + 1e-12);
again = tavo_rdann ('copy', 'atr');
assert (again.sample, beats.sample);
assert (again.type, beats.type);
assert (! isempty (strfind (help ('tavo_download'), 'SHA256SUMS.txt')));
% The workers find the package's functions (tavo_map_call) too.
assert (tavo_map (@(n) n * 2, {1, 2, 3}, 'Workers', 2), {2, 4, 6});
" WFDB=". $records" || fail "reading and writing through the package"

echo "=== the package functions' test blocks"
octave_eval "
pkg load tavo;
ok = true;
for f = {'tavo_rdsamp', 'tavo_rdann', 'tavo_wrsamp', 'tavo_wrann', 'tavo_plot'}
  [passed, total] = test (f{1}, 'quiet', stdout);
  printf ('%s: %d of %d blocks passed\n', f{1}, passed, total);
  ok = ok && passed == total && total > 0;
end
exit (! ok)
" WFDB=. || fail "test blocks"

echo "=== pkg uninstall"
octave_eval "pkg uninstall -local tavo; exit ($tavo_listed)" || fail "pkg uninstall"
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || fail "left after pkg uninstall: $left"

echo "=== a source that does not compile"
broken="$scratch/broken"
mkdir -p "$broken"
tar -C "$broken" -xzf "$tarball"
name=$(basename "$tarball" .tar.gz)
echo "this line is not C++;" >> "$broken/$name/src/tree/wfdb/src/convert.cpp"
tar -C "$broken" -czf "$broken/$name.tar.gz" "$name"
output=$(octave_eval "try, pkg install -local $broken/$name.tar.gz; exit (2), catch err, disp (err.message), end; exit ($tavo_listed)")
status=$?
echo "$output" | tail -n 5
[ "$status" -eq 0 ] || fail "the broken package installed, or left itself in the list (status $status)"
echo "$output" | grep -q "convert.cpp.*error" || fail "the compiler's message was not shown"
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || fail "left after the failed install: $left"

if [ "$failures" -eq 0 ]; then
  echo "package: all steps passed"
  rm -rf "$scratch"
fi
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Builds the library without libcurl (-DTAVO_NETFILES=OFF) and checks that
# it does without it: no libcurl linked, WFDB_NETFILES 0, and URLs looked
# up as local names that are never found (no request is ever made).
# Arguments: the source tree, a build folder, the C compiler.
set -eu
source=$1 build=$2 cc=$3
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_NETFILES=OFF \
      -DTAVO_BUILD_TESTS=OFF > "$build.log" 2>&1 || { tail -20 "$build.log"; exit 1; }
cmake --build "$build" -j 4 --target wfdb >> "$build.log" 2>&1 || { tail -20 "$build.log"; exit 1; }
if ldd "$build/wfdb/libwfdb.so" | grep -q curl; then
  echo "libwfdb is linked with libcurl"
  exit 1
fi
cat > "$build/check.c" <<'PROGRAM'
#include <stdio.h>
#include <wfdb/wfdb.h>
int main(void) {
    /* Nothing listens on port 1: a request would fail, a local name is missing. */
    WFDB_Siginfo s[2];
    int open = isigopen("http://127.0.0.1:1/100", s, 2);
    char *found = wfdbfile("hea", "100");
    printf("%d %d %s\n", WFDB_NETFILES, open, found ? found : "NULL");
    return 0;
}
PROGRAM
"$cc" -o "$build/check" "$build/check.c" -I"$source/wfdb/include" -DWFDB_NETFILES=0 \
      -L"$build/wfdb" -lwfdb -Wl,-rpath,"$build/wfdb"
mkdir -p "$build/empty"
got=$(cd "$build/empty" && WFDB="http://127.0.0.1:1" "$build/check" 2>&1)
want="init: can't open header for record http://127.0.0.1:1/100
0 -1 NULL"
if [ "$got" != "$want" ]; then
  printf 'expected:\n%s\ngot:\n%s\n' "$want" "$got"
  exit 1
fi
echo "built and checked without libcurl"

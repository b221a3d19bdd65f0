#!/usr/bin/env python3
"""The shared signal library exports exactly the functions <wfdb/wfdb.h>
declares: no internal C++ name, no standard library template code, and no
declared function missing. Usage: check_exports.py LIBRARY HEADER"""
import re
import subprocess
import sys


def declared_functions(header_text):
    """Names of the functions the header declares (prototypes outside
    struct bodies, macros and comments)."""
    text = re.sub(r'/\*.*?\*/', ' ', header_text, flags=re.S)
    text = re.sub(r'//[^\n]*', ' ', text)
    text = re.sub(r'^\s*#.*$', ' ', text, flags=re.M)
    text = text.replace('extern "C" {', ' ')
    while True:
        bare = re.sub(r'\{[^{}]*\}', ' ', text)
        if bare == text:
            break
        text = bare
    names = set()
    for statement in text.split(';'):
        statement = ' '.join(statement.split())
        if not statement or statement.startswith('typedef'):
            continue
        found = re.match(r'[^()]*?\b([A-Za-z_]\w*)\s*\(', statement)
        if found:
            names.add(found.group(1))
    return names


def exported_symbols(library):
    """Names the library defines in its dynamic symbol table."""
    listing = subprocess.run(['nm', '-D', '--defined-only', library],
                             check=True, capture_output=True, text=True).stdout
    return {line.split()[-1].split('@')[0] for line in listing.splitlines() if line.strip()}


def main():
    library, header = sys.argv[1], sys.argv[2]
    with open(header, encoding='utf-8') as f:
        declared = declared_functions(f.read())
    exported = exported_symbols(library)
    extra = sorted(exported - declared)
    missing = sorted(declared - exported)
    for name in extra:
        print('exported but not declared:', name)
    for name in missing:
        print('declared but not exported:', name)
    print(f'{len(exported)} exported, {len(declared)} declared')
    return 1 if extra or missing else 0


if __name__ == '__main__':
    sys.exit(main())

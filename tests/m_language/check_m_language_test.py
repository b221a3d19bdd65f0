#!/usr/bin/env python3
"""The M-language checker (tools/check_m_language.py) on a table of cases:
code both hosts parse, which it must pass untouched (texts, comments and
transposes among the traps), and every Octave-only construct it must find,
at its line and with its message."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import check_m_language  # noqa: E402

# Code MATLAB parses: no finding. Each case is (what it shows, source).
PORTABLE = [
    ('transposes after names, calls, indexing and brackets',
     "y = x' * a.' + f(x)' + c{1}' + [1 2]' + x'';\nz = (a + b)';"),
    ('a blank before a quote inside brackets starts a text',
     "m = [a' 'text' b'];\nc = {x 'it''s' y'};"),
    ('texts holding comment marks, operators and double quotes',
     "s = ['50% of # ', '-= += != ! ** ++ endfor printf(\"x\")', 'say \"hi\"'];"),
    ('comments, continuations and block comments with Octave syntax in them',
     "x = 1;  % printf(\"x\"); x += 1; endfor\n"
     "y = [1, ... endif x++ \"text\"\n     2];\n"
     "%{\nprintf(\"in a block comment\"); x -= 1;\n%}\nz = 3;"),
    ("Octave's test blocks are comments to MATLAB",
     "function y = f(x)\ny = x;\nend\n"
     "%!assert (f (1) != 2)\n%!test\n%! printf (\"%d\\n\", rows (x)); x += 1;\n%!endfor"),
    ('names of Octave-only functions as variables, fields and function inputs',
     "function out = f(columns)\nrows = size(columns, 1);\nout = rows + columns(1) + s.printf;\n"
     "[index, merge] = deal(1, 2);\nout = index(1) + merge;\nend"),
    ('indexing a variable: fields, brace then parenthesis, dynamic fields',
     "s = struct('a', {1, 2});\nv = s(2).a + c{1}(2) + c{1}{2} + s(1).(name);\n"
     "siginfo = TAVO_isigopen('100');\ncolumns = [2 1];\nx = siginfo(columns).gain;"),
    ('the portable forms of what Octave writes its own way',
     "if a ~= b && ~done\n  x = x + 1;\nend\ny = 2 ^ 3;\nn = size(x, 1);\n"
     "fprintf('%d\\n', n);\ndisp(sprintf('a\\tb'));"),
    ('numbers with dots before element-wise operators, and a minus before a minus',
     "y = 1.*x + 2./x + 3.^x + 1.5e-3 + .5 + 0x1F + 2i;\nz = a - -b;\nw = a--b;"),
    ('command syntax: the words after the name are texts',
     "hold on\nformat long\nwarning off all\ndisp 'it''s fine'"),
    ("a help text's prose is not code; its examples are, and these are portable",
     "function f()\n% F  Prints like printf, never ends with endfor.\n%\n%   Example:\n"
     "%     fprintf('%d\\n', 3);   % one line\n%     x = rows_of(3)';\n%\n"
     "%   See also printf.\nend"),
    ("Octave-only functions on lines marked for Octave only, Java's call chains",
     "if exist('OCTAVE_VERSION', 'builtin') ~= 0\n  n = nproc();  % Octave only\n"
     "  pkg('load', 'parallel');  % Octave only: parcellfun\nelse\n"
     "  n = java.lang.Runtime.getRuntime().availableProcessors();\nend"),
    ('anonymous functions whose body starts with a bracket',
     "f = @(x) (x + 1) * 2;\ng = @() {1, 2};\nh = @(a)[a' a'];\nk = @(varargin) (varargin{:});"),
    ('lines ending in CR LF', "x = a';\r\ny = ['b' x'];\r\n"),
    ('try/catch and onCleanup for clean-up',
     "function g()\nback = onCleanup(@() cd(here));\ntry\n  x = 1;\ncatch failure\n"
     "  rethrow(failure);\nend\nend"),
]

# Octave-only constructs: each case is (what it shows, source, [(line, part of the message)]).
OCTAVE_ONLY = [
    ('in-place operators',
     "x += 1;\nx -= 1;\nx *= 2;\nx /= 2;\nx ^= 2;\nx .*= k;\nx ./= k;\nx .^= 2;\nx |= y;\nx &= y;",
     [(1, "'+='"), (2, "'-='"), (3, "'*='"), (4, "'/='"), (5, "'^='"), (6, "'.*='"),
      (7, "'./='"), (8, "'.^='"), (9, "'|='"), (10, "'&='")]),
    ('increments and decrements',
     "x++;\n++x;\ny(2)--;\n--y",
     [(1, "'++'"), (2, "'++'"), (3, "'--'"), (4, "'--'")]),
    ("'!' and '!=' for not, '**' for power",
     "if !done\n  y = a != b;\nend\nz = 2 ** 3;",
     [(1, "'!'"), (2, "'!='"), (4, "'**'")]),
    ("'#' comments and block comments, '\\' continuations",
     "x = 1;  # a comment\n#{\nx = 2;\n#}\ny = [1 \\\n     2];",
     [(1, "'#' comment"), (2, "'#{'"), (5, 'line continuation')]),
    ('double-quoted texts',
     "s = \"text\";\nfprintf(\"%d\\n\", 3);\nt = ['a' \"b\"];",
     [(1, 'double-quoted'), (2, 'double-quoted'), (3, 'double-quoted')]),
    ("Octave's block ends and keywords",
     "for k = 1:3\nendfor\nif a\nendif\nwhile a\nendwhile\nswitch a\nendswitch\n"
     "try\ncatch\nend_try_catch\nunwind_protect\nunwind_protect_cleanup\nend_unwind_protect\n"
     "function f()\nendfunction\ndo\n  x = x - 1;\nuntil x < 0",
     [(2, "'endfor'"), (4, "'endif'"), (6, "'endwhile'"), (8, "'endswitch'"),
      (11, "'end_try_catch'"), (12, "'unwind_protect'"), (13, "'unwind_protect_cleanup'"),
      (14, "'end_unwind_protect'"), (16, "'endfunction'"), (17, 'do-until'), (19, 'do-until')]),
    ('Octave-only functions',
     "printf('%d\\n', 1);\nputs('x');\nfputs(1, 'x');\nfdisp(1, x);\nn = rows(x) + columns(x);\n"
     "fflush(stdout);\nu = toupper(s);\nok = is_function_handle(f);\nconfirm_recursive_rmdir(false);\n"
     "print_usage();\nv = __octave_internal__(1);",
     [(1, "'printf'"), (2, "'puts'"), (3, "'fputs'"), (4, "'fdisp'"), (5, "'rows'"),
      (5, "'columns'"), (6, "'fflush'"), (6, "'stdout'"), (7, "'toupper'"),
      (8, "'is_function_handle'"), (9, "'confirm_recursive_rmdir'"), (10, "'print_usage'"),
      (11, "'__octave_internal__'")]),
    ("indexing the result of a call or an expression",
     "n = size(x)(1);\nc = f(x){1};\nv = x'(2);\nw = [1 2 3](2);\nz = {1, 2}{1};\n"
     "y = (a + b)(1);\nl = 'abc'(2);\nm = s(1)(2);\nnames = dir('.').name;\nq = f(x).y(2);",
     [(1, 'indexing'), (2, 'indexing'), (3, 'indexing'), (4, 'indexing'), (5, 'indexing'),
      (6, 'indexing'), (7, 'indexing'), (8, 'indexing'), (9, 'field of a call'),
      (10, 'field of a call')]),
    ('a mark for Octave only waives functions only, and only on its line',
     "n = nproc();  % Octave only\nx += rows(y);  % Octave only\nm = nproc();\n"
     "% Octave only\nfflush(stdout);",
     [(2, "'+='"), (3, "'nproc'"), (5, "'fflush'"), (5, "'stdout'")]),
    ("a help text's examples are code",
     "function f()\n% F  Does nothing.\n%\n%   Example:\n%     printf('%d\\n', rows(x));\n"
     "%     x += 1;   % in place\n%\n%   Prose printf is fine.\nend",
     [(5, "'printf'"), (5, "'rows'"), (6, "'+='")]),
    ('found after texts, transposes and comments on the same line',
     "s = 'it''s'; x += 1;\ny = a'; printf('%s', y);\nz = [a' 'b'] ** 2;  % x -= 1",
     [(1, "'+='"), (2, "'printf'"), (3, "'**'")]),
    ('a variable never starts command syntax',
     "x = 0;\nx +=1;\nfor k = 1:2\n  k -=1;\nend\nhold on",
     [(2, "'+='"), (4, "'-='")]),
]


class Portable(unittest.TestCase):
    def test_no_finding(self):
        for what, source in PORTABLE:
            with self.subTest(what):
                self.assertEqual(check_m_language.check_text(source), [], source)


class OctaveOnly(unittest.TestCase):
    def test_found(self):
        for what, source, expected in OCTAVE_ONLY:
            with self.subTest(what):
                found = check_m_language.check_text(source)
                lines = [line for line, _, _ in found]
                self.assertEqual(lines, [line for line, _ in expected],
                                 '%s\nfound: %s' % (source, found))
                for (line, part), (_, _, message) in zip(expected, found):
                    self.assertIn(part, message, 'line %d of:\n%s' % (line, source))


if __name__ == '__main__':
    unittest.main()

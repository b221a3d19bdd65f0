#!/usr/bin/env python3
"""Checks that M files are written in the language both MATLAB and GNU
Octave parse, and reports every Octave-only construct as FILE:LINE:COL: WHAT.

No parser for MATLAB's grammar is packaged for this machine, so this is a
tokenizer that knows what decides meaning for a reader of M code: comments
(%, %{ ... %}, ... continuations), single-quoted character arrays with their
doubled quotes, and the quote that is a transpose rather than the start of
a text (after a value, without a blank; inside brackets a blank starts a
text). Octave's %! test blocks are comments to MATLAB and are skipped; the
code examples of help texts (the lines under an "Example:" heading) are
checked as code.

A call of an Octave-only function that the code makes only when it runs in
Octave (after exist('OCTAVE_VERSION', 'builtin')) is marked so with a
comment on its line that says "Octave only"; MATLAB parses such a line and
never runs it. Syntax is never exempt: MATLAB would not load the file.

  tools/check_m_language.py            the user M files of the project
  tools/check_m_language.py PATH...    the M files named, or under the folders

Exit status 0 when nothing was found, 1 otherwise."""

import os
import re
import sys

# Keywords of Octave's grammar that MATLAB does not have.
OCTAVE_KEYWORDS = {
    'endfor', 'endif', 'endwhile', 'endfunction', 'endswitch', 'end_try_catch',
    'end_unwind_protect', 'unwind_protect', 'unwind_protect_cleanup', 'endparfor',
    'endclassdef', 'endmethods', 'endproperties', 'endevents', 'endenumeration',
}
# Keywords of both languages (never function or variable names).
KEYWORDS = {
    'if', 'elseif', 'else', 'end', 'for', 'parfor', 'while', 'switch', 'case',
    'otherwise', 'try', 'catch', 'function', 'return', 'break', 'continue',
    'global', 'persistent', 'classdef', 'methods', 'properties', 'events',
    'enumeration',
}
# Functions (and variables of the interpreter) that only Octave has, with
# what to write instead.
OCTAVE_FUNCTIONS = {
    'printf': 'fprintf', 'puts': 'fprintf', 'fputs': 'fprintf', 'fdisp': 'fprintf or disp',
    'rows': 'size(x, 1)', 'columns': 'size(x, 2)', 'nthargout': 'the outputs by name',
    'isargout': 'nargout', 'print_usage': 'error', 'postpad': 'indexing or padarray',
    'prepad': 'indexing', 'lookup': 'discretize or find', 'merge': 'logical indexing',
    'ifelse': 'logical indexing', 'index': 'strfind', 'rindex': 'strfind',
    'substr': 'indexing', 'fflush': 'nothing (MATLAB flushes)', 'stdout': '1',
    'stderr': '2', 'confirm_recursive_rmdir': "rmdir(d, 's')",
    'is_function_handle': "isa(f, 'function_handle')", 'popen': 'system',
    'popen2': 'system', 'pclose': 'system', 'waitpid': 'system', 'fork': 'system',
    'exec': 'system', 'toupper': 'upper', 'tolower': 'lower',
    'do_string_escapes': 'sprintf', 'undo_string_escapes': 'strrep',
    'cstrcat': '[a b] or strcat', 'ostrsplit': 'strsplit',
    'canonicalize_file_name': 'fullfile and what', 'make_absolute_filename': 'fullfile(pwd, f)',
    'file_in_loadpath': 'which', 'file_in_path': 'which', 'dir_in_loadpath': 'which',
    'unlink': 'delete', 'getpid': 'nothing portable', 'nproc': 'nothing portable',
    'octave_config_info': 'nothing portable', 'OCTAVE_VERSION': "exist('OCTAVE_VERSION', 'builtin')",
    'OCTAVE_HOME': 'matlabroot', 'program_name': 'mfilename', 'argv': 'function arguments',
    'is_valid_file_id': 'fid >= 0', 'isdigit': "isstrprop(s, 'digit')",
    'isalpha': 'isletter', 'sizeof': 'whos', 'mkstemp': 'tempname', 'tmpfile': 'tempname',
    'fskipl': 'fgetl', 'pkg': 'addpath', 'graphics_toolkit': 'nothing portable',
    'page_screen_output': 'more', 'print_empty_dimensions': 'nothing portable',
}
# Operators, longest first. Those in OCTAVE_OPERATORS are Octave's alone.
OPERATORS = sorted([
    '.*=', './=', '.\\=', '.^=', '==', '~=', '!=', '<=', '>=', '&&', '||', '++', '--',
    '+=', '-=', '*=', '/=', '\\=', '^=', '|=', '&=', '**', ".'", '.*', './', '.\\', '.^',
    '+', '-', '*', '/', '\\', '^', '<', '>', '=', '&', '|', '~', '!', '@', ':', ',', ';',
    '.', '(', ')', '[', ']', '{', '}',
], key=len, reverse=True)
OCTAVE_OPERATORS = {
    '!=': "'~='", '!': "'~'", '**': "'^'",
    '+=': 'x = x + y', '-=': 'x = x - y', '*=': 'x = x * y', '/=': 'x = x / y',
    '\\=': 'x = x \\ y', '^=': 'x = x ^ y', '|=': 'x = x | y', '&=': 'x = x & y',
    '.*=': 'x = x .* y', './=': 'x = x ./ y', '.\\=': 'x = x .\\ y', '.^=': 'x = x .^ y',
}
IDENTIFIER = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
NUMBER = re.compile(r'(0[xX][0-9A-Fa-f]+|(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?)[ij]?')
EXAMPLE_HEADING = re.compile(r'^(\s*)Examples?:\s*$')
ASSIGNMENT = re.compile(r'^[ \t]*(?:for[ \t]+)?([A-Za-z_]\w*)[ \t]*(?:\([^)\n]*\)[ \t]*)?=(?!=)',
                        re.MULTILINE)
OCTAVE_ONLY_MARK = re.compile(r'%.*\bOctave only\b', re.IGNORECASE)
# Chains of calls that MATLAB allows: Java's and Python's objects.
FOREIGN_PACKAGES = {'java', 'javax', 'py'}


class Token:
    __slots__ = ('kind', 'text', 'line', 'col', 'spaced', 'opened_as', 'head', 'starts')

    def __init__(self, kind, text, line, col, spaced, starts):
        self.kind = kind          # 'name', 'number', 'text', 'op', 'end of statement'
        self.text = text
        self.line = line
        self.col = col
        self.spaced = spaced      # a blank stands before it on its line
        self.starts = starts      # the first token of a statement
        self.opened_as = None     # of brackets: 'index', 'group', 'cell', 'matrix', 'parameters'
        self.head = None          # for ')': the name the indexing chain starts with


def _ends_value(token):
    """Whether a quote right after TOKEN is a transpose."""
    if token is None:
        return False
    if token.kind in ('name', 'number', 'text'):
        return token.kind != 'name' or token.text not in KEYWORDS or token.text == 'end'
    return token.kind == 'op' and token.text in (')', ']', '}', "'", ".'")


class Checker:
    """Tokenizes one file's text and collects what MATLAB would not parse."""

    def __init__(self, text):
        self.lines = text.split('\n')
        self.findings = []
        self.tokens = []

    def report(self, line, col, message):
        self.findings.append((line, col, message))

    # Lines ---------------------------------------------------------------

    def run(self):
        # Names assigned anywhere in the file are variables, and a variable
        # never starts command syntax ('x +=1' is no call of x).
        self.assigned = set(ASSIGNMENT.findall('\n'.join(self.lines)))
        code = self._code_lines()
        self._tokenize(code)
        self._check_tokens()
        self.findings.sort()
        return self.findings

    def _code_lines(self):
        """(line number, text) of every line to tokenize: the file without
        its %! blocks and block comments, plus the help texts' examples
        (their leading '%' replaced by a blank, so columns stay right)."""
        code = []
        depth = 0
        help_done = False
        in_help = False
        example_indent = None
        for number, line in enumerate(self.lines, 1):
            stripped = line.strip()
            if line.startswith('%!'):
                in_help = False
                help_done = True
                continue
            if stripped in ('%{', '#{'):
                if stripped == '#{':
                    self.report(number, line.index('#') + 1, "'#{' block comment (use '%{')")
                depth += 1
                continue
            if depth:
                if stripped in ('%}', '#}'):
                    depth -= 1
                continue
            # The help text: the first run of comment lines of the file.
            if stripped.startswith('%') and not help_done:
                in_help = True
                body = stripped[1:]
                heading = EXAMPLE_HEADING.match(body)
                if heading:
                    example_indent = len(heading.group(1))
                    continue
                if example_indent is not None:
                    indent = len(body) - len(body.lstrip())
                    if body.strip() and indent > example_indent:
                        at = line.index('%')
                        code.append((number, line[:at] + ' ' + line[at + 1:]))
                        continue
                    example_indent = None
                continue
            if in_help or (stripped and not stripped.startswith('%')
                           and not stripped.startswith('function')):
                help_done = True
                in_help = False
                example_indent = None
            code.append((number, line))
        return code

    # Tokens --------------------------------------------------------------

    def _tokenize(self, code):
        brackets = []          # the open '(', '[', '{' tokens
        previous = None        # the token before, within the statement or matrix element
        count = 0              # tokens of the statement so far
        continued = False
        for number, line in code:
            if not continued:
                if not brackets:
                    previous, count = None, 0
                elif brackets[-1].text in '[{':
                    previous = None    # a new row of a matrix or cell literal
            continued = False
            i, n, spaced = 0, len(line), False
            while i < n:
                c = line[i]
                if c in ' \t\r\f':
                    spaced = True
                    i += 1
                    continue
                col = i + 1
                in_matrix = bool(brackets) and brackets[-1].text in '[{'
                starts = count == 0
                if c == '%':
                    break
                if c == '#':
                    self.report(number, col, "'#' comment (use '%')")
                    break
                if line.startswith('...', i):
                    continued = True
                    break
                if c == '\\' and line[i + 1:].strip() == '':
                    self.report(number, col, "'\\' line continuation (use '...')")
                    continued = True
                    break
                if (count == 1 and previous is not None and previous.kind == 'name'
                        and previous.text not in self.assigned and spaced and not brackets
                        and self._command_syntax(line, i, previous)):
                    # Command syntax ("hold on"): the rest are words, not code.
                    i = self._skip_words(line, i)
                    spaced = False
                    continue
                if c == "'" and _ends_value(previous) and not (spaced and in_matrix):
                    previous = self._add('op', "'", number, col, spaced, starts)
                    count += 1
                    i += 1
                    spaced = False
                    continue
                if c in '\'"':
                    if c == '"':
                        self.report(number, col, 'double-quoted text (a string object in MATLAB: '
                                    'use single quotes, sprintf for escapes)')
                    end = self._text_end(line, i, c)
                    if end is None:
                        self.report(number, col, 'text not closed on its line')
                        break
                    previous = self._add('text', line[i:end], number, col, spaced, starts)
                    count += 1
                    i = end
                    spaced = False
                    continue
                word = IDENTIFIER.match(line, i)
                num = NUMBER.match(line, i)
                if word:
                    kind, end = 'name', word.end()
                elif num and (c.isdigit() or (c == '.' and i + 1 < n and line[i + 1].isdigit())):
                    kind, end = 'number', num.end()
                    # '1.*x' is 1 .* x: the dot belongs to the operator.
                    if line[end - 1] == '.' and end < n and line[end] in "*/\\^'":
                        end -= 1
                else:
                    kind = 'op'
                    end = i + len(next((o for o in OPERATORS if line.startswith(o, i)), c))
                token = self._add(kind, line[i:end], number, col, spaced, starts)
                count += 1
                i = end
                spaced = False
                op = token.text if kind == 'op' else None
                if op in ('(', '[', '{'):
                    token.opened_as = self._opening_kind(op, previous, token.spaced, in_matrix)
                    if token.opened_as == 'index':
                        token.head = self._chain_head(len(self.tokens) - 2)
                    brackets.append(token)
                    previous = None
                elif op in (')', ']', '}'):
                    if brackets:
                        opening = brackets.pop()
                        token.opened_as, token.head = opening.opened_as, opening.head
                    previous = token
                elif op in (';', ',') and not brackets:
                    token.kind = 'end of statement'
                    previous, count = None, 0
                elif op in (';', ',') and brackets[-1].text in '[{':
                    previous = None
                else:
                    previous = token
            if not continued and not brackets:
                self._add('end of statement', '\n', number, n + 1, False, False)
                previous, count = None, 0

    def _add(self, kind, text, line, col, spaced, starts):
        token = Token(kind, text, line, col, spaced, starts)
        self.tokens.append(token)
        return token

    @staticmethod
    def _text_end(line, i, quote):
        """The index after the closing quote of a text starting at I."""
        j = i + 1
        while j < len(line):
            if line[j] == quote:
                if j + 1 < len(line) and line[j + 1] == quote:
                    j += 2
                    continue
                return j + 1
            if quote == '"' and line[j] == '\\':
                j += 1
            j += 1
        return None

    @staticmethod
    def _command_syntax(line, i, name):
        """MATLAB's rule: a name at the start of a statement, a blank, then
        anything but '=', '(' or an operator followed by a blank."""
        rest = line[i:]
        if name.text in KEYWORDS or name.text in OCTAVE_KEYWORDS:
            return False
        if rest[0] in '=(;,%' or rest.startswith('...'):
            return False
        op = next((o for o in OPERATORS if rest.startswith(o)), None)
        if op and (len(rest) == len(op) or rest[len(op)] in ' \t'):
            return False
        return True

    @staticmethod
    def _skip_words(line, i):
        while i < len(line) and line[i] not in ',;%':
            if line[i] == "'":
                end = Checker._text_end(line, i, "'")
                i = end if end else len(line)
            else:
                i += 1
        return i

    @staticmethod
    def _opening_kind(op, previous, spaced, in_matrix):
        if op == '[':
            return 'matrix'
        if op == '(' and previous is not None and previous.text == '@' and previous.kind == 'op':
            return 'parameters'    # of an anonymous function: its body follows
        if previous is None or (spaced and in_matrix) or previous.opened_as == 'parameters':
            return 'group' if op == '(' else 'cell'
        if previous.kind in ('name', 'text') and previous.text not in KEYWORDS:
            return 'index'
        if previous.kind == 'name' and previous.text == 'end':
            return 'index'
        if previous.kind == 'op' and previous.text in (')', ']', '}', "'", ".'", '.'):
            return 'index'
        return 'group' if op == '(' else 'cell'

    def _chain_head(self, k):
        """The name an indexing chain ending at token K starts with: 's' in
        s(1).a(2)."""
        if k < 0:
            return None
        t = self.tokens[k]
        if t.kind == 'op' and t.text in (')', '}'):
            return t.head
        if t.kind != 'name':
            return None
        if k >= 2 and self.tokens[k - 1].kind == 'op' and self.tokens[k - 1].text == '.':
            return self._chain_head(k - 2)
        return t.text

    # Checks over the tokens ----------------------------------------------

    def _assigned_names(self):
        """Names the file gives values to: targets of '=', function inputs
        and outputs, loop variables, globals."""
        names = set()
        toks = self.tokens
        for k, t in enumerate(toks):
            if t.kind == 'op' and t.text == '=':
                # The target: the name at the start of the statement.
                j = k - 1
                while j >= 0 and not toks[j].starts and toks[j].kind != 'end of statement':
                    j -= 1
                if j >= 0 and toks[j].kind == 'name':
                    names.add(toks[j].text)
                    if toks[j].text in ('function', 'for', 'parfor'):
                        for u in toks[j + 1:k]:
                            if u.kind == 'name':
                                names.add(u.text)
                if j >= 0 and toks[j].kind == 'op' and toks[j].text == '[':
                    for u in toks[j + 1:k]:
                        if u.kind == 'name':
                            names.add(u.text)
            if t.kind == 'name' and t.text == 'function':
                # function [a, b] = name(x, y) or function name(x): the inputs.
                j = k + 1
                while j < len(toks) and toks[j].kind != 'end of statement':
                    if toks[j].text == '(':
                        for u in toks[j + 1:]:
                            if u.text == ')' or u.kind == 'end of statement':
                                break
                            if u.kind == 'name':
                                names.add(u.text)
                        break
                    j += 1
            if t.kind == 'name' and t.text in ('global', 'persistent') and t.starts:
                for u in toks[k + 1:]:
                    if u.kind != 'name':
                        break
                    names.add(u.text)
        return names

    def _check_tokens(self):
        variables = self._assigned_names() | self.assigned
        toks = self.tokens
        for k, t in enumerate(toks):
            before = toks[k - 1] if k > 0 else None
            after = toks[k + 1] if k + 1 < len(toks) else None
            if t.kind == 'name':
                field = before is not None and before.kind == 'op' and before.text == '.'
                if t.text in OCTAVE_KEYWORDS:
                    self.report(t.line, t.col, "Octave keyword '%s' (use %s)" % (
                        t.text, 'try/catch or onCleanup' if 'unwind' in t.text else "'end'"))
                elif t.text in ('do', 'until') and t.starts and t.text not in variables:
                    self.report(t.line, t.col, "Octave's do-until loop (use while)")
                elif (t.text in OCTAVE_FUNCTIONS and not field and t.text not in variables
                      and not (after is not None and after.text == '=' and t.starts)
                      and not self._marked_octave_only(t.line)):
                    self.report(t.line, t.col, "Octave-only function '%s' (use %s)"
                                % (t.text, OCTAVE_FUNCTIONS[t.text]))
                elif t.text.startswith('__') and t.text.endswith('__') and len(t.text) > 4:
                    self.report(t.line, t.col, "Octave's internal function '%s'" % t.text)
                continue
            if t.kind != 'op':
                continue
            if t.text in OCTAVE_OPERATORS:
                self.report(t.line, t.col, "Octave operator '%s' (use %s)"
                            % (t.text, OCTAVE_OPERATORS[t.text]))
            elif t.text in ('++', '--'):
                postfix = (before is not None and _ends_value(before) and not t.spaced
                           and (after is None or after.kind == 'end of statement'
                                or after.text in (')', ',', ';')))
                prefix = t.starts and after is not None and after.kind == 'name'
                if postfix or prefix:
                    self.report(t.line, t.col, "Octave operator '%s' (use x = x %s 1)"
                                % (t.text, t.text[0]))
            elif t.text in ('(', '{') and t.opened_as == 'index' and before is not None:
                if before.kind == 'op' and before.text in (')', ']', "'", ".'") \
                        or before.kind == 'op' and before.text == '}' and before.opened_as == 'cell' \
                        or before.kind == 'text':
                    self.report(t.line, t.col, "indexing of a call's or an expression's result "
                                "(assign it to a variable first)")
            elif t.text == '.' and before is not None and before.kind == 'op' \
                    and before.text == ')' and after is not None \
                    and (after.kind == 'name' or after.text == '('):
                head = before.head
                if before.opened_as != 'index' or (head is not None and head not in variables
                                                   and head not in FOREIGN_PACKAGES):
                    self.report(t.line, t.col, "field of a call's result "
                                "(assign it to a variable first)")


    def _marked_octave_only(self, line):
        text = self.lines[line - 1]
        return bool(OCTAVE_ONLY_MARK.search(text)) and not text.lstrip().startswith('%')


def check_text(text):
    """The findings (line, column, message) of one file's text."""
    return Checker(text).run()


def user_m_files(root):
    """The M files users run: toolbox/ (and its private/), the gateways'
    help files, examples/ and tools/build_matlab.m."""
    found = []
    for folder in ('toolbox', 'gateways', 'examples'):
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            found += [os.path.join(base, f) for f in sorted(files) if f.endswith('.m')]
    found.append(os.path.join(root, 'tools', 'build_matlab.m'))
    return found


def main(arguments):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = []
    for path in arguments or [None]:
        if path is None:
            files += user_m_files(root)
        elif os.path.isdir(path):
            for base, dirs, names in os.walk(path):
                dirs.sort()
                files += [os.path.join(base, f) for f in sorted(names) if f.endswith('.m')]
        else:
            files.append(path)
    count = 0
    for path in files:
        with open(path, encoding='utf-8', errors='replace') as f:
            findings = check_text(f.read())
        shown = os.path.relpath(path, root) if path.startswith(root) else path
        for line, col, message in findings:
            print('%s:%d:%d: %s' % (shown, line, col, message))
        count += len(findings)
    print('%d M files checked, %d Octave-only constructs' % (len(files), count))
    return 1 if count else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

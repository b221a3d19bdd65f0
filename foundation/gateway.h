// What every gateway shares: input-count checks, the string and numeric
// argument rules, error raising with the library's codes, and scratch
// memory from the host. Compiled into every plug-in; nothing here keeps
// state between calls.
//
// Every argument rule checks the MATLAB value before reading it (class,
// sparsity, emptiness, finiteness), so that no gateway reads memory an
// argument does not have. Messages name the argument in capitals.
#pragma once

#include <mex.h>

namespace tavo {

// Does nothing: calling it links in the registration of the host's
// interrupt with the library (host_interrupt.cpp), which every plug-in has.
void link_interrupt_hook();

// Raises a MATLAB error with this message; never returns.
[[noreturn]] void raise(const char *message);

// Raises "<NAME> <rest>", e.g. raise_about("NSIG", "must not be negative.").
[[noreturn]] void raise_about(const char *name, const char *rest);

// Input-count checks: each raises `message` when nrhs does not fit.
void require_exactly(int nrhs, int count, const char *message);
void require_at_least(int nrhs, int count, const char *message);
void require_at_most(int nrhs, int count, const char *message);

// Gateways without a count check of their own still never read an input
// that was not given: this raises "Not enough input arguments." then.
void require_given(int nrhs, int count);

// String argument rule: a character array becomes a zero-terminated byte
// string in a zero-filled scratch buffer of rows x columns + 1 bytes.
// Anything else raises `not_char_message` ("RECORD must be a string.").
char *string_arg(const mxArray *value, const char *not_char_message);

// Numeric argument rule: the first element of the real part, as a double.
// The value must be numeric or logical, full and non-empty; a real
// non-double class is taken by value. `finite` also refuses NaN and Inf.
double numeric_arg(const mxArray *value, const char *name, bool finite = true);

// The numeric rule followed by truncation toward zero into [lo, hi];
// a value outside raises "<NAME> is out of range.".
long long integer_arg(const mxArray *value, const char *name, long long lo, long long hi);

// A count (NSIG, NSAMP): an integer argument that must not be negative.
unsigned count_arg(const mxArray *value, const char *name);

// Truncates a double (already checked finite) toward zero into [lo, hi].
long long truncate_checked(double value, const char *name, long long lo, long long hi);

// Element count of an array (rows x columns; further dimensions fold into
// the columns).
mwSize element_count(const mxArray *value);

// The value of a named field of element `index`, or an error naming the
// argument when the struct array has no such field or the field is empty
// of any value ("ANNINFO must have a field 'name'.").
const mxArray *field_arg(const mxArray *structs, mwIndex index, int field_number,
                         const char *field, const char *name);

// The number of a named field, or an error naming the argument.
int field_number_arg(const mxArray *structs, const char *field, const char *name);

// One negative library code and its message.
struct CodeMessage {
    int code;
    const char *message;
};

// How a code that no table entry names is reported.
enum class Fallback { print_code, silent };

// Raises the message for a negative library code: the first table entry
// with that code, else `generic`, after printing "Error code: %d\n" when
// the fall-back prints.
template <size_t N>
[[noreturn]] void raise_library_code(int code, const CodeMessage (&table)[N],
                                     const char *generic, Fallback fallback) {
    for (size_t i = 0; i < N; i++)
        if (table[i].code == code) raise(table[i].message);
    if (fallback == Fallback::print_code) mexPrintf("Error code: %d\n", code);
    raise(generic);
}

}  // namespace tavo

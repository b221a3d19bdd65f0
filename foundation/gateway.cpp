/*
 * Turns MATLAB arguments into checked C++ values and reports failures as MATLAB errors. The
 * numeric rules build on one another: numeric_arg checks the array and reads its first element,
 * truncate_checked brings a double into an integer range, and integer_arg and count_arg combine
 * the two. Struct access takes two steps, a field number looked up once and then values read by
 * that number. Failures end in raise, so callers need no error path of their own.
 */
#include "gateway.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavo {

void raise(const char *message) {
    link_interrupt_hook();
    mexErrMsgTxt(message);
    // mexErrMsgTxt does not come back; this keeps the compiler's promise.
    std::abort();
}

void raise_about(const char *name, const char *rest) {
    char message[256];
    // A longer message is cut at 255 characters.
    std::snprintf(message, sizeof message, "%s %s", name, rest);
    raise(message);
}

void require_exactly(int nrhs, int count, const char *message) {
    if (nrhs != count) raise(message);
}

void require_at_least(int nrhs, int count, const char *message) {
    if (nrhs < count) raise(message);
}

void require_at_most(int nrhs, int count, const char *message) {
    if (nrhs > count) raise(message);
}

void require_given(int nrhs, int count) {
    if (nrhs < count) raise("Not enough input arguments.");
}

mwSize element_count(const mxArray *value) {
    return mxGetM(value) * mxGetN(value);
}

char *string_arg(const mxArray *value, const char *not_char_message) {
    if (value == nullptr || !mxIsChar(value)) raise(not_char_message);
    // The extra byte holds the terminator, so an empty character array yields "". Several rows are
    // read column by column: ['ab';'cd'] gives "acbd".
    mwSize size = element_count(value) + 1;
    char *text = static_cast<char *>(mxCalloc(size, 1));
    mxGetString(value, text, size);
    return text;
}

namespace {

// Element 0 of the real part of a numeric or logical array, as a double.
double first_element(const mxArray *value) {
    // Needs a full array with at least one element, which numeric_arg establishes before calling.
    const void *data = mxGetData(value);
    switch (mxGetClassID(value)) {
    case mxDOUBLE_CLASS: return static_cast<const double *>(data)[0];
    case mxSINGLE_CLASS: return static_cast<const float *>(data)[0];
    case mxINT8_CLASS: return static_cast<const signed char *>(data)[0];
    case mxUINT8_CLASS: return static_cast<const unsigned char *>(data)[0];
    case mxINT16_CLASS: return static_cast<const short *>(data)[0];
    case mxUINT16_CLASS: return static_cast<const unsigned short *>(data)[0];
    case mxINT32_CLASS: return static_cast<const int *>(data)[0];
    case mxUINT32_CLASS: return static_cast<const unsigned *>(data)[0];
    // 64-bit integers beyond 2^53 may be rounded here, before any range check sees them.
    case mxINT64_CLASS: return static_cast<double>(static_cast<const long long *>(data)[0]);
    case mxUINT64_CLASS:
        return static_cast<double>(static_cast<const unsigned long long *>(data)[0]);
    case mxLOGICAL_CLASS: return static_cast<const mxLogical *>(data)[0] ? 1.0 : 0.0;
    default: return 0;
    }
}

}  // namespace

double numeric_arg(const mxArray *value, const char *name, bool finite) {
    // The null test must come first, as the later checks all query the array.
    if (value == nullptr || !(mxIsNumeric(value) || mxIsLogical(value)))
        raise_about(name, "must be numeric.");
    if (mxIsSparse(value)) raise_about(name, "must not be sparse.");
    if (element_count(value) == 0) raise_about(name, "must not be empty.");
    double v = first_element(value);
    if (finite && !std::isfinite(v)) raise_about(name, "must be finite.");
    return v;
}

long long truncate_checked(double value, const char *name, long long lo, long long hi) {
    double t = std::trunc(value);
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. It is
    // done on the double because casting an out-of-range value is undefined.
    if (!(t >= static_cast<double>(lo) && t <= static_cast<double>(hi)))
        raise_about(name, "is out of range.");
    return static_cast<long long>(t);
}

long long integer_arg(const mxArray *value, const char *name, long long lo, long long hi) {
    return truncate_checked(numeric_arg(value, name), name, lo, hi);
}

unsigned count_arg(const mxArray *value, const char *name) {
    double v = numeric_arg(value, name);
    // Only -1 and below count as negative: -0.5 passes and truncates to 0. At the top,
    // 4294967295.5 is accepted and 4294967296 is out of range.
    if (v <= -1) raise_about(name, "must not be negative.");
    return static_cast<unsigned>(truncate_checked(v, name, 0, 0xFFFFFFFFLL));
}

int field_number_arg(const mxArray *structs, const char *field, const char *name) {
    int number = mxGetFieldNumber(structs, field);
    if (number < 0) {
        char rest[128];
        std::snprintf(rest, sizeof rest, "must have a field '%s'.", field);
        raise_about(name, rest);
    }
    return number;
}

const mxArray *field_arg(const mxArray *structs, mwIndex index, int field_number,
                         const char *field, const char *name) {
    const mxArray *value = mxGetFieldByNumber(structs, index, field_number);
    // A null here means the field was never given a value, which differs from holding an empty
    // array; the latter is returned for the caller to judge.
    if (value == nullptr) {
        char rest[128];
        std::snprintf(rest, sizeof rest, "has no value in field '%s'.", field);
        raise_about(name, rest);
    }
    return value;
}

}  // namespace tavo

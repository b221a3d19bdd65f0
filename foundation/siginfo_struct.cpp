/*
 * Converts signal descriptions in both directions between the library's WFDB_Siginfo records and a
 * MATLAB struct array. One table of field names serves both: the builder creates the array from
 * it, and the reader looks up field numbers in its order and then addresses them by fixed
 * position. The reading helpers sit in layers, with integers going through the plain number reader
 * before truncation and a range check, so errors name the field as S.<field>.
 */
#include "siginfo_struct.h"

#include <cstdio>

#include "gateway.h"

namespace tavo {

// The order is binding: read_siginfo_array uses positions 0 to 13 as literals, and nsamp and cksum
// must stay last because it drops them by shortening the count by two.
const char *const kSiginfoFields[kSiginfoFieldCount] = {
    "fname", "desc",    "units",   "gain",     "initval", "group", "fmt",
    "spf",   "bsize",   "adcres",  "adczero",  "baseline", "nsamp", "cksum"};

namespace {

// A null pointer becomes an empty char array, so the field holds text in either case.
mxArray *string_or_empty(const char *text) { return mxCreateString(text ? text : ""); }

mxArray *number(double value) { return mxCreateDoubleScalar(value); }

}  // namespace

mxArray *siginfo_struct_array(const WFDB_Siginfo *signals, mwSize n, mxArray **slot) {
    // With n 0 the result is a 0-by-1 array that still carries all the field names.
    mxArray *array = mxCreateStructMatrix(n, 1, kSiginfoFieldCount,
                                          const_cast<const char **>(kSiginfoFields));
    *slot = array;
    for (mwIndex i = 0; i < n; i++) {
        const WFDB_Siginfo &s = signals[i];
        mxSetField(array, i, "fname", string_or_empty(s.fname));
        mxSetField(array, i, "desc", string_or_empty(s.desc));
        mxSetField(array, i, "units", string_or_empty(s.units));
        mxSetField(array, i, "gain", number(s.gain));
        mxSetField(array, i, "initval", number(s.initval));
        mxSetField(array, i, "group", number(s.group));
        mxSetField(array, i, "fmt", number(s.fmt));
        mxSetField(array, i, "spf", number(s.spf));
        mxSetField(array, i, "bsize", number(s.bsize));
        mxSetField(array, i, "adcres", number(s.adcres));
        mxSetField(array, i, "adczero", number(s.adczero));
        mxSetField(array, i, "baseline", number(s.baseline));
        mxSetField(array, i, "nsamp", number(static_cast<double>(s.nsamp)));
        mxSetField(array, i, "cksum", number(s.cksum));
    }
    return array;
}

namespace {

constexpr long long kIntMin = -2147483647LL - 1;
constexpr long long kIntMax = 2147483647LL;
// Beyond 2^53 = 9007199254740992 doubles skip integers: 2^53 + 1 would arrive as 2^53.
constexpr long long kLongExact = 1LL << 53;  // every such long is exact as a double

// S(i).<field> as a number; the message names S.
double number_field(const mxArray *S, mwIndex i, int fn, const char *field) {
    const mxArray *value = field_arg(S, i, fn, field, "S");
    char name[64];
    std::snprintf(name, sizeof name, "S.%s", field);
    return numeric_arg(value, name);
}

// The fraction is dropped, so 12.7 is stored as 12.
int int_field(const mxArray *S, mwIndex i, int fn, const char *field) {
    char name[64];
    std::snprintf(name, sizeof name, "S.%s", field);
    return static_cast<int>(truncate_checked(number_field(S, i, fn, field), name, kIntMin, kIntMax));
}

// The record keeps the returned pointer itself, so the text must outlive the library call that
// uses the record.
char *string_field(const mxArray *S, mwIndex i, int fn, const char *field) {
    const mxArray *value = field_arg(S, i, fn, field, "S");
    char message[64];
    std::snprintf(message, sizeof message, "S.%s must be a string.", field);
    return string_arg(value, message);
}

}  // namespace

void read_siginfo_array(const mxArray *S, mwSize n, WFDB_Siginfo *signals,
                        SiginfoCounts counts) {
    if (!mxIsStruct(S)) raise("S must be a struct array of signal information.");
    // No element to convert: no field is read, so none is required.
    if (n == 0) return;
    // Either 14 or 12 names are looked up. With 12, numbers[12] and numbers[13] stay unset, and
    // the same test on counts below keeps them from being read.
    int last = counts == SiginfoCounts::read ? kSiginfoFieldCount : kSiginfoFieldCount - 2;
    int numbers[kSiginfoFieldCount];
    // Looking up every number first means a missing field is refused before any element is
    // converted.
    for (int f = 0; f < last; f++) numbers[f] = field_number_arg(S, kSiginfoFields[f], "S");

    // Field by field, as the conversion is defined: every element's fname,
    // then every element's desc, and so on.
    for (mwIndex i = 0; i < n; i++) signals[i].fname = string_field(S, i, numbers[0], "fname");
    for (mwIndex i = 0; i < n; i++) signals[i].desc = string_field(S, i, numbers[1], "desc");
    for (mwIndex i = 0; i < n; i++) signals[i].units = string_field(S, i, numbers[2], "units");
    // Gain keeps its fraction, so it bypasses int_field: 200.5 stays 200.5.
    for (mwIndex i = 0; i < n; i++) signals[i].gain = number_field(S, i, numbers[3], "gain");
    for (mwIndex i = 0; i < n; i++) signals[i].initval = int_field(S, i, numbers[4], "initval");
    // Group numbers are unsigned and run to 4294967295, past the limit int_field allows.
    for (mwIndex i = 0; i < n; i++)
        signals[i].group = static_cast<WFDB_Group>(
            truncate_checked(number_field(S, i, numbers[5], "group"), "S.group", 0, 0xFFFFFFFFLL));
    for (mwIndex i = 0; i < n; i++) signals[i].fmt = int_field(S, i, numbers[6], "fmt");
    for (mwIndex i = 0; i < n; i++) signals[i].spf = int_field(S, i, numbers[7], "spf");
    for (mwIndex i = 0; i < n; i++) signals[i].bsize = int_field(S, i, numbers[8], "bsize");
    for (mwIndex i = 0; i < n; i++) signals[i].adcres = int_field(S, i, numbers[9], "adcres");
    for (mwIndex i = 0; i < n; i++) signals[i].adczero = int_field(S, i, numbers[10], "adczero");
    for (mwIndex i = 0; i < n; i++) signals[i].baseline = int_field(S, i, numbers[11], "baseline");
    if (counts == SiginfoCounts::read) {
        // A sample count may exceed the int range, so the bound here is 2^53 instead.
        for (mwIndex i = 0; i < n; i++)
            signals[i].nsamp = static_cast<long>(truncate_checked(
                number_field(S, i, numbers[12], "nsamp"), "S.nsamp", -kLongExact, kLongExact));
        for (mwIndex i = 0; i < n; i++) signals[i].cksum = int_field(S, i, numbers[13], "cksum");
    }
}

}  // namespace tavo

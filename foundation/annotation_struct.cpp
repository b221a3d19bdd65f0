/*
 * Converts annotations between the library's form and the MATLAB struct array, in both directions.
 * Going out, an AnnotationColumns object gathers one column per field through set, and
 * struct_array then has the host build the whole array from those columns, using them up. Coming
 * in, check_annotations looks up the field numbers and tests the elements, and read_annotation
 * uses those numbers to convert one element at a time. Both passes share the same helpers, so they
 * apply the same rules. A failed check leaves through raise, which does not return, so the code
 * after it can rely on the condition.
 */
#include "annotation_struct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "gateway.h"
#include "host_call.h"

namespace tavo {

const char *const kAnnotationFields[kAnnotationFieldCount] = {"time", "anntyp", "subtyp",
                                                              "chan", "num",    "aux"};

namespace {

// These values index kAnnotationFields and AnnotationFields::number, so their order must match the
// names above. The four byte-sized fields stand together so that loops can run from kAnntyp to
// kNum and use f - kAnntyp as the index into bytes_ (kChan gives 2).
enum Field { kTime, kAnntyp, kSubtyp, kChan, kNum, kAux };

// Times that are exact as doubles and fit WFDB_Time.
constexpr long long kTimeLimit =
    std::min<long long>(1LL << 53, std::numeric_limits<WFDB_Time>::max());
constexpr mwSize kMaxAuxText = 254;          // the length byte counts the text and its NUL

const mxArray *field_value(const mxArray *annotations, mwIndex i, const AnnotationFields &fields,
                           int f) {
    return field_arg(annotations, i, fields.number[f], kAnnotationFields[f], "ANNOTATIONS");
}

double number_field(const mxArray *annotations, mwIndex i, const AnnotationFields &fields, int f) {
    // The qualified name lets an error point at the field; the longest, such as
    // ANNOTATIONS.anntyp, has 18 characters and fits.
    char name[32];
    std::snprintf(name, sizeof name, "ANNOTATIONS.%s", kAnnotationFields[f]);
    return numeric_arg(field_value(annotations, i, fields, f), name);
}

// The low 8 bits of a value truncated toward zero, for any finite double.
unsigned char low_byte(double value) {
    // Reducing in floating point comes first because casting a double outside the target's range
    // is undefined. fmod keeps the sign of its first operand, hence the correction: 300 gives 44,
    // while -3.7 truncates to -3 and becomes 253.
    double m = std::fmod(std::trunc(value), 256.0);
    if (m < 0) m += 256.0;
    return static_cast<unsigned char>(m);
}

// The aux text's length, or -1 when the field has no elements (no aux).
long aux_length(const mxArray *annotations, mwIndex i, const AnnotationFields &fields) {
    const mxArray *value = field_value(annotations, i, fields, kAux);
    mwSize n = element_count(value);
    // Emptiness is tested before the class, so an empty numeric [] also means no aux rather than
    // an error.
    if (n == 0) return -1;
    if (!mxIsChar(value)) raise("ANNOTATIONS.aux must be a string.");
    if (n > kMaxAuxText) raise("ANNOTATIONS.aux must not be longer than 254 characters.");
    return static_cast<long>(n);
}

}  // namespace

WFDB_Annotator annotator_arg(const mxArray *value) {
    // The range applies after truncation: -0.5 is accepted as 0, -1 is refused.
    return static_cast<WFDB_Annotator>(integer_arg(value, "ANNOTATOR", 0, 0xFFFFFFFFLL));
}

namespace {

// The tables of the 8-bit fields: anntyp, subtyp and num are signed
// (-128 at place 1), chan is unsigned (0 at place 1).
bool is_signed_byte(int field) { return field != kChan; }

// Places count from 1 as MATLAB indices do: a signed -1 is at 128, and a chan of 255 is at 256.
// That last place does not fit in 8 bits, which is why the columns are uint16.
unsigned short place_of(int field, int byte_value) {
    return static_cast<unsigned short>(is_signed_byte(field) ? static_cast<signed char>(byte_value) + 129
                                                             : static_cast<unsigned char>(byte_value) + 1);
}

// subsref(values, substruct('()', {index})): the elements of a cell
// column at the places `index` holds, sharing them.
mxArray *cells_at(mxArray *values, mxArray *index) {
    const char *index_fields[] = {"type", "subs"};
    mxArray *selector = mxCreateStructMatrix(1, 1, 2, index_fields);
    mxSetField(selector, 0, "type", mxCreateString("()"));
    mxArray *subs = mxCreateCellMatrix(1, 1);
    // The cell takes ownership of index, so the caller must neither use nor destroy it after this
    // function; values remains the caller's.
    mxSetCell(subs, 0, index);
    mxSetField(selector, 0, "subs", subs);
    mxArray *cells = call_host("subsref", {values, selector});
    mxDestroyArray(selector);  // and the index with it
    return cells;
}

}  // namespace

// texts_ is sized for the worst case, the shared "" plus one text for each of the n annotations.
AnnotationColumns::AnnotationColumns(mwSize n)
    : n_(n),
      times_(mxCreateDoubleMatrix(n, 1, mxREAL)),
      aux_of_(mxCreateDoubleMatrix(n, 1, mxREAL)),
      texts_(mxCreateCellMatrix(n + 1, 1)) {
    for (mxArray *&column : bytes_) column = mxCreateNumericMatrix(n, 1, mxUINT16_CLASS, mxREAL);
    mxSetCell(texts_, 0, mxCreateString(""));
}

// Call this once for each i below n before struct_array. The columns start out as zeros, which is
// not a valid place, and each non-empty text takes a new slot in texts_.
void AnnotationColumns::set(mwIndex i, const WFDB_Annotation &a) {
    mxGetPr(times_)[i] = static_cast<double>(a.time);
    const int bytes[4] = {a.anntyp, a.subtyp, a.chan, a.num};
    for (int f = kAnntyp; f <= kNum; f++)
        static_cast<unsigned short *>(mxGetData(bytes_[f - kAnntyp]))[i] = place_of(f, bytes[f - kAnntyp]);
    // The text runs to the first zero byte; the library's aux strings end in
    // one within the 255 bytes a length byte can count.
    double &aux = mxGetPr(aux_of_)[i];
    aux = 1;
    // A zero length byte or a zero first character both leave the annotation on the shared "" at
    // place 1.
    if (a.aux != nullptr && a.aux[0] != 0 && a.aux[1] != 0) {
        char text[256];
        const char *p = reinterpret_cast<const char *>(a.aux + 1);
        size_t n = strnlen(p, sizeof text - 1);
        std::memcpy(text, p, n);
        text[n] = '\0';
        mxSetCell(texts_, text_count_, mxCreateString(text));
        // Before the increment text_count_ is the zero-based slot just filled; after it, the same
        // slot's one-based place. The first text goes into slot 1 and is recorded as 2.
        aux = static_cast<double>(++text_count_);
    }
}

mxArray *AnnotationColumns::struct_array() {
    // struct("time", {...}, ..., "aux", {...}): each field from a column
    // of cells, each column's sources released as soon as it is made.
    mxArray *args[2 * kAnnotationFieldCount];
    for (int f = 0; f < kAnnotationFieldCount; f++) args[2 * f] = mxCreateString(kAnnotationFields[f]);
    args[2 * kTime + 1] = call_host("num2cell", {times_});
    mxDestroyArray(times_);
    // The two tables, -128..127 and 0..255, each made by one call.
    mxArray *tables[2];
    for (int t = 0; t < 2; t++) {
        mxArray *values = mxCreateDoubleMatrix(256, 1, mxREAL);
        // Index k is place k + 1, so this layout must agree with place_of: place 1 holds -128 in
        // the first table and 0 in the second.
        for (int k = 0; k < 256; k++) mxGetPr(values)[k] = t == 0 ? k - 128 : k;
        tables[t] = call_host("num2cell", {values});
        mxDestroyArray(values);
    }
    for (int f = kAnntyp; f <= kNum; f++)
        args[2 * f + 1] = cells_at(tables[is_signed_byte(f) ? 0 : 1], bytes_[f - kAnntyp]);
    for (mxArray *table : tables) mxDestroyArray(table);
    // texts_(aux_of_): one shared "" for every annotation without a text.
    mxSetM(texts_, text_count_);
    // aux_of_ is consumed here, as the bytes_ columns were above, so only texts_ still has to be
    // freed.
    args[2 * kAux + 1] = cells_at(texts_, aux_of_);
    mxDestroyArray(texts_);
    mxArray *array = call_host("struct", 2 * kAnnotationFieldCount, args);
    for (mxArray *spent : args) mxDestroyArray(spent);
    // All the columns have been destroyed by now, so struct_array can be called only once per
    // object, and set not after it.
    times_ = aux_of_ = texts_ = nullptr;
    for (mxArray *&spent : bytes_) spent = nullptr;
    return array;
}

AnnotationFields check_annotations(const mxArray *annotations) {
    if (!mxIsStruct(annotations)) raise("ANNOTATIONS must be a structure.");
    AnnotationFields fields{};
    mwSize n = element_count(annotations);
    // With no elements the field numbers stay 0 and must not be used to read anything.
    if (n == 0) return fields;
    for (int f = 0; f < kAnnotationFieldCount; f++)
        fields.number[f] = field_number_arg(annotations, kAnnotationFields[f], "ANNOTATIONS");
    for (mwIndex i = 0; i < n; i++) {
        // The converted values are dropped; the calls are made for the errors they raise.
        truncate_checked(number_field(annotations, i, fields, kTime), "ANNOTATIONS.time",
                         -kTimeLimit, kTimeLimit);
        for (int f = kAnntyp; f <= kNum; f++) number_field(annotations, i, fields, f);
        aux_length(annotations, i, fields);
    }
    return fields;
}

void read_annotation(const mxArray *annotations, mwIndex i, const AnnotationFields &fields,
                     WFDB_Annotation &a, char **text, unsigned char **aux) {
    a.time = static_cast<WFDB_Time>(truncate_checked(number_field(annotations, i, fields, kTime),
                                                     "ANNOTATIONS.time", -kTimeLimit, kTimeLimit));
    // The same 8 bits read differently by field: 200 stays 200 in chan but becomes -56 in subtyp.
    a.anntyp = static_cast<char>(low_byte(number_field(annotations, i, fields, kAnntyp)));
    a.subtyp = static_cast<signed char>(low_byte(number_field(annotations, i, fields, kSubtyp)));
    a.chan = low_byte(number_field(annotations, i, fields, kChan));
    a.num = static_cast<signed char>(low_byte(number_field(annotations, i, fields, kNum)));
    // The pointers are cleared before the early return, so the caller can test them whether or not
    // there is a text.
    a.aux = nullptr;
    *text = nullptr;
    *aux = nullptr;
    long n = aux_length(annotations, i, fields);
    if (n < 0) return;
    size_t len = static_cast<size_t>(n);
    *text = string_arg(field_value(annotations, i, fields, kAux), "ANNOTATIONS.aux must be a string.");
    *aux = static_cast<unsigned char *>(mxCalloc(len + 2, 1));
    (*aux)[0] = static_cast<unsigned char>(len + 1);
    // The zero-filled buffer already supplies the final NUL. For "AB" it holds 3, 'A', 'B', 0; at
    // the limit of 254 characters the length byte is 255. a.aux points into this buffer, so it
    // must outlive the use of a.
    std::memcpy(*aux + 1, *text, len);
    a.aux = *aux;
}

int code_element(const mxArray *codes, mwIndex i) {
    if (!(mxIsNumeric(codes) || mxIsLogical(codes))) raise("CODE must be numeric.");
    if (mxIsSparse(codes)) raise("CODE must not be sparse.");
    const void *data = mxGetData(codes);
    double v;
    // Each class is read at its own element width, since indexing with the wrong type would land
    // on other bytes. The caller must keep i below the element count.
    switch (mxGetClassID(codes)) {
    case mxDOUBLE_CLASS: v = static_cast<const double *>(data)[i]; break;
    case mxSINGLE_CLASS: v = static_cast<const float *>(data)[i]; break;
    case mxINT8_CLASS: v = static_cast<const signed char *>(data)[i]; break;
    case mxUINT8_CLASS: v = static_cast<const unsigned char *>(data)[i]; break;
    case mxINT16_CLASS: v = static_cast<const short *>(data)[i]; break;
    case mxUINT16_CLASS: v = static_cast<const unsigned short *>(data)[i]; break;
    case mxINT32_CLASS: v = static_cast<const int *>(data)[i]; break;
    case mxUINT32_CLASS: v = static_cast<const unsigned *>(data)[i]; break;
    // Rounding in this conversion affects only magnitudes above 2^53, which the int range below
    // refuses anyway.
    case mxINT64_CLASS: v = static_cast<double>(static_cast<const long long *>(data)[i]); break;
    case mxUINT64_CLASS: v = static_cast<double>(static_cast<const unsigned long long *>(data)[i]); break;
    case mxLOGICAL_CLASS: v = static_cast<const mxLogical *>(data)[i] ? 1 : 0; break;
    default: raise("CODE must be numeric.");
    }
    if (!std::isfinite(v)) raise("CODE must be finite.");
    return static_cast<int>(truncate_checked(v, "CODE", -2147483647LL - 1, 2147483647LL));
}

}  // namespace tavo

#include "codes.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <wfdb/wfdb.h>

#include "messages.h"

namespace wfdb {
namespace {

struct StandardCode {
    const char *mnemonic;
    const char *description;  // nullptr: the code has none
};

// Codes 15, 17 and 42-49 are unassigned: their mnemonic is the bracketed
// number, stored in the table itself, and they have no description.
const StandardCode kStandardCodes[kMaxCode + 1] = {
    {" ", ""},
    {"N", "Normal beat"},
    {"L", "Left bundle branch block beat"},
    {"R", "Right bundle branch block beat"},
    {"a", "Aberrated atrial premature beat"},
    {"V", "Premature ventricular contraction"},
    {"F", "Fusion of ventricular and normal beat"},
    {"J", "Nodal (junctional) premature beat"},
    {"A", "Atrial premature beat"},
    {"S", "Supraventricular premature or ectopic beat"},
    {"E", "Ventricular escape beat"},
    {"j", "Nodal (junctional) escape beat"},
    {"/", "Paced beat"},
    {"Q", "Unclassifiable beat"},
    {"~", "Change in signal quality"},
    {"[15]", nullptr},
    {"|", "Isolated QRS-like artifact"},
    {"[17]", nullptr},
    {"s", "ST segment change"},
    {"T", "T-wave change"},
    {"*", "Systole"},
    {"D", "Diastole"},
    {"\"", "Comment annotation"},
    {"=", "Measurement annotation"},
    {"p", "P-wave peak"},
    {"B", "Bundle branch block beat (unspecified)"},
    {"^", "(Non-captured) pacemaker artifact"},
    {"t", "T-wave peak"},
    {"+", "Rhythm change"},
    {"u", "U-wave peak"},
    {"?", "Beat not classified during learning"},
    {"!", "Ventricular flutter wave"},
    {"[", "Start of ventricular flutter/fibrillation"},
    {"]", "End of ventricular flutter/fibrillation"},
    {"e", "Atrial escape beat"},
    {"n", "Supraventricular escape beat"},
    {"@", "Link to external data (aux contains URL)"},
    {"x", "Non-conducted P-wave (blocked APC)"},
    {"f", "Fusion of paced and normal beat"},
    {"(", "Waveform onset"},
    {")", "Waveform end"},
    {"r", "R-on-T premature ventricular contraction"},
    {"[42]", nullptr},
    {"[43]", nullptr},
    {"[44]", nullptr},
    {"[45]", nullptr},
    {"[46]", nullptr},
    {"[47]", nullptr},
    {"[48]", nullptr},
    {"[49]", nullptr},
};

// The tables that labels and the set functions change. They live for the
// whole process: wfdbquit does not restore them.
struct CodeTables {
    std::string annstr[kMaxCode + 1];
    std::string ecgstr[kMaxCode + 1];
    std::unique_ptr<std::string> description[kMaxCode + 1];  // null: none
    // Codes whose mnemonic or description was changed: output annotation
    // files define them in their label block. Never cleared.
    bool modified[kMaxCode + 1] = {};
    // The bracketed "[n]" of codes beyond the tables, one buffer per
    // function; room for any int.
    char annstr_bracketed[16] = "";
    char ecgstr_bracketed[16] = "";

    CodeTables() {
        for (int c = 0; c <= kMaxCode; c++) {
            annstr[c] = ecgstr[c] = kStandardCodes[c].mnemonic;
            if (kStandardCodes[c].description)
                description[c] = std::make_unique<std::string>(kStandardCodes[c].description);
        }
    }
};

// The object is never deleted, so it is still usable by code that runs during process exit.
CodeTables &tables() {
    static CodeTables *t = new CodeTables;
    return *t;
}

// The absolute value of a code, as an unsigned so that INT_MIN has one.
unsigned magnitude(int code) {
    return code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
}

}  // namespace

void restore_standard_codes() { tables() = CodeTables(); }

void set_code_label(int code, const std::string &mnemonic, const std::string &description) {
    if (code < 0 || code > kMaxCode) return;
    setannstr(code, const_cast<char *>(mnemonic.c_str()));
    setanndesc(code, const_cast<char *>(description.c_str()));
}

bool code_modified(int code) { return code >= 0 && code <= kMaxCode && tables().modified[code]; }

// Not reversible: code 4 becomes 'N', which aha_to_mit reads back as 1.
unsigned char mit_to_aha(int anntyp, int subtyp) {
    switch (anntyp) {
    case 1: case 2: case 3: case 4: case 7: case 8: case 9: case 11:
    case 25: case 34: case 35: case 38:
        return 'N';
    case 5: return 'V';
    case 6: return 'F';
    case 10: return 'E';
    case 12: return 'P';
    case 13: case 30: return 'Q';
    // Subtype -1 alone selects 'U'; with another subtype code 14 becomes 'O' and reads back as 22.
    case 14: return subtyp == -1 ? 'U' : 'O';
    case 32: return '[';
    case 33: return ']';
    case 41: return 'R';
    default: return 'O';
    }
}

// The result 0 means "not an AHA code", and the format check made when an annotator is opened
// relies on it: a letter added here also widens what is taken for an AHA file.
int aha_to_mit(unsigned char code) {
    switch (code) {
    case 'E': return 10;
    case 'F': return 6;
    case 'N': return 1;
    case 'O': return 22;
    case 'P': return 12;
    case 'Q': return 13;
    case 'R': return 41;
    case 'U': return 14;
    case 'V': return 5;
    case '[': return 32;
    case ']': return 33;
    default: return 0;
    }
}

}  // namespace wfdb

extern "C" {

char *anndesc(int code) {
    if (code < 0 || code > wfdb::kMaxCode)
        return const_cast<char *>("illegal annotation code");
    // The pointer leads into the shared table, not to a copy, and is null for a code without
    // description.
    std::string *d = wfdb::tables().description[code].get();
    return d ? d->data() : nullptr;
}

char *annstr(int code) {
    wfdb::CodeTables &t = wfdb::tables();
    if (code >= 0 && code <= wfdb::kMaxCode) return t.annstr[code].data();
    std::snprintf(t.annstr_bracketed, sizeof t.annstr_bracketed, "[%d]", code);
    return t.annstr_bracketed;
}

char *ecgstr(int code) {
    wfdb::CodeTables &t = wfdb::tables();
    if (code >= 0 && code <= wfdb::kMaxCode) return t.ecgstr[code].data();
    std::snprintf(t.ecgstr_bracketed, sizeof t.ecgstr_bracketed, "[%d]", code);
    return t.ecgstr_bracketed;
}

// The first exact match among codes 1..49; code 0 is never searched, so an
// unknown mnemonic gives 0.
int strann(char *mnemonic) {
    const char *s = mnemonic ? mnemonic : "";
    for (int c = 1; c <= wfdb::kMaxCode; c++)
        if (wfdb::tables().annstr[c] == s) return c;
    return 0;
}

int strecg(char *mnemonic) {
    const char *s = mnemonic ? mnemonic : "";
    for (int c = 1; c <= wfdb::kMaxCode; c++)
        if (wfdb::tables().ecgstr[c] == s) return c;
    return 0;
}

// A positive code changes its entry and marks it for the label block of
// output files; zero or a negative code changes entry |code| unmarked.
int setannstr(int code, char *mnemonic) {
    unsigned c = wfdb::magnitude(code);
    if (c > static_cast<unsigned>(wfdb::kMaxCode)) {
        wfdb::report("setannstr: illegal annotation code %d\n", static_cast<int>(c));
        return -1;
    }
    wfdb::CodeTables &t = wfdb::tables();
    const char *s = mnemonic ? mnemonic : "";
    if (t.annstr[c] == s) return 0;
    t.annstr[c] = s;
    if (code > 0) t.modified[c] = true;
    return 0;
}

int setanndesc(int code, char *description) {
    unsigned c = wfdb::magnitude(code);
    if (c > static_cast<unsigned>(wfdb::kMaxCode)) {
        wfdb::report("setanndesc: illegal annotation code %d\n", static_cast<int>(c));
        return -1;
    }
    wfdb::CodeTables &t = wfdb::tables();
    const char *s = description ? description : "";
    if (t.description[c] && *t.description[c] == s) return 0;
    t.description[c] = std::make_unique<std::string>(s);
    if (code > 0) t.modified[c] = true;
    return 0;
}

int setecgstr(int code, char *mnemonic) {
    if (code < 0 || code > wfdb::kMaxCode) {
        wfdb::report("setecgstr: illegal annotation code %d\n", code);
        return -1;
    }
    wfdb::tables().ecgstr[code] = mnemonic ? mnemonic : "";
    return 0;
}

}

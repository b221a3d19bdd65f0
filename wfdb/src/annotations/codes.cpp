/*
 * Holds the annotation code tables and translates codes between the MIT and AHA numbering. A
 * constant table gives the standard mnemonics and descriptions, and a changeable copy of it, built
 * on first use, takes the labels found in annotation files. anndesc answers from the copy and so
 * reflects those labels, while strecg and ecgstr look only at the constant table. The AHA
 * translations are separate from both tables and lose detail, since many MIT codes share one AHA
 * letter.
 */
#include "codes.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <wfdb/wfdb.h>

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

// The tables that labels change. They live for the whole process:
// wfdbquit does not restore them.
struct CodeTables {
    std::string annstr[kMaxCode + 1];
    // Null and empty differ: code 0 has an empty description, code 15 has none.
    std::unique_ptr<std::string> description[kMaxCode + 1];  // null: none
    char bracketed[16] = "";                                  // ecgstr's "[n]"

    CodeTables() {
        for (int c = 0; c <= kMaxCode; c++) {
            annstr[c] = kStandardCodes[c].mnemonic;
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

}  // namespace

// Replacing the description frees the old string, so a pointer anndesc gave earlier for this code
// is no longer valid. An empty description is stored as an empty string, not as null.
void set_code_label(int code, const std::string &mnemonic, const std::string &description) {
    if (code < 0 || code > kMaxCode) return;
    CodeTables &t = tables();
    t.annstr[code] = mnemonic;
    t.description[code] = std::make_unique<std::string>(description);
}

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

// The first exact match among the standard mnemonics of codes 1..49;
// code 0's blank never matches, so an unknown mnemonic gives 0.
int strecg(char *mnemonic) {
    // Null is searched as an empty string, which matches no entry and gives 0.
    const char *s = mnemonic ? mnemonic : "";
    // Case matters: "a" gives 4 and "A" gives 8.
    for (int c = 1; c <= wfdb::kMaxCode; c++)
        if (std::strcmp(s, wfdb::kStandardCodes[c].mnemonic) == 0) return c;
    return 0;
}

char *ecgstr(int code) {
    if (code >= 0 && code <= wfdb::kMaxCode)
        return const_cast<char *>(wfdb::kStandardCodes[code].mnemonic);
    wfdb::CodeTables &t = wfdb::tables();
    // The longest result, "[-2147483648]", takes 14 bytes with its NUL and fits. The next call
    // with a code outside the table overwrites the text.
    std::snprintf(t.bracketed, sizeof t.bracketed, "[%d]", code);
    return t.bracketed;
}

}

// The annotation code tables: mnemonics (ecgstr/strecg, and annstr, which
// modification labels change), descriptions (anndesc), and the mapping
// between MIT codes and the few codes of the AHA format.
#pragma once

#include <string>

namespace wfdb {

constexpr int kNotQrs = 0;
constexpr int kNote = 22;
constexpr int kMaxCode = 49;  // ACMAX: codes above are not in the tables

// A modification label read at annopen ("42 X my type"): changes the
// annstr mnemonic and the anndesc description of one code (as setannstr
// and setanndesc do, so a positive code is marked), not ecgstr.
void set_code_label(int code, const std::string &mnemonic, const std::string &description);

// Whether setannstr/setanndesc (or a label read) changed this code: output
// annotation files then define it in their label block.
bool code_modified(int code);

// The standard mnemonics and descriptions, no code modified; the standard
// <wfdb/ecgmap.h> mappings (restore_fresh_library).
void restore_standard_codes();
void restore_standard_mappings();

// MIT code (with its subtype, which tells noise from unreadable) to the
// AHA code byte written in AHA files, and back; 0 for no AHA equivalent.
unsigned char mit_to_aha(int anntyp, int subtyp);
int aha_to_mit(unsigned char code);

}  // namespace wfdb

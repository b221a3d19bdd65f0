// The library's own copies of the <wfdb/ecgmap.h> tables, behind the
// wfdb_* functions. The setters change only these copies: programs keep
// their own tables from the header, and the AHA codec uses fixed maps.
#include <wfdb/ecgmap.h>
#include <wfdb/wfdb.h>

#include "codes.h"

namespace {

struct MappingTables {
    char qrs[ACMAX + 1], map1[ACMAX + 1], map2[ACMAX + 1], annpos[ACMAX + 1];
    MappingTables() {
        for (int c = 0; c <= ACMAX; c++) {
            qrs[c] = wfdb_qrs[c];
            map1[c] = wfdb_mp1[c];
            map2[c] = wfdb_mp2[c];
            annpos[c] = wfdb_annp[c];
        }
    }
};

// Changes survive wfdbquit: they last for the process.
MappingTables &tables() {
    static MappingTables *t = new MappingTables;
    return *t;
}

bool valid(int code) { return code > 0 && code <= ACMAX; }

int lookup(const char *table, int code) { return valid(code) ? table[code] : 0; }

// Stored as a char, as the header's macros store it (300 becomes 44).
int store(char *table, int code, int value) {
    if (!valid(code)) return 0;
    table[code] = static_cast<char>(value);
    return table[code];
}

}  // namespace

void wfdb::restore_standard_mappings() { tables() = MappingTables(); }

extern "C" {

int wfdb_isann(int code) { return valid(code) ? 1 : 0; }
int wfdb_isqrs(int code) { return lookup(tables().qrs, code); }
int wfdb_setisqrs(int code, int newval) { return store(tables().qrs, code, newval); }
int wfdb_map1(int code) { return lookup(tables().map1, code); }
int wfdb_setmap1(int code, int newval) { return store(tables().map1, code, newval); }
int wfdb_map2(int code) { return lookup(tables().map2, code); }
int wfdb_setmap2(int code, int newval) { return store(tables().map2, code, newval); }
int wfdb_annpos(int code) { return lookup(tables().annpos, code); }
int wfdb_setannpos(int code, int newval) { return store(tables().annpos, code, newval); }
int wfdb_ammap(int code) { return ammap(code); }
int wfdb_mamap(int code, int subtype) { return mamap(code, subtype); }

}

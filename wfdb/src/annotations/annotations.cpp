// Placeholder until annotations land.
#include "annotations.h"

#include <wfdb/wfdb.h>

namespace wfdb {
void annotations_quit() {}
}  // namespace wfdb

extern "C" {
int annopen(char *, WFDB_Anninfo *, unsigned int) { return -3; }
// -2 is the answer for an annotator number that is not open, which here is every number.
int getann(WFDB_Annotator, WFDB_Annotation *) { return -2; }
int putann(WFDB_Annotator, WFDB_Annotation *) { return -2; }
int iannsettime(WFDB_Time) { return -1; }
void iannclose(WFDB_Annotator) {}
void oannclose(WFDB_Annotator) {}
char *anndesc(int) { return nullptr; }
int strecg(char *) { return 0; }
// Callers must not write through this pointer: it addresses a string literal.
char *ecgstr(int) { return const_cast<char *>(""); }
}

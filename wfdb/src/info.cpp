// Placeholder until info strings land.
#include "info.h"

#include <wfdb/wfdb.h>

namespace wfdb {
void info_quit() {}
}  // namespace wfdb

extern "C" {
char *getinfo(char *) { return nullptr; }
int putinfo(char *) { return -1; }
int setinfo(char *) { return -1; }
void wfdb_freeinfo(void) {}
}

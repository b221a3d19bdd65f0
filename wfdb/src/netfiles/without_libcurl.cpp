// Built without libcurl: no name is remote, so URLs are looked up as local
// names (and are not found).
#include "netfiles.h"

namespace wfdb::net {

bool available() { return false; }
std::FILE *open(const std::string &) { return nullptr; }
long length_of(std::FILE *) { return -1; }
long page_of(std::FILE *) { return -1; }
void expect_read(std::FILE *, long, long) {}
void forget_recent() {}
void shutdown() {}

}  // namespace wfdb::net

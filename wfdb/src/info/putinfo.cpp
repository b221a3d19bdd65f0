// putinfo and setinfo: adding info strings to the .info file that setinfo
// opened, or else to the header written last.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <wfdb/wfdb.h>

#include "info.h"
#include "messages.h"
#include "output/output_state.h"
#include "path.h"

namespace wfdb {
namespace {

std::FILE *&info_file() {
    static std::FILE **file = new std::FILE *(nullptr);
    return *file;
}

std::string &info_file_name() {
    static std::string *name = new std::string;
    return *name;
}

void close_info_file() {
    std::FILE *&file = info_file();
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}

}  // namespace

void info_quit() {
    close_info_file();
    wfdb_freeinfo();
}

}  // namespace wfdb

extern "C" {

int putinfo(char *info) {
    using namespace wfdb;
    // A setinfo file stays the target even after later headers.
    std::FILE *target = info_file() ? info_file() : output_header();
    if (target == nullptr) {
        report("putinfo: caller has not specified a record name\n");
        return -1;
    }
    if (std::fprintf(target, "#%s\r\n", info ? info : "") < 0 || std::fflush(target) != 0) {
        const char *name = info_file() ? info_file_name().c_str() : output_header_name().c_str();
        report("putinfo: write error in %s (%s)\n", name, std::strerror(errno));
        return -1;
    }
    return 0;
}

int setinfo(char *record) {
    using namespace wfdb;
    close_info_file();
    if (record == nullptr) return 0;
    strip_hea(record);
    if (!valid_record_name(record)) return -1;
    // The file is appended to, in the current directory.
    std::string name = std::string(record) + ".info";
    info_file() = std::fopen(name.c_str(), "ab");
    info_file_name() = name;
    if (info_file() == nullptr) {
        report("setinfo: can't create info file for record %s\n", record);
        return -1;
    }
    return 0;
}

}

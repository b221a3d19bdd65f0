// getinfo: the info strings of a record, from its header and its .info
// file, handed out one at a time.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "info.h"
#include "messages.h"
#include "params.h"
#include "path.h"

namespace wfdb {
namespace {

struct InfoList {
    bool loaded = false;           // even an empty list stays loaded
    std::vector<std::string> strings;
    size_t next = 0;
};

InfoList &info_list() {
    static InfoList *list = new InfoList;
    return *list;
}

// One line of any length, without its LF and the CR before it; false at
// the end of the file.
bool read_line(std::FILE *file, std::string &line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// In a header, the info strings are the '#' lines that follow the first
// line (after any leading '#' lines) that is not one: comments between the
// record line and the signal lines count too.
void load_header_info(std::FILE *file, std::vector<std::string> &out) {
    enum { leading_comments, before_info, info } phase = leading_comments;
    std::string line;
    while (read_line(file, line)) {
        bool comment = !line.empty() && line[0] == '#';
        if (phase == leading_comments) {
            if (!comment) phase = before_info;
            continue;
        }
        if (comment) {
            phase = info;
            out.push_back(line.substr(1));
        }
    }
}

void load_info_file(std::FILE *file, std::vector<std::string> &out) {
    std::string line;
    while (read_line(file, line))
        if (!line.empty() && line[0] == '#') out.push_back(line.substr(1));
}

void load(const char *record) {
    InfoList &list = info_list();
    list = InfoList{};
    list.loaded = true;
    if (std::FILE *hea = open_input_file("hea", record)) {
        load_header_info(hea, list.strings);
        close_file(hea);
    }
    // Standard input holds no .info file.
    if (std::strcmp(record, "-") != 0) {
        if (std::FILE *info = open_input_file("info", record)) {
            load_info_file(info, list.strings);
            close_file(info);
        }
    }
}

}  // namespace

}  // namespace wfdb

extern "C" {

char *getinfo(char *record) {
    using namespace wfdb;
    InfoList &list = info_list();
    if (record != nullptr) {
        strip_hea(record);
        load(record);
    } else if (!list.loaded) {
        const std::string &current = params().currec;
        if (current.empty()) {
            report("getinfo: caller did not specify record name\n");
            return nullptr;
        }
        std::string name = current;
        load(name.c_str());
    }
    if (list.next >= list.strings.size()) return nullptr;
    return const_cast<char *>(list.strings[list.next++].c_str());
}

void wfdb_freeinfo(void) { wfdb::info_list() = wfdb::InfoList{}; }

}

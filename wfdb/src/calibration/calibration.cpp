// The calibration list: entries read from calibration files (calopen),
// appended by putcal, matched by getcal, written by newcal. It lasts for
// the process: wfdbquit keeps it, flushcal empties it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>

#include <wfdb/wfdb.h>

#include "messages.h"
#include "path.h"

namespace wfdb {
namespace {

// An entry with its own strings; a null string stays null, as putcal gave it.
struct Calibration {
    WFDB_Calinfo info{};
    std::unique_ptr<std::string> sigtype, units;

    explicit Calibration(const WFDB_Calinfo &from) : info(from) {
        if (from.sigtype) sigtype = std::make_unique<std::string>(from.sigtype);
        if (from.units) units = std::make_unique<std::string>(from.units);
        info.sigtype = sigtype ? sigtype->data() : nullptr;
        info.units = units ? units->data() : nullptr;
    }
};

// A list, so that the strings getcal hands out stay where they are while
// entries are appended.
std::list<Calibration> &calibrations() {
    static std::list<Calibration> *list = new std::list<Calibration>;
    return *list;
}

// One line of a calibration file: "type<TAB>low high shape scale units",
// the fields after the type separated by runs of blanks. Lines with fewer
// fields, comments and lines without a tab add nothing.
void parse_line(char *line) {
    char *p = line;
    while (*p == ' ' || *p == '\t' || *p == '\r') p++;
    if (*p == '#') return;
    char *save = nullptr;
    char *type = strtok_r(p, "\t", &save);
    char *low = type ? strtok_r(nullptr, " \t", &save) : nullptr;
    char *high = low ? strtok_r(nullptr, " \t", &save) : nullptr;
    char *shape = high ? strtok_r(nullptr, " \t", &save) : nullptr;
    char *scale = shape ? strtok_r(nullptr, " \t", &save) : nullptr;
    char *units = scale ? strtok_r(nullptr, " \t\r\n", &save) : nullptr;
    if (units == nullptr) return;

    WFDB_Calinfo c{};
    if (std::strcmp(low, "-") == 0) {
        c.caltype = WFDB_AC_COUPLED;
    } else {
        c.caltype = WFDB_DC_COUPLED;
        c.low = std::strtod(low, nullptr);
    }
    // A "-" high level also clears the low level, as calibration files
    // have always been read.
    if (std::strcmp(high, "-") == 0) {
        c.high = c.low = 0;
    } else {
        c.high = std::strtod(high, nullptr);
    }
    if (std::strcmp(shape, "square") == 0) c.caltype += WFDB_CAL_SQUARE;
    else if (std::strcmp(shape, "sine") == 0) c.caltype += WFDB_CAL_SINE;
    else if (std::strcmp(shape, "sawtooth") == 0) c.caltype += WFDB_CAL_SAWTOOTH;
    c.scale = std::strtod(scale, nullptr);
    c.sigtype = type;
    c.units = units;
    calibrations().emplace_back(c);
}

bool legal_file_name(const char *name) {
    const char *p = name;
    do {
        char c = *p;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '~' || c == '-' || c == '/';
        if (!ok) {
            report("init: illegal character %d in calibration file name\n", c);
            return false;
        }
    } while (*++p);
    return true;
}

bool is_prefix(const char *prefix, const char *text) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace
}  // namespace wfdb

extern "C" {

// NULL names the file in WFDBCAL, or the standard "wfdbcal". Without a
// leading '+' the list is emptied first, also when the file is missing.
int calopen(char *calibration_filename) {
    using namespace wfdb;
    const char *name = calibration_filename;
    if (name == nullptr) name = std::getenv("WFDBCAL");
    if (name == nullptr) name = wfdbdefwfdbcal();
    if (*name == '+') {
        name++;
    } else {
        flushcal();
    }
    std::FILE *file = open_input_file(nullptr, name);
    if (file == nullptr) {
        report("calopen: can't read calibration file %s\n", name);
        return -2;
    }
    // Lines are read 126 characters at a time; the rest of a longer line
    // is read as a line of its own.
    char line[128];
    while (std::fgets(line, 127, file)) parse_line(line);
    close_file(file);
    return 0;
}

// The first entry whose type begins `description` and whose units are
// `units`; NULL matches anything, and an entry without a type or units
// matches only NULL.
int getcal(char *description, char *units, WFDB_Calinfo *cal) {
    for (const wfdb::Calibration &c : wfdb::calibrations()) {
        const WFDB_Calinfo &e = c.info;
        if (description && (e.sigtype == nullptr || !wfdb::is_prefix(e.sigtype, description))) continue;
        if (units && (e.units == nullptr || std::strcmp(units, e.units) != 0)) continue;
        if (cal) *cal = e;
        return 0;
    }
    return -1;
}

int putcal(WFDB_Calinfo *cal) {
    if (cal) wfdb::calibrations().emplace_back(*cal);
    return 0;
}

// Writes the list in the format calopen reads ("-" is standard output).
int newcal(char *calibration_filename) {
    using namespace wfdb;
    const char *name = calibration_filename ? calibration_filename : "";
    if (!legal_file_name(name)) return -1;
    std::FILE *file = create_output_file(nullptr, name);
    if (file == nullptr) {
        report("newcal: can't create calibration file %s\n", name);
        return -1;
    }
    for (const Calibration &c : calibrations()) {
        const WFDB_Calinfo &e = c.info;
        std::fprintf(file, "%s\t", e.sigtype ? e.sigtype : "(null)");
        if (e.caltype & WFDB_DC_COUPLED) std::fprintf(file, "%g ", e.low);
        else std::fputs("- ", file);
        if (e.high != e.low) std::fprintf(file, "%g ", e.high);
        else std::fputs("- ", file);
        switch (e.caltype & ~WFDB_DC_COUPLED) {
        case WFDB_CAL_SQUARE: std::fputs("square", file); break;
        case WFDB_CAL_SINE: std::fputs("sine", file); break;
        case WFDB_CAL_SAWTOOTH: std::fputs("sawtooth", file); break;
        default: std::fputs("undefined", file); break;
        }
        std::fprintf(file, " %g %s\r\n", e.scale, e.units ? e.units : "(null)");
    }
    close_file(file);
    return 0;
}

void flushcal(void) { wfdb::calibrations().clear(); }

}

// The public headers as programs written for 10.5 use them (c_interface.c,
// built as C), and the library's behaviour where it mends the reference's
// faults, on small fixtures.
#include <gtest/gtest.h>

#include <wfdb/wfdb.h>

#include <string>

#include "c_interface.h"
#include "fixture.h"
#include "replay.h"

namespace {

using replay::json;

TEST(Headers, EveryFunctionOfTheInterfaceLinks) {
    // The 98 functions of the 10.5 interface, and wfdb_error and
    // wfdb_me_fatal, which its memory macros call.
    EXPECT_EQ(c_interface_function_count(), 100);
}

TEST(Headers, MappingMacrosGiveTheReferenceTables) {
    json doc = replay::load(replay::more_expected() + "/ecgmap.json");
    const json &m = (*replay::find_experiment(doc, "tables"))["header_macros"];
    const char *names[C_MACRO_COUNT] = {"isann", "isqrs", "map1", "map2", "annpos",
                                        "mamap_subtyp0", "mamap_subtyp_minus1", nullptr};
    for (size_t i = 0; i < m["codes"].size(); i++) {
        int code = m["codes"][i], values[C_MACRO_COUNT];
        c_header_macros(code, values);
        for (int k = 0; k < C_MACRO_COUNT - 1; k++)
            EXPECT_EQ(values[k], m[names[k]][i].get<int>()) << names[k] << "(" << code << ")";
    }
    for (size_t i = 0; i < m["ammap_codes"].size(); i++) {
        int code = m["ammap_codes"][i], values[C_MACRO_COUNT];
        c_header_macros(code, values);
        EXPECT_EQ(values[C_MACRO_COUNT - 1], m["ammap"][i].get<int>()) << "ammap(" << code << ")";
    }
}

TEST(Headers, MacroTablesAndMemoryMacros) {
    fixture::Dir dir("headers");
    fixture::in_child(dir.path(), [] {
        std::string problems;
        if (int r = c_header_setters()) problems += "setters: " + std::to_string(r) + "\n";
        if (c_macro_single_evaluation() != 0) problems += "a macro evaluated its code twice\n";
        if (int r = c_memory_macros()) problems += "memory macros: " + std::to_string(r) + "\n";
        return problems;
    });
}

}  // namespace

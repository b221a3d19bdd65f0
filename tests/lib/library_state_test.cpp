// restore_fresh_library: what the harnesses that run many inputs in one
// process start each from. Everything a program can set that outlives
// wfdbquit reads as in a process that never called the library.
#include <gtest/gtest.h>

#include <string>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "library_state.h"

namespace {

// What a program can see of the settings that outlive wfdbquit.
std::string settings() {
    std::string seen = std::to_string(getgvmode()) + " " + std::to_string(getcfreq()) + " " +
                       std::to_string(getbasecount()) + " " + annstr(1) + " " + anndesc(1) + " " +
                       std::to_string(wfdb_map1(1));
    WFDB_Calinfo cal{};
    char desc[] = "ECG";
    seen += getcal(desc, nullptr, &cal) == 0 ? " calibration" : " none";
    return seen;
}

TEST(LibraryState, FreshAfterEverySetting) {
    std::string dir = replay::scratch_dir("library_state/fresh");
    // A child process: it starts as a fresh process does.
    fixture::in_child(dir, [] {
        std::string fresh_here = settings();
        setgvmode(WFDB_HIGHRES);
        setcfreq(7);
        setbasecount(3);
        char mnemonic[] = "Q", description[] = "changed";
        setannstr(1, mnemonic);
        setanndesc(1, description);
        wfdb_setmap1(1, 5);
        WFDB_Calinfo cal{};
        char sigtype[] = "ECG", units[] = "mV";
        cal.sigtype = sigtype;
        cal.units = units;
        cal.scale = 1;
        putcal(&cal);
        std::string changed = settings();
        if (changed == fresh_here) return "nothing was changed: " + changed;
        wfdbquit();
        if (settings() == fresh_here) return std::string("wfdbquit reset them all");
        wfdb::restore_fresh_library();
        std::string after = settings();
        return after == fresh_here ? std::string() : "fresh: " + fresh_here + "; after: " + after;
    });
}

}  // namespace

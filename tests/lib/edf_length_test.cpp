// The length of an EDF or BDF record, strtim("e"), is in the samples the
// reading delivers (every sample of the fastest signal) whether isigopen
// read the header alone or opened the signals: every file of the EDF
// reference data, both forms.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "replay.h"

namespace {

std::vector<std::string> edf_files() {
    std::vector<std::string> names;
    if (DIR *d = opendir(replay::edf_records().c_str())) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 4 && (name.rfind(".edf") == name.size() - 4 || name.rfind(".bdf") == name.size() - 4))
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(EdfLength, HeaderOnlyOpenGivesTheLengthInSamples) {
    std::vector<std::string> files = edf_files();
    ASSERT_FALSE(files.empty());
    std::string report = replay::run_in_child(replay::edf_records(), [&files] {
        wfdbquiet();
        std::string r;
        auto end_of = [] { return strtim(const_cast<char *>("e")); };
        for (const std::string &name : files) {
            std::vector<char> record(name.begin(), name.end());
            record.push_back('\0');
            int nsig = isigopen(record.data(), nullptr, 0);
            if (nsig <= 0) continue;
            long header_only = end_of();
            double header_freq = sampfreq(nullptr);
            std::vector<WFDB_Siginfo> s(static_cast<size_t>(nsig));
            if (isigopen(record.data(), s.data(), nsig) <= 0) continue;
            long opened = end_of();
            if (header_only != opened || sampfreq(nullptr) != header_freq)
                r += name + ": header alone gives end " + std::to_string(header_only) + " at " +
                     std::to_string(header_freq) + " Hz, open signals " + std::to_string(opened) + " at " +
                     std::to_string(sampfreq(nullptr)) + " Hz\n";
            if (name == "date84.edf" && header_only != 6) r += "date84.edf: end " + std::to_string(header_only) + "\n";
        }
        return r;
    });
    EXPECT_EQ(report, "");
}

}  // namespace

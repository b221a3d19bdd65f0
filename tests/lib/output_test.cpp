// Writing records, against the files the reference library wrote: every
// signal write case of reference/writes and the records of
// reference/records that generation.json says were written with the
// library's writer.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "replay.h"

namespace {

using replay::json;

// A write case as replayed here: the calls, the files they must leave and
// the calls of the read-back process.
struct WriteCase {
    std::string name;
    std::string folder;
    json inputs = json::array();
    json calls;
    std::map<std::string, std::string> files;  // name -> expected bytes
    json readback;                             // calls, or null
    std::map<std::string, std::string> rows;   // rows files the read-back is compared with
    std::set<std::string> unchecked;           // written, but checked by the read-back only
};

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    json index = replay::load(replay::reference_expected() + "/index.json");
    for (const json &c : index["write_cases"]) {
        std::string name = c["case"];
        if (name.rfind("ann_", 0) == 0 || name.rfind("putann_", 0) == 0) continue;
        names.push_back(name);
    }
    return names;
}

WriteCase load_case(const std::string &name, const std::string &root = replay::reference_writes()) {
    WriteCase w;
    w.name = name;
    w.folder = root + "/" + name;
    json doc = replay::load(w.folder + "/case.json");
    w.inputs = doc["inputs"];
    w.calls = doc["experiment"]["calls"];
    for (const json &f : doc["files_written"]) {
        std::string stored = f.value("stored_as", f["name"].get<std::string>());
        w.files[f["name"]] = replay::read_file(w.folder + "/" + stored);
    }
    if (doc["readback"].is_object()) {
        w.readback = doc["readback"]["calls"];
        for (const json &c : w.readback)
            if (c.contains("rows")) w.rows[c["rows"]] = replay::read_file(w.folder + "/" + c["rows"].get<std::string>());
    }
    return w;
}

using replay::rows_of;

std::string le16(long v) {
    std::string b;
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
    return b;
}

void replace_once(std::string &text, const std::string &from, const std::string &to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

json *find_call(json &calls, const std::string &fn) {
    for (json &c : calls)
        if (c["fn"] == fn) return &c;
    return nullptr;
}

// A read-back that now reads every frame written: the input rows, then the
// end of the data, with nothing printed.
void expect_complete_readback(json &readback, long count, const std::string &rows) {
    json *frames = find_call(readback, "getframe");
    ASSERT_NE(frames, nullptr);
    (*frames)["count"] = count;
    (*frames)["final_ret"] = -1;
    (*frames)["rows"] = rows;
    frames->erase("stderr");
}

// Where our library deliberately writes something else than 10.5.24, the
// expected results are patched to what ours writes.
const std::map<std::string, std::function<void(WriteCase &)>> &departures() {
    static const std::map<std::string, std::function<void(WriteCase &)>> table = {
        // The last sample of an odd count in 212 is written at close (LE16
        // of its 12 bits) instead of being dropped, so the record reads
        // back whole, without "unexpected EOF" or a checksum error.
        {"fmt212",
         [](WriteCase &w) {
             auto rows = rows_of(replay::read_file(w.folder + "/rows.txt"));
             w.files["w212.dat"] += le16(rows.back().back() & 0xFFF);
             expect_complete_readback(w.readback, static_cast<long>(rows.size()), "rows.txt");
             w.rows["rows.txt"] = replay::read_file(w.folder + "/rows.txt");
         }},
        // A frame frequency never set is written as 250, so the header is
        // readable.
        {"newheader_nofreq",
         [](WriteCase &w) {
             replace_once(w.files["wnofreq.hea"], "wnofreq 1 0 10\r\n", "wnofreq 1 250 10\r\n");
             w.readback[0]["ret"] = 1;
             w.readback[0].erase("stderr");
         }},
        {"setheader_nsig0_nofreq",
         [](WriteCase &w) {
             replace_once(w.files["wzero.hea"], "wzero 0 0 0\r\n", "wzero 0 250 0\r\n");
             w.readback[0]["ret"] = 0;
             w.readback[0].erase("stderr");
         }},
        // putvec on a null signal ("~", format 0) writes nothing for it and
        // counts it; the real signal's samples reach its file at wfdbquit.
        {"osigfopen_nullsignal",
         [](WriteCase &w) {
             json *put = find_call(w.calls, "putvec");
             put->erase("crash");
             (*put)["rets"] = json::array({json::array({2, 4})});
             w.calls.push_back(json{{"fn", "wfdbquit"}, {"args", json::array()}});
             std::string data;
             for (const auto &row : rows_of(replay::read_file(w.folder + "/rows.txt")))
                 data += le16(row[1]);
             w.files["real.dat"] = data;
         }},
        // osigopen with no signals reads the template and returns 0.
        {"osigopen_zero",
         [](WriteCase &w) {
             json &open = w.calls[0];
             open.erase("crash");
             open["ret"] = 0;
             open["siginfo"] = json::array();
         }},
        // Read-backs where our reader departs: it checks group 0 of a
        // multi-group record, so the wrapped 12-bit values of group 0 end
        // the read with a checksum error on the last frame.
        {"invalid",
         [](WriteCase &w) {
             json *frames = find_call(w.readback, "getframe");
             (*frames)["count"] = 20;
             (*frames)["final_ret"] = -4;
             (*frames)["stderr"] = "getvec: checksum error in signal 0\ngetvec: checksum error in signal 1\n";
             std::string &rows = w.rows["readback.frame.txt"];
             rows.erase(rows.rfind('\n', rows.size() - 2) + 1);
         }},
    };
    return table;
}

void copy_file(const std::string &from, const std::string &to) {
    std::ofstream out(to, std::ios::binary);
    out << replay::read_file(from);
}

// Every regular file below dir, as paths relative to it.
void list_files(const std::string &dir, const std::string &prefix, std::set<std::string> &out) {
    DIR *d = opendir(dir.c_str());
    if (d == nullptr) return;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            list_files(path, prefix + name + "/", out);
        else
            out.insert(prefix + name);
    }
    closedir(d);
}

void check_write_case(WriteCase w) {
    auto patch = departures().find(w.name);
    if (patch != departures().end()) patch->second(w);

    std::string dir = replay::scratch_dir("writes/" + w.name);
    std::set<std::string> inputs;
    for (const json &f : w.inputs) {
        copy_file(w.folder + "/" + f.get<std::string>(), dir + "/" + f.get<std::string>());
        inputs.insert(f);
    }
    replay::Setup setup;
    setup.working_dir = dir;
    setup.data_dir = w.folder;
    setup.env["WFDB"] = ".";
    for (const auto &problem : replay::check_experiment({{"calls", w.calls}}, setup))
        ADD_FAILURE() << problem;

    std::set<std::string> present;
    list_files(dir, "", present);
    for (const auto &[name, bytes] : w.files) {
        std::string ours = replay::read_file(dir + "/" + name);
        EXPECT_TRUE(present.count(name)) << name << " was not written";
        if (!w.unchecked.count(name)) {
            EXPECT_EQ(replay::hex_of(ours), replay::hex_of(bytes)) << name;
        }
    }
    for (const std::string &name : present)
        EXPECT_TRUE(inputs.count(name) || w.files.count(name)) << "unexpected file " << name;

    if (w.readback.is_array()) {
        SCOPED_TRACE("readback");
        replay::Setup reading = setup;
        reading.data_dir = replay::scratch_dir("writes/" + w.name + ".rows");
        for (const auto &[name, text] : w.rows)
            std::ofstream(reading.data_dir + "/" + name, std::ios::binary) << text;
        for (const auto &problem : replay::check_experiment({{"calls", w.readback}}, reading))
            ADD_FAILURE() << problem;
    }
}

// The FLAC write cases, written by 10.7.0 with the libFLAC release that
// Debian ships: ours must give the same bytes.
const std::map<std::string, std::function<void(WriteCase &)>> &flac_departures() {
    static const std::map<std::string, std::function<void(WriteCase &)>> table = {
        // Values beyond 8 bits are clamped to -127..127 (-128 stays the
        // invalid code) instead of wrapped, and the checksum is that of the
        // values stored, so the record reads back whole. The signal file
        // then differs from 10.7.0's; the read-back checks its samples.
        {"flac508_range",
         [](WriteCase &w) {
             long sum = 0;
             std::string rows;
             for (const auto &row : rows_of(replay::read_file(w.folder + "/rows.txt"))) {
                 long v = std::max(-127L, std::min(127L, row[0]));
                 if (row[0] == -128) v = -128;
                 sum += v;
                 rows += std::to_string(v == -128 ? -32768 : v) + "\n";
             }
             replace_once(w.files["wf8r.hea"], " 0 0 514 0 ", " 0 0 " + std::to_string(sum) + " 0 ");
             w.unchecked.insert("wf8r.dat");
             w.readback[1]["siginfo"][0]["cksum"] = sum;
             expect_complete_readback(w.readback, 13, "clamped.txt");
             w.rows["clamped.txt"] = rows;
         }},
    };
    return table;
}

TEST(Writes, FlacCases) {
#ifndef TAVO_WITH_FLAC
    GTEST_SKIP() << "built without libFLAC";
#endif
    std::set<std::string> names;
    list_files(replay::flac_writes(), "", names);
    for (const std::string &file : names) {
        if (file.size() < 10 || file.substr(file.size() - 10) != "/case.json") continue;
        std::string name = file.substr(0, file.size() - 10);
        SCOPED_TRACE(name);
        WriteCase w = load_case(name, replay::flac_writes());
        auto patch = flac_departures().find(name);
        if (patch != flac_departures().end()) patch->second(w);
        check_write_case(w);
    }
}

// The FLAC records that 10.7.0 wrote, written again from the frames it
// read back from them: the same bytes (fcut was cut short after writing,
// and flacformats comes from another libFLAC).
TEST(Writes, FlacRecordsRewritten) {
#ifndef TAVO_WITH_FLAC
    GTEST_SKIP() << "built without libFLAC";
#endif
    json index = replay::load(replay::flac_expected() + "/index.json");
    for (const json &r : index["records"]) {
        const std::string name = r["name"];
        if (name == "fcut" || name == "flacformats") continue;
        SCOPED_TRACE(name);
        json doc = replay::load(replay::flac_expected() + "/" + name + ".json");
        json open, frames, freq;
        for (json &e : doc["experiments"]) {
            if (e["name"] == "open") open = e["calls"][1];
            if (e["name"] == "read_getframe") frames = e["calls"][3];
            if (e["name"] == "freq_lowres") freq = e["calls"][5];
        }
        json signals = open["siginfo"];
        for (json &si : signals) si["nsamp"] = si["cksum"] = si["initval"] = 0;
        long count = frames["count"];
        json calls = json::array({
            {{"fn", "setsampfreq"}, {"args", {freq["ret"]}}, {"ret", 0}},
            {{"fn", "osigfopen"}, {"args", {signals, signals.size()}}, {"ret", signals.size()}},
            {{"fn", "putvec"}, {"repeat", "once per row"}, {"rows", frames["rows"]}, {"count", count},
             {"rets", {{signals.size(), count}}}},
            {{"fn", "newheader"}, {"args", {name}}, {"ret", 0}},
            {{"fn", "wfdbquit"}, {"args", json::array()}},
        });
        std::string dir = replay::scratch_dir("flac_rewritten/" + name);
        std::ofstream(dir + "/" + frames["rows"].get<std::string>(), std::ios::binary)
            << replay::read_file(replay::flac_expected() + "/" + frames["rows"].get<std::string>());
        replay::Setup setup;
        setup.working_dir = dir;
        setup.data_dir = dir;
        setup.env["WFDB"] = ".";
        for (const auto &problem : replay::check_experiment({{"calls", calls}}, setup)) ADD_FAILURE() << problem;
        for (const json &f : r["files"]) {
            std::string file = f;
            EXPECT_EQ(replay::hex_of(replay::read_file(dir + "/" + file)),
                      replay::hex_of(replay::read_file(replay::flac_records() + "/" + file)))
                << file;
        }
    }
}

TEST(Writes, ReferenceCases) {
    for (const std::string &name : case_names()) {
        SCOPED_TRACE(name);
        check_write_case(load_case(name));
    }
}

// The records of reference/records that the reference library's writer
// made, written again from the frames it read back from them. Records
// whose last packing group the reference writer dropped are rebuilt where
// one sample is missing (its value follows from the header's checksum);
// where two are missing they cannot be, and the write cases cover them.
TEST(Writes, GeneratedRecords) {
    json generation = replay::load(replay::reference_expected() + "/generation.json");
    json index = replay::load(replay::reference_expected() + "/index.json");
    std::map<std::string, json> records;
    for (const json &r : index["records"]) records[r["name"]] = r;
    const std::set<std::string> unrecoverable = {"fmt212", "fmt310x1", "mfreq212"};

    for (const json &experiment : generation["experiments"]) {
        std::string name = experiment["name"];
        if (!records.count(name) || unrecoverable.count(name)) continue;
        SCOPED_TRACE(name);
        json doc = replay::load(replay::reference_expected() + "/" + name + ".json");
        const json &open = replay::find_experiment(doc, "open")->at("calls").at(1);
        std::string rows = replay::read_file(replay::reference_expected() + "/" + name + ".frame.txt");
        long read = static_cast<long>(rows_of(rows).size());
        long nsamp = open["siginfo"][0]["nsamp"];

        std::map<std::string, std::string> expected;
        for (const json &f : records[name]["files"])
            expected[f] = replay::read_file(replay::reference_records() + "/" + f.get<std::string>());
        if (read < nsamp) {
            // One signal, one sample short: its value is the checksum minus
            // the sum of the others, and ours writes it at close.
            ASSERT_EQ(read + 1, nsamp);
            ASSERT_EQ(open["siginfo"].size(), 1u);
            long sum = 0;
            for (const auto &row : rows_of(rows)) sum += row[0];
            long missing = static_cast<short>((open["siginfo"][0]["cksum"].get<long>() - sum) & 0xFFFF);
            rows += std::to_string(missing) + "\n";
            int fmt = open["siginfo"][0]["fmt"];
            expected[open["siginfo"][0]["fname"]] += le16(missing & (fmt == 212 ? 0xFFF : 0x3FF));
        }

        std::string dir = replay::scratch_dir("generated/" + name);
        std::ofstream(dir + "/rows.txt", std::ios::binary) << rows;
        json calls = experiment["calls"];
        (*find_call(calls, "putvec"))["rows"] = "rows.txt";
        replay::Setup setup;
        setup.working_dir = dir;
        setup.data_dir = dir;
        setup.env["WFDB"] = ".";
        for (const auto &problem : replay::check_experiment({{"calls", calls}}, setup))
            ADD_FAILURE() << problem;
        for (const auto &[file, bytes] : expected)
            EXPECT_EQ(replay::hex_of(replay::read_file(dir + "/" + file)), replay::hex_of(bytes)) << file;
    }
}

}  // namespace

// FLAC signal files that do not hold what their header says, or are
// damaged: each ends in the library's codes and messages, never a crash, a
// hang or a runaway allocation. The streams are the FLAC records of the
// shared data, copied into scratch folders and altered there.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "replay.h"

namespace {

#ifdef TAVO_WITH_FLAC

// Returns the whole file as a string of bytes, so a test can cut or alter its own copy while the
// shared record stays as it is.
std::string flac_record_file(const std::string &name) { return replay::read_file(replay::flac_records() + "/" + name); }

// One row of the table below: a record named x, built from a header and the bytes of its signal
// file, with the calls to replay on it and the results they must give.
struct BadInput {
    const char *name;
    const char *header;
    // A std::string because the bytes may include zeros, at which a C string would end.
    std::string data;  // x.dat
    const char *calls;
};

TEST(Flac, BadInput) {
    const std::string f8 = flac_record_file("f8one.dat");     // 1 channel, 8 bits, 1000 samples
    const std::string longer = flac_record_file("flong.dat");  // 1 channel, 16 bits, 120000 samples
    std::string damaged = longer;
    // XOR with a non-zero value changes each of the 16 bytes for certain and keeps the length, so
    // the stream is corrupt in one spot but not truncated. The "damaged" row relies on the rest
    // staying intact: it reads sample 20479 before the damage and sample 100000 beyond it.
    for (size_t i = 20000; i < 20016; i++) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    std::string garbage = longer.substr(0, 86);  // the metadata, then noise
    // Unsigned arithmetic wraps modulo 2^32, so the noise is the same on every run and the
    // expected message can be exact. The shift takes bits 16 to 23, as the low bits of such a
    // generator repeat quickly; the first byte is 0xDC.
    for (unsigned i = 0, x = 12345; i < 200000; i++) garbage += static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    // Shared by three rows: plain 16-bit samples, an empty file, and a real stream cut at 20
    // bytes, inside its first metadata block. Opening gives 0 signals, not a negative code.
    const char *not_flac = R"([{"fn": "isigopen", "args": ["x", null, 1], "ret": 0,
        "stderr": "isigopen: x.dat is not a FLAC stream\nisigopen: none of the signals for record x is readable\n"}])";
    // Each row should break one thing, and its message shows which check caught it. The "spf" row
    // also has two signals for a one-channel stream, so it pins the samples-per-frame check as
    // coming before the channel count. In "short_stream" the header promises 1200 samples and the
    // stream has 1000, hence a count of 1000 and then -3.
    const BadInput cases[] = {
        {"format16", "x 1 250 100\nx.dat 516 200 16 0 0 0 0 a\n", fixture::le16(std::vector<int>(100, 7)),
         not_flac},
        {"empty", "x 1 250 100\nx.dat 508 200 8 0 0 0 0 a\n", "",
         not_flac},
        {"header_only", "x 1 250 100\nx.dat 508 200 8 0 0 0 0 a\n", f8.substr(0, 20),
         not_flac},
        {"channels", "x 2 250 1000\nx.dat 508 200 8 0 0 0 0 a\nx.dat 508 200 8 0 0 0 0 b\n", f8,
         R"([{"fn": "isigopen", "args": ["x", null, 2], "ret": 0,
              "stderr": "isigopen: x.dat holds 1 channels of 8 bits, not 2 of 8 as its header says\nisigopen: none of the signals for record x is readable\n"}])"},
        {"bits", "x 1 250 1000\nx.dat 516 200 16 0 0 0 0 a\n", f8,
         R"([{"fn": "isigopen", "args": ["x", null, 1], "ret": 0,
              "stderr": "isigopen: x.dat holds 1 channels of 8 bits, not 1 of 16 as its header says\nisigopen: none of the signals for record x is readable\n"}])"},
        {"spf", "x 2 250 500\nx.dat 508x2 200 8 0 0 0 0 a\nx.dat 508 200 8 0 0 0 0 b\n", f8,
         R"([{"fn": "isigopen", "args": ["x", null, 2], "ret": 0,
              "stderr": "isigopen: the signals of x.dat differ in samples per frame\nisigopen: none of the signals for record x is readable\n"}])"},
        // A stream shorter than the header says ends as any short file does.
        {"short_stream", "x 1 250 1200\nx.dat 508 200 8 0 -127 0 0 a\n", f8,
         R"([{"fn": "isigopen", "args": ["x", null, 1], "ret": 1},
             {"fn": "getvec", "args": [], "repeat": "until ret <= 0", "count": 1000, "final_ret": -3,
              "stderr": "getvec: unexpected EOF in signal 0\ngetvec: unexpected EOF in signal 0\n"},
             {"fn": "getvec", "args": [], "ret": -3,
              "stderr": "getvec: unexpected EOF in signal 0\ngetvec: unexpected EOF in signal 0\n"}])"},
        // Damage ends the reading at the damaged block; the blocks before
        // it are delivered, seeks before it still work.
        {"damaged", "x 1 1000 120000\nx.dat 516 200 16 0 -4 0 0 a\n", damaged,
         R"([{"fn": "isigopen", "args": ["x", null, 1], "ret": 1},
             {"fn": "getvec", "args": [], "repeat": "until ret <= 0", "count": 20480, "final_ret": -3,
              "stderr": "getvec: unable to decode FLAC (CRC mismatch)\n"},
             {"fn": "getvec", "args": [], "ret": -3},
             {"fn": "isigsettime", "args": [20479], "ret": 0},
             {"fn": "getvec", "args": [], "ret": 1, "vector": [14769]},
             {"fn": "isigsettime", "args": [100000], "ret": 0},
             {"fn": "getvec", "args": [], "ret": 1, "vector": [13860]}])"},
        {"noise", "x 1 1000 120000\nx.dat 516 200 16 0 -4 0 0 a\n", garbage,
         R"([{"fn": "isigopen", "args": ["x", null, 1], "ret": 1},
             {"fn": "getvec", "args": [], "repeat": "until ret <= 0", "count": 0, "final_ret": -3,
              "stderr": "getvec: unable to decode FLAC (lost sync)\n"},
             {"fn": "isigsettime", "args": [5000], "ret": -1, "stderr": "isigsettime: improper seek on signal group 0\n"},
             {"fn": "getvec", "args": [], "ret": -3, "stderr": "getvec: unexpected FLAC decoding error\n"}])"},
    };
    for (const BadInput &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each row keeps its x.hea and x.dat apart from those of the others.
        fixture::Dir d(std::string("flac_bad/") + c.name);
        d.write("x.hea", c.header);
        d.write("x.dat", c.data);
        // Both files must be written by now, since the replay looks up record x in this folder.
        d.expect(c.calls);
    }
}

// Output layouts a FLAC stream cannot hold are refused when the signals
// are opened.
TEST(Flac, RefusedOutputLayouts) {
    // No files are written first: the refusal must come from the signal descriptions alone.
    fixture::Dir d("flac_refused");
    // Both signals name o.dat and group 0, but one has 2 samples per frame and the other 1.
    d.expect(R"([
        {"fn": "osigfopen", "args": [[
            {"fname": "o.dat", "desc": "a", "units": "mV", "gain": 200, "initval": 0, "group": 0, "fmt": 516, "spf": 2, "bsize": 0, "adcres": 16, "adczero": 0, "baseline": 0, "nsamp": 0, "cksum": 0},
            {"fname": "o.dat", "desc": "b", "units": "mV", "gain": 200, "initval": 0, "group": 0, "fmt": 516, "spf": 1, "bsize": 0, "adcres": 16, "adczero": 0, "baseline": 0, "nsamp": 0, "cksum": 0}], 2],
         "ret": -2, "stderr": "osigfopen: the signals of a FLAC signal file must have the same samples per frame\n"}
    ])");
    std::string nine;
    // Nine is the smallest count over the limit of 8. The signals are otherwise alike, so only
    // their number can be refused. The comma goes before each object but the first, which keeps
    // the array valid JSON.
    for (int i = 0; i < 9; i++)
        nine += std::string(i ? "," : "") + R"({"fname": "o.dat", "desc": "s", "units": "mV", "gain": 200, "initval": 0, "group": 0, "fmt": 508, "spf": 1, "bsize": 0, "adcres": 8, "adczero": 0, "baseline": 0, "nsamp": 0, "cksum": 0})";
    // The 9 passed as the signal count must match the loop bound above.
    d.expect(R"([{"fn": "osigfopen", "args": [[)" + nine + R"(], 9], "ret": -2,
                  "stderr": "osigfopen: a FLAC signal file holds at most 8 signals\n"}])");
}

#else

// Built only when TAVO_WITH_FLAC is not defined. The header's format is then illegal, so opening
// gives -2, not the 0 that an unreadable FLAC file gives above.
TEST(Flac, FormatsRefusedWithoutLibFlac) {
    fixture::Dir d("flac_refused");
    // No x.dat is needed, as the format field in the header is enough for the refusal.
    d.write("x.hea", "x 1 250 100\nx.dat 516 200 16 0 0 0 0 a\n");
    d.expect(R"([{"fn": "isigopen", "args": ["x", null, 1], "ret": -2, "stderr": "init: illegal format for signal 0, record x\n"}])");
}

#endif

}  // namespace

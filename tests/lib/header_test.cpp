// Reading headers: what every line and field gives, and the codes and
// messages of malformed, truncated and garbage headers (which must never
// crash the library or make it read out of bounds).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <wfdb/wfdb.h>

#include "fixture.h"

namespace {

using fixture::Dir;
using replay::json;

// One isigopen call on record h: the header text to write, the value the call must return, and the
// text it must print. An empty message means that the expected call carries no stderr entry.
struct Case {
    const char *name;
    // Being a std::string, it can hold NUL bytes when built with an explicit length, as the
    // 10-byte case in the table is.
    std::string header;
    int ret;
    std::string message;
};

// The version is passed as the message prints it, always in three parts: a header that asks for
// 10.6 is answered with 10.6.0.
std::string newer(const char *record, const char *version) {
    return std::string("init: reading record ") + record + " requires WFDB library version " + version +
           " or later\n  (the most recent version is always available from http://physionet.org)\n";
}

TEST(Header, CodesAndMessages) {
    // A well-formed signal line: format 16, gain 200, ADC resolution 16, ADC zero 0, initial value
    // 0. Cases that append it test some other line, so an error must come from there.
    const std::string line = "h.dat 16 200 16 0 0\n";
    // A good header returns its number of signals, a malformed one -2, and one that asks for a
    // newer library -1. Two cases look alike but fail at different points: 2000000000 signals fits
    // an int, so reading goes on until the signal lines run out, while 99999999999 does not fit
    // and the count itself is refused.
    const Case cases[] = {
        {"empty", "", -2, "init: record h header is empty\n"},
        {"only comments", "# a\n\n   \t\n#b\n", -2, "init: can't find record name in record h header\n"},
        {"wrong name", "other 1 250\n" + line, -2, "init: record name in record h header is incorrect\n"},
        {"one field", "h\n", -2, "init: obsolete format in record h header\n"},
        {"negative signals", "h -1 250\n", -2, "init: number of signals in record h header is incorrect\n"},
        {"zero frequency", "h 1 0\n" + line, -2, "init: sampling frequency in record h header is incorrect\n"},
        {"negative frequency", "h 1 -5\n" + line, -2, "init: sampling frequency in record h header is incorrect\n"},
        {"text frequency", "h 1 abc\n" + line, -2, "init: sampling frequency in record h header is incorrect\n"},
        {"nan frequency", "h 1 nan\n" + line, -2, "init: sampling frequency in record h header is incorrect\n"},
        {"negative length", "h 1 250 -3\n" + line, -2, "init: number of samples in record h header is incorrect\n"},
        {"signal lines missing", "h 3 250\n" + line, -2, "init: unexpected EOF in header file for record h\n"},
        {"no format", "h 1 250\nh.dat\n", -2, "init: illegal format for signal 0, record h\n"},
        {"illegal format", "h 2 250\n" + line + "h.dat 17 200\n", -2, "init: illegal format for signal 1, record h\n"},
        {"formats differ in a group", "h 2 250\n" + line + "h.dat 212 200\n", -2,
         "init: error in specification of signal 0 or 1\n"},
        {"block sizes differ in a group", "h 2 250\nh.dat 16 200 16 0 0 0 0\nh.dat 16 200 16 0 0 0 512\n", -2,
         "init: error in specification of signal 0 or 1\n"},
        {"no frequency", "h 1\n" + line, 1, ""},
        {"CR LF and comments", "# top\r\nh 1 250 10\r\n# between\r\n\r\nh.dat 16 200 16 0 0\r\n# after\r\n", 1, ""},
        {"no final newline", "h 1 250\nh.dat 16", 1, ""},
        {"extra signal lines", "h 1 250\n" + line + line + "junk\n", 1, ""},
        {"no signals", "h 0 250 100\n", 0, ""},
        // The version line asks for at most this library's version,
        // compared as a whole.
        {"version 9.9", "#wfdb 9.9\nh 1 250\n" + line, 1, ""},
        {"version 10.4.99", "#wfdb 10.4.99\nh 1 250\n" + line, 1, ""},
        {"version 10.5.24", "#wfdb 10.5.24\nh 1 250\n" + line, 1, ""},
        {"version 10.5.25", "#wfdb 10.5.25\nh 1 250\n" + line, -1, newer("h", "10.5.25")},
        {"version 10.6", "#wfdb 10.6\nh 1 250\n" + line, -1, newer("h", "10.6.0")},
        {"version 11", "#wfdb 11\nh 1 250\n" + line, -1, newer("h", "11.0.0")},
        {"version line not first", "# x\n#wfdb 99\nh 1 250\n" + line, 1, ""},
        {"segment lines missing", "h/2 1 250 20\nseg 10\n", -2, "init: unexpected EOF in header file for record h\n"},
        {"segment without length", "h/1 1 250 20\nseg\n", -2,
         "init: length must be specified for segment seg in record h\n"},
        {"negative segment length", "h/1 1 250 20\nseg -4\n", -2,
         "init: length must not be negative for segment seg in record h\n"},
        {"segment name too long", "h/1 1 250 20\n" + std::string(51, 's') + " 4\n", -2,
         "init: `" + std::string(51, 's') + "' is too long for a segment name in record h\n"},
        {"garbage", "\x01\x02 \xff\xfe\x00zz\n\x7f\x80\n", -2, "init: record name in record h header is incorrect\n"},
        {"garbage after the name", std::string("h \x01\x02\x00 9\xff\n", 10), 0, ""},
        {"huge counts", "h 2000000000 250\n" + line, -2, "init: unexpected EOF in header file for record h\n"},
        {"too many signals", "h 99999999999 250\n", -2, "init: number of signals in record h header is incorrect\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dir d("header_case");
        d.write("h.hea", c.header);
        // The signal file is there in every case, so what differs between cases is the header
        // alone.
        d.write("h.dat", fixture::le16({1, 2, 3}));
        // A null array with a count of 0 asks for the number of signals without opening them.
        json call = {{"fn", "isigopen"}, {"args", {"h", nullptr, 0}}, {"ret", c.ret}};
        if (!c.message.empty()) call["stderr"] = c.message;
        // The header's raw bytes stay in the file and out of the JSON, since dump() throws on
        // strings that are not valid UTF-8.
        d.expect(json::array({call}).dump());
    }
}

TEST(Header, MissingHeader) {
    Dir d("header_missing");
    // The code is -1, not the -2 of a header that was found but is malformed, whether the call
    // asks for 0 signals or 2. sampfreq with null names no record and prints nothing here: with
    // none open, it gives 0.
    d.expect(R"([
        {"fn": "isigopen", "args": ["none", null, 0], "ret": -1, "stderr": "init: can't open header for record none\n"},
        {"fn": "isigopen", "args": ["none", null, 2], "ret": -1, "stderr": "init: can't open header for record none\n"},
        {"fn": "sampfreq", "args": ["none"], "ret": -1, "stderr": "init: can't open header for record none\n"},
        {"fn": "sampfreq", "args": [null], "ret": 0}
    ])");
}

// Every field of a signal line, with the defaults of those left out.
TEST(Header, SignalFields) {
    Dir d("header_fields");
    // Signal 0 uses every part: 212x2:5+12 is format 212, 2 samples per frame, skew 5 and data
    // from byte 12; 100(-7)/mmHg is gain, baseline and units; then come resolution 11, zero 5,
    // initial value 9, checksum -4 and block size 0. Signal 1 gives the offset before the samples
    // per frame, and a parenthesis after the units, which stays part of them.
    d.write("f.hea",
            "f 6 500/1000(2.5) 3\n"
            "f.dat 212x2:5+12 100(-7)/mmHg 11 5 9 -4 0  description \n"
            "f.dat 212+12x2 200/mV(5)\n"
            "g.dat 16 0/\n"
            "g.dat 16 1e-2\n"
            "h.dat 80\n"
            "i.dat 310 7 9 2\n");
    // A prolog of 12 bytes, then 3 frames of 2 + 2 samples: 12 samples at 1.5 bytes each in format
    // 212 make 18 bytes.
    d.write("f.dat", std::string(12, '\0') + std::string(18, '\0'));
    // Two signals of 3 samples each share this file.
    d.write("g.dat", fixture::le16({0, 0, 0, 0, 0, 0}));
    // Format 80 stores one byte per sample, offset by 128, so 0x80 is a sample of 0.
    d.write("h.dat", "\x80\x80\x80");
    // Format 310 packs three samples into 4 bytes, just enough for the 3 frames.
    d.write("i.dat", std::string(4, '\0'));
    auto sig = [](const char *fname, const char *desc, json units, double gain, int initval, int group, int fmt,
                  int spf, int adcres, int adczero, int baseline, int nsamp, int cksum) {
        // The units are passed as json so that they can be null, which is what a line without
        // units gives. The block size is 0 for all six signals and so is not a parameter.
        return json{{"fname", fname}, {"desc", desc}, {"units", units}, {"gain", gain}, {"initval", initval},
                    {"group", group}, {"fmt", fmt}, {"spf", spf}, {"bsize", 0}, {"adcres", adcres},
                    {"adczero", adczero}, {"baseline", baseline}, {"nsamp", nsamp}, {"cksum", cksum}};
    };
    // Lines in a row that name the same file share a group, hence 0, 0, 1, 1, 2, 3. Resolution
    // defaults to 12 bits, or 8 for format 80. Baseline and initial value default to the ADC zero:
    // both are 2 for signal 5. The record's length of 3 shows up as nsamp only in signal 0, whose
    // line gives a checksum; the others expect 0.
    json siginfo = json::array({
        sig("f.dat", " description ", "mmHg", 100, 9, 0, 212, 2, 11, 5, -7, 3, -4),
        sig("f.dat", "record f, signal 1", "mV(5)", 200, 0, 0, 212, 2, 12, 0, 0, 0, 0),
        sig("g.dat", "record f, signal 2", nullptr, 0, 0, 1, 16, 1, 12, 0, 0, 0, 0),
        sig("g.dat", "record f, signal 3", nullptr, 0.01, 0, 1, 16, 1, 12, 0, 0, 0, 0),
        sig("h.dat", "record f, signal 4", nullptr, 0, 0, 2, 80, 1, 8, 0, 0, 0, 0),
        sig("i.dat", "record f, signal 5", nullptr, 7, 2, 3, 310, 1, 9, 2, 2, 0, 0),
    });
    // sampfreq gives the frame frequency, 500, even though signals 0 and 1 have 2 samples per
    // frame. wfdbgetstart gives the prolog length: 12 for signal 0 in f.dat, and 0 for signal 2,
    // whose file has none.
    json calls = json::array({
        {{"fn", "isigopen"}, {"args", {"f", "array", 6}}, {"ret", 6}, {"siginfo", siginfo}},
        {{"fn", "sampfreq"}, {"args", {nullptr}}, {"ret", 500}},
        {{"fn", "wfdbgetstart"}, {"args", {0}}, {"ret", 12}},
        {{"fn", "wfdbgetstart"}, {"args", {2}}, {"ret", 0}},
    });
    d.expect(calls.dump());
    fixture::in_child(d.path(), [] {
        // isigopen takes a non-const char pointer, so the name is a writable array rather than a
        // literal.
        char record[] = "f";
        std::string problems;
        if (isigopen(record, nullptr, 0) != 6) problems += "isigopen failed\n";
        // Both come from 500/1000(2.5) in the record line: 1000 is the counter frequency and 2.5
        // the base count.
        if (getcfreq() != 1000 || getbasecount() != 2.5) problems += "counter frequency or base count wrong\n";
        // 5 samples at 2 samples per frame: 3 frames (rounded).
        if (isigopen(record, nullptr, 6) != 6 || wfdbgetskew(0) != 3) problems += "skew wrong\n";
        return problems;
    });
}

// Lines of any length: long comments are skipped whole, descriptions cut to
// 100 characters and units to 50.
TEST(Header, LongLines) {
    Dir d("header_long");
    std::string desc(300, 'd'), units(70, 'u');
    // One long comment stands before the record line and one between it and the signal line. If
    // either were read in pieces, its remainder would be taken for a record or signal line and the
    // open would fail.
    d.write("l.hea", "#" + std::string(5000, 'c') + "\nl 1 250 2\n#" + std::string(1000, 'x') + "\nl.dat 16 200/" +
                         units + " 16 0 0 0 0 " + desc + "\n");
    d.write("l.dat", fixture::le16({1, 2}));
    fixture::in_child(d.path(), [&] {
        char record[] = "l";
        WFDB_Siginfo s;
        // The explicit std::string matters: all returns of a lambda without a declared return type
        // must have the same type, and the last one returns a std::string.
        if (isigopen(record, &s, 1) != 1) return std::string("isigopen failed\n");
        std::string problems;
        // Comparing with the exact prefix checks the length and also that the text is kept from
        // its start.
        if (std::string(s.desc) != desc.substr(0, 100)) problems += "description not cut to 100\n";
        if (std::string(s.units) != units.substr(0, 50)) problems += "units not cut to 50\n";
        // The strings isigopen stores in s belong to the caller, so they are released here, after
        // the comparisons that read them.
        std::free(s.fname);
        std::free(s.desc);
        std::free(s.units);
        return problems;
    });
}

// The record parameters a header sets (frame and counter frequencies,
// length, base time and date): a plain isigopen, with no output signal
// open, starts them afresh from its record's header, as the first open of
// a process does. "+record", and opens while a record is being written,
// keep the sticky rules of the reference: the first frequency and base
// time stay, the shorter length wins, and each difference is warned about.
TEST(Header, RecordParametersOfEachOpen) {
    // The three records differ from each other in frequency, length and base time, so a value left
    // over from an earlier open shows up in the answers.
    Dir d("header_params");
    d.write("a.hea", "a 1 250 10 10:20:30 01/02/2003\na.dat 16 200 16 0 0\n");
    d.write("b.hea", "b 1 360 5\nb.dat 16 200 16 0 0\n");
    d.write("c.hea", "c 1 125/1000(5) 20 8:00:00\nc.dat 16 200 16 0 0\n");
    d.write("a.dat", fixture::le16({1, 2}));
    d.write("b.dat", fixture::le16({1, 2}));
    d.write("c.dat", fixture::le16({1, 2}));
    // A fragment of a call object, to be put before its closing brace. It holds no base time
    // warning, because b's header gives no base time.
    const std::string differs_b =
        R"("stderr": "warning (init):\n record b sampling frequency differs from that of previously opened record\nwarning (init):\n record b duration differs from that of previously opened record\n")";
    // What the open record's parameters look like from outside.
    auto state = [](double freq, long end, const char *time0, double cfreq, double bcount) {
        // The text begins with a comma so that it can follow a call directly. strtim("e") gives
        // the record's length in samples, and timstr(0) its base time. std::to_string prints 250
        // as 250.000000, which JSON still reads as a number.
        return R"(, {"fn": "sampfreq", "args": [null], "ret": )" + std::to_string(freq) +
               R"(}, {"fn": "getifreq", "args": [], "ret": )" + std::to_string(freq) +
               R"(}, {"fn": "strtim", "args": ["e"], "ret": )" + std::to_string(end) +
               R"(}, {"fn": "timstr", "args": [0], "ret": ")" + time0 +
               R"("}, {"fn": "getcfreq", "args": [], "ret": )" + std::to_string(cfreq) +
               R"(}, {"fn": "getbasecount", "args": [], "ret": )" + std::to_string(bcount) + "}";
    };
    // The header of a names no counter frequency, so getcfreq gives the frame frequency, 250, and
    // the base count is 0.
    const std::string a_alone = state(250, 10, "[10:20:30 01/02/2003]", 250, 0);
    // With no base time in b's header, timstr(0) falls back to elapsed time, 0:00 padded on the
    // left.
    const std::string b_alone = state(360, 5, "    0:00", 360, 0);
    const std::string open_a = R"({"fn": "isigopen", "args": ["a", null, 1], "ret": 1})";
    // An output signal that is merely open is enough to bring in the sticky rules; no sample is
    // written.
    const std::string output =
        R"({"fn": "osigfopen", "args": [[{"fname": "out.dat", "desc": "x", "units": "mV", "gain": 200,
             "initval": 0, "group": 0, "fmt": 16, "spf": 1, "bsize": 0, "adcres": 12, "adczero": 0,
             "baseline": 0, "nsamp": 0, "cksum": 0}], 1], "ret": 1})";
    struct Sequence {
        const char *name;
        // Calls in JSON, separated by commas, without the enclosing brackets; the loop below adds
        // them.
        std::string calls;
    };
    // Where the sticky rules hold, a followed by b keeps 250 Hz and a's base time but takes length
    // 5, the smaller of 10 and 5. Where they do not, b alone gives 360 Hz, length 5 and no base
    // time.
    const Sequence sequences[] = {
        {"each record alone", open_a + a_alone + R"(, {"fn": "isigopen", "args": ["b", null, 1], "ret": 1})" +
                                  b_alone + R"(, {"fn": "isigopen", "args": ["a", null, 0], "ret": 1})" + a_alone},
        {"counter frequency and base count from the header",
         open_a + R"(, {"fn": "isigopen", "args": ["c", null, 1], "ret": 1})" +
             state(125, 20, "[08:00:00]", 1000, 5)},
        {"a base time or frequency set before the open gives way",
         R"({"fn": "setbasetime", "args": ["13:45:00 01/02/2003"], "ret": 0},
            {"fn": "setsampfreq", "args": [100], "ret": 0},
            {"fn": "isigopen", "args": ["b", null, 1], "ret": 1})" + b_alone},
        {"a failed open leaves no record", open_a + R"(, {"fn": "isigopen", "args": ["none", null, 1], "ret": -1,
            "stderr": "init: can't open header for record none\n"})" + state(0, 0, "    0:00", 0, 0)},
        {"added signals keep the first record's",
         open_a + R"(, {"fn": "isigopen", "args": ["+b", null, 1], "ret": 1, )" + differs_b + "}" +
             state(250, 5, "[10:20:30 01/02/2003]", 250, 0)},
        {"a record being written keeps its frequency",
         open_a + ", " + output + R"(, {"fn": "isigopen", "args": ["b", null, 1], "ret": 1, )" + differs_b + "}" +
             state(250, 5, "[10:20:30 01/02/2003]", 250, 0)},
        {"asking another record's frequency keeps the open record's length, without a warning",
         open_a + R"(, {"fn": "sampfreq", "args": ["b"], "ret": 360}, {"fn": "strtim", "args": ["e"], "ret": 10},
            {"fn": "isigopen", "args": ["a", null, 1], "ret": 1}, {"fn": "sampfreq", "args": ["b"], "ret": 360})"},
        {"wfdbquit forgets them",
         open_a + R"(, {"fn": "wfdbquit", "args": []}, {"fn": "sampfreq", "args": [null], "ret": 0},
            {"fn": "isigopen", "args": ["b", null, 0], "ret": 1}, {"fn": "sampfreq", "args": [null], "ret": 360})"},
    };
    for (const Sequence &s : sequences) {
        SCOPED_TRACE(s.name);
        d.expect("[" + s.calls + "]");
    }
}

// Headers put together from odd fields, and signal files of odd lengths:
// whatever they give, reading them must not crash or read out of bounds
// (run under the sanitizers too).
TEST(Header, OddHeadersNeverCrash) {
    Dir d("header_odd");
    // Valid formats, alone and with samples per frame (x), skew (:) and offset (+), are mixed with
    // zero, negative and huge modifiers, unknown formats and modifiers with no number. 2147483647
    // is the largest 32-bit int.
    const char *formats[] = {"16", "212", "310", "311", "8", "80", "160", "61", "24", "32", "0", "212x4", "16:3",
                             "16x2:7+3", "212+1", "311:100000", "16:2147483647", "8x0", "16x-3", "16+-9",
                             "212x99", "16x99999999", "17", "x", ":", "+", "16x", "310:"};
    // 2147483648 and -2147483649 lie one step outside the range of a 32-bit int, and the 20-digit
    // number overflows 64 bits too. The entries with brackets and slashes leave gain, baseline or
    // units incomplete.
    const char *numbers[] = {"0", "1", "-1", "200", "1e308", "-1e308", "nan", "inf", "99999999999999999999",
                             "(", "/", "200(", "200/", "(5)/", "abc", "2147483648", "-2147483649"};
    // The fixed seed lets a failing header come up again in the same build. Adding or removing a
    // rand() call changes everything drawn after it.
    std::srand(7);
    // The list is taken by reference, so it keeps its array type and sizeof can count its
    // elements; a pointer would give a wrong count.
    auto pick = [](const auto &list) { return list[static_cast<size_t>(std::rand()) % (sizeof list / sizeof list[0])]; };
    std::vector<std::string> records;
    for (int i = 0; i < 300; i++) {
        std::string name = "r" + std::to_string(i);
        int nsig = std::rand() % 4;
        // Name and signal count are always well formed, so that parsing gets as far as the odd
        // fields. A base time follows in about one header of three.
        std::string header = name + " " + std::to_string(nsig) + " " + pick(numbers) + " " +
                             std::to_string(std::rand() % 50) + (std::rand() % 3 ? "" : " 10:00") + "\n";
        for (int s = 0; s < nsig; s++) {
            // Each signal picks one of two files, so neighbours may share a file with formats that
            // do not agree, and a file may return after another one, as in a, b, a.
            header += (std::rand() % 2 ? "a" : "b") + name + ".dat " + pick(formats);
            // Up to 8 fields: six numeric ones can follow the format (gain to block size), so a
            // seventh and eighth fall into the description.
            int fields = std::rand() % 9;
            for (int f = 0; f < fields; f++) header += std::string(" ") + pick(numbers);
            header += std::rand() % 2 ? "\n" : " desc\r\n";
        }
        d.write(name + ".hea", header);
        std::string data;
        // From 0 to 199 bytes: a file may be empty or end in the middle of a sample.
        int length = std::rand() % 200;
        for (int b = 0; b < length; b++) data += static_cast<char>(std::rand() & 0xFF);
        d.write("a" + name + ".dat", data);
        // The second file is the first third of the first, so signals in different groups run out
        // at different times: 100 bytes against 33.
        d.write("b" + name + ".dat", data.substr(0, data.size() / 3));
        records.push_back(name);
    }
    // All 300 records are read in turn without a wfdbquit between them, so each open also has to
    // cope with what the one before it left behind.
    fixture::in_child(d.path(), [&] {
        std::vector<WFDB_Sample> v(1024);
        for (const std::string &r : records) {
            std::string record = r;
            // The first call only asks for the number of signals; the second opens that many.
            int n = isigopen(record.data(), nullptr, 0);
            if (n > 0) isigopen(record.data(), nullptr, n);
            int size = wfdb_getframe_size();
            // The buffer holds 1024 samples and getframe stores a whole frame in it, so records
            // with larger frames are not read.
            if (size > 1000) continue;
            for (int k = 0; k < 40; k++) {
                // The first 21 rounds run even when reads fail, so that seeks and further reads
                // are also tried after an end or an error.
                if (getvec(v.data()) <= 0 && k > 20) break;
                // Targets go up to 59 while the headers declare at most 49 samples, so some seeks
                // go past the end.
                if (k % 7 == 3) isigsettime(std::rand() % 60);
                if (k % 11 == 5) getframe(v.data());
                // Reached at k = 1, 14 and 27, which switches to high resolution, back to low, and
                // to high again in the middle of reading.
                if (k % 13 == 1) setgvmode(k & 1);
                // Groups 0 to 2 are tried whatever the record has, so some of these calls name a
                // group that does not exist.
                if (k % 17 == 2) isgsettime(static_cast<WFDB_Group>(std::rand() % 3), std::rand() % 30);
            }
            // Reads the header again while the record's signals may still be open.
            sampfreq(record.data());
        }
        wfdbquit();
        // No return value is compared: reaching this point without a crash is the result.
        return std::string();
    });
}

}  // namespace

// The format decoders, on the byte images the reference library writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/decoder.h"
#include "formats/format_table.h"

namespace {

std::string bytes_of_hex(const std::string &hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            i++;
            continue;
        }
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

std::vector<WFDB_Sample> decode(const wfdb::Decoder &d, const std::string &bytes) {
    size_t units = bytes.size() / static_cast<size_t>(d.unit_bytes);
    std::vector<WFDB_Sample> out(units * static_cast<size_t>(d.unit_samples) + 4);
    d.decode(reinterpret_cast<const unsigned char *>(bytes.data()), units, out.data());
    out.resize(units * static_cast<size_t>(d.unit_samples));
    return out;
}

// The values 0, 1, -1, 127, -128, 300, -300, -32768, 32767, 100000,
// -100000, 5 as each format stores them (values that do not fit wrap).
TEST(Formats, ByteImages) {
    struct Image {
        int fmt;
        const char *hex;
        std::vector<WFDB_Sample> values;
    };
    const Image images[] = {
        {16, "0000 0100 ffff 7f00 80ff 2c01 d4fe 0080 ff7f a086 6079 0500",
         {0, 1, -1, 127, -128, 300, -300, -32768, 32767, -31072, 31072, 5}},
        {61, "0000 0001 ffff 007f ff80 012c fed4 8000 7fff 86a0 7960 0005",
         {0, 1, -1, 127, -128, 300, -300, -32768, 32767, -31072, 31072, 5}},
        {160, "0080 0180 ff7f 7f80 807f 2c81 d47e 0000 ffff a006 60f9 0580",
         {0, 1, -1, 127, -128, 300, -300, -32768, 32767, -31072, 31072, 5}},
        {80, "80 81 7f ff 00 ac 54 00 7f 20 e0 85", {0, 1, -1, 127, -128, 44, -44, -128, -1, -96, 96, 5}},
        {24, "000000 010000 ffffff 7f0000 80ffff 2c0100 d4feff 000080 ff7f00 a08601 6079fe 050000",
         {0, 1, -1, 127, -128, 300, -300, -8388608, 32767, 100000, -100000, 5}},
        {32, "00000000 01000000 ffffffff a0860100 6079feff", {0, 1, -1, 100000, -100000}},
        {212, "00f09c 01f0fe", {0, -100, 1, -2}},
        {310, "02f8fc7f 02180400", {1, -2, 511, 1, 2, 3}},
        {311, "01083000 01f8ff1f", {1, 2, 3, 1, -2, 511}},
    };
    for (const Image &image : images) {
        SCOPED_TRACE(image.fmt);
        const wfdb::Decoder *d = wfdb::decoder_for(image.fmt);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(decode(*d, bytes_of_hex(image.hex)), image.values);
    }
    // Format 8 stores differences: the same input reads back with the
    // writer's clamping of steps to -128..127.
    const wfdb::Decoder *d8 = wfdb::decoder_for(8);
    std::vector<WFDB_Sample> frame = decode(*d8, bytes_of_hex("00 01 fe 7f 80 7f 80 80 7f 7f 80 0a"));
    std::vector<int> signal_of(frame.size(), 0);
    std::vector<WFDB_Sample> previous = {0};
    d8->integrate(frame.data(), static_cast<int>(frame.size()), signal_of.data(), previous.data());
    EXPECT_EQ(frame, (std::vector<WFDB_Sample>{0, 1, -1, 126, -2, 125, -3, -131, -4, 123, -5, 5}));
}

// Every legal format has a decoder; the codes read as invalid are the ones
// writers store for WFDB_INVALID_SAMPLE.
TEST(Formats, TableAndInvalidCodes) {
    for (int fmt : {0, 8, 16, 24, 32, 61, 80, 160, 212, 310, 311}) {
        SCOPED_TRACE(fmt);
        const wfdb::Decoder *d = wfdb::decoder_for(fmt);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->fmt, fmt);
        WFDB_Sample code = wfdb::invalid_code(fmt);
        if (d->has_invalid) {
            EXPECT_EQ(d->invalid, code);
        } else if (fmt != 8 && fmt != 0) {
            // Where no code is mapped, the stored code already reads as invalid.
            EXPECT_EQ(code, WFDB_INVALID_SAMPLE);
        }
    }
    for (int fmt : {1, 7, 9, 17, 62, 213, 312, -16}) EXPECT_EQ(wfdb::decoder_for(fmt), nullptr);
}

// One row per format of WFDB_FMT_LIST, in its order; the FLAC formats are
// legal exactly in a build with libFLAC.
TEST(Formats, OneRowPerListedFormat) {
    const int listed[] = WFDB_FMT_LIST;
    ASSERT_EQ(std::size(listed), static_cast<size_t>(WFDB_NFMTS));
    ASSERT_EQ(std::size(listed), std::size(wfdb::kFormats));
    for (size_t i = 0; i < std::size(listed); i++) {
        SCOPED_TRACE(listed[i]);
        EXPECT_EQ(wfdb::kFormats[i].fmt, listed[i]);
#ifdef TAVO_WITH_FLAC
        EXPECT_TRUE(wfdb::is_legal_format(listed[i]));
#else
        EXPECT_EQ(wfdb::is_legal_format(listed[i]), !wfdb::is_flac_format(listed[i]));
#endif
    }
}

// The numbers of an M file's line "NAME = [a b c ...];".
std::vector<int> m_vector(const std::string &text, const std::string &name) {
    size_t at = text.find("\n" + name + " = [");
    if (at == std::string::npos) return {};
    size_t open = text.find('[', at), close = text.find(']', open);
    std::vector<int> values;
    std::string list = text.substr(open + 1, close - open - 1);
    for (size_t p = 0; p < list.size();) {
        size_t used = 0;
        values.push_back(std::stoi(list.substr(p), &used));
        p += used;
        while (p < list.size() && list[p] == ' ') p++;
    }
    return values;
}

// tavo_wrsamp keeps its own list of the formats it writes and their sample
// widths (it runs without the library's internals): each is a legal format
// with that width in the table.
TEST(Formats, ToolboxWriterListMatchesTable) {
    std::ifstream in(std::string(TAVO_SOURCE_DIR) + "/toolbox/tavo_wrsamp.m");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> formats = m_vector(text, "formats"), widths = m_vector(text, "widths");
    ASSERT_FALSE(formats.empty());
    ASSERT_EQ(formats.size(), widths.size());
    for (size_t i = 0; i < formats.size(); i++) {
        SCOPED_TRACE(formats[i]);
        const wfdb::FormatRow *row = wfdb::format_row(formats[i]);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(wfdb::is_legal_format(formats[i]));
        EXPECT_EQ(row->sample_bits, widths[i]);
    }
}

// The vectorised 212 decoder gives what the plain one gives, at every
// length (the vector loop leaves the last units to the plain one).
TEST(Formats, Fast212MatchesPlain) {
    std::string bytes;
    std::srand(212);
    for (int i = 0; i < 3 * 1000; i++) bytes += static_cast<char>(std::rand() & 0xFF);
    const wfdb::Decoder *fast = wfdb::fastest_decoder_212();
    for (size_t units : {0u, 1u, 3u, 5u, 6u, 7u, 64u, 999u, 1000u}) {
        std::string part = bytes.substr(0, units * 3);
        EXPECT_EQ(decode(*fast, part), decode(wfdb::kDecode212, part)) << units << " units";
    }
}

// An incomplete last unit gives the samples whose bytes are all there: 212
// needs two bytes for the first sample, 310 a whole word, 311 two bytes for
// the first and three for the second.
TEST(Formats, IncompleteLastUnits) {
    struct Tail {
        int fmt;
        const char *hex;
        int delivered;
        int known;
        std::vector<WFDB_Sample> values;
    };
    const Tail tails[] = {
        {212, "01", 0, 0, {}},
        {212, "01f0", 1, 1, {1}},
        {310, "02", 0, 0, {}},
        {310, "02f8", 1, 1, {1}},
        {310, "02f8fc", 1, 1, {1}},
        {311, "01", 0, 0, {}},
        {311, "0108", 1, 1, {1}},
        // The second sample's ten bits are in the first three bytes.
        {311, "010830", 2, 2, {1, 2}},
        {16, "01", 0, 0, {}},
        {24, "0100", 0, 0, {}},
        {32, "010000", 0, 0, {}},
    };
    for (const Tail &t : tails) {
        SCOPED_TRACE(std::to_string(t.fmt) + " " + t.hex);
        const wfdb::Decoder *d = wfdb::decoder_for(t.fmt);
        std::string bytes = bytes_of_hex(t.hex);
        std::vector<WFDB_Sample> out(4, 99);
        int known = -1;
        int delivered = d->decode_tail(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                                       out.data(), &known);
        EXPECT_EQ(delivered, t.delivered);
        EXPECT_EQ(known, t.known);
        out.resize(static_cast<size_t>(known));
        EXPECT_EQ(out, t.values);
    }
}

}  // namespace

// Annotation files built byte by byte in the MIT and AHA formats, for the
// tests that need files no writer would make (times out of order, cut
// data, label blocks).
#pragma once

#include <string>

namespace fixture {

// MIT annotation bytes, word by word.
struct Mit {
    std::string bytes;
    Mit &word(unsigned w) {
        bytes += static_cast<char>(w & 0xFF);
        bytes += static_cast<char>((w >> 8) & 0xFF);
        return *this;
    }
    Mit &ann(unsigned type, unsigned interval) { return word((type << 10) | interval); }
    Mit &skip(long interval) {
        unsigned v = static_cast<unsigned>(interval);
        return word(59u << 10).word(v >> 16).word(v & 0xFFFF);
    }
    Mit &aux(const std::string &text) {
        word((63u << 10) | static_cast<unsigned>(text.size()));
        bytes += text;
        if (text.size() & 1) bytes += '\0';
        return *this;
    }
    Mit &end() { return word(0); }
};

// AHA annotation records: AHA code, time, serial number, the MIT subtyp and
// code as written, 6 aux bytes; then the 0xFF fill.
struct Aha {
    std::string bytes;
    Aha &ann(char code, unsigned time, int mit_code, const std::string &aux = "") {
        unsigned char r[16] = {0, static_cast<unsigned char>(code)};
        unsigned words[2] = {time >> 16, time & 0xFFFF};
        for (int w = 0; w < 2; w++) {
            r[2 + 2 * w] = static_cast<unsigned char>(words[w] & 0xFF);
            r[3 + 2 * w] = static_cast<unsigned char>(words[w] >> 8);
        }
        r[6] = static_cast<unsigned char>(bytes.size() / 16 + 1);
        r[9] = static_cast<unsigned char>(mit_code);
        for (size_t i = 0; i < aux.size() && i < 6; i++) r[10 + i] = static_cast<unsigned char>(aux[i]);
        bytes.append(reinterpret_cast<const char *>(r), sizeof r);
        return *this;
    }
    Aha &end() {
        bytes.append(1024 - bytes.size() % 1024, '\xFF');
        return *this;
    }
};

}  // namespace fixture

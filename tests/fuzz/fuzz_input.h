// The bytes of one fuzz input, read from both ends: files the harness
// writes come from the front, the choices it makes (how many reads, which
// positions, which mode) from the back. A plain file given as input (a
// seed record file) thus keeps its leading bytes intact as file contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavo_fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : data_(data), front_(0), back_(size) {}

    bool empty() const { return front_ >= back_; }
    size_t remaining() const { return back_ - front_; }

    // One choice byte from the back; 0 once the input is used up.
    unsigned byte() { return empty() ? 0u : data_[--back_]; }
    bool flag() { return byte() & 1u; }

    // An integer of `bytes` bytes from the back, as unsigned.
    uint64_t bits(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; i++) v = (v << 8) | byte();
        return v;
    }

    // A value in [lo, hi] (lo <= hi), from as few bytes as the range needs.
    long long range(long long lo, long long hi) {
        uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
        uint64_t v = 0;
        for (uint64_t s = span; s != 0; s >>= 8) v = (v << 8) | byte();
        if (span != UINT64_MAX) v %= span + 1;
        return static_cast<long long>(static_cast<uint64_t>(lo) + v);
    }

    // A time or count that is mostly small, sometimes anywhere in the
    // range of a long (both ends included), sometimes negative.
    long wide_number() {
        switch (byte() % 8) {
        case 0: return static_cast<long>(bits(8));
        case 1: return -static_cast<long>(range(0, 100000));
        case 2: return static_cast<long>(range(0, 1L << 31));
        default: return static_cast<long>(range(0, 4000));
        }
    }

    // Up to `max` bytes from the front.
    std::string bytes(size_t max) {
        size_t n = remaining() < max ? remaining() : max;
        std::string s(reinterpret_cast<const char *>(data_ + front_), n);
        front_ += n;
        return s;
    }

    // A string from the front that ends at the first `stop` byte (which is
    // consumed) or after `max` bytes.
    std::string text(size_t max, char stop = '\n') {
        std::string s;
        while (!empty() && s.size() < max) {
            char c = static_cast<char>(data_[front_++]);
            if (c == stop) break;
            s += c;
        }
        return s;
    }

    // Everything not yet used, front to back.
    std::string rest() { return bytes(remaining()); }

private:
    const uint8_t *data_;
    size_t front_, back_;
};

}  // namespace tavo_fuzz

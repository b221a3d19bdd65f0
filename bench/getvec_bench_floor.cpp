// For scale in getvec_bench: the least a reading call in a shared library
// can do, one exported call that copies a stored frame of two values and
// moves a position, with nothing to decode or check.
#include <cstddef>
#include <vector>

namespace {

struct Cursor {
    const int *at = nullptr, *end = nullptr;
    long frames = 0;
};

Cursor *const cursor = new Cursor;
std::vector<int> *const frames = new std::vector<int>;

}  // namespace

extern "C" void bench_floor_fill(long count) {
    frames->assign(static_cast<std::size_t>(count) * 2, 1);
    cursor->at = frames->data();
    cursor->end = frames->data() + frames->size();
    cursor->frames = 0;
}

extern "C" int bench_floor_copy_frame(int *v) {
    Cursor &c = *cursor;
    if (c.at + 2 > c.end || v == nullptr) return 0;
    v[0] = c.at[0];
    v[1] = c.at[1];
    c.at += 2;
    c.frames++;
    return 2;
}

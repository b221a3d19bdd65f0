// getvec and getframe passes over MIT-BIH record 100 (650,000 frames of two
// format-212 signals), in ns per frame. Run from anywhere; the record is
// read in place from the shared corpus (TAVO_SHARED_DIR or ../shared).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <wfdb/wfdb.h>

namespace {

using Clock = std::chrono::steady_clock;

// One full pass from the start of the record; returns ns per frame and the
// number of frames read.
template <typename Read>
double pass(Read read, std::vector<WFDB_Sample> &v, long &frames, long &sum) {
    isigsettime(0);
    long n = 0, total = 0;
    WFDB_Sample *buffer = v.data();
    auto start = Clock::now();
    while (read(buffer) > 0) {
        n++;
        total += buffer[0];
    }
    auto ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    frames = n;
    sum = total;
    return n ? ns / static_cast<double>(n) : 0;
}

// For scale: the cost of the least a reading call can do, one call that
// copies a frame of two values from memory and moves a position, with
// nothing to decode.
struct Cursor {
    const WFDB_Sample *at, *end;
    long frames;
};
Cursor cursor;

__attribute__((noinline)) int copy_frame(WFDB_Sample *v) {
    const WFDB_Sample *p = cursor.at;
    if (p + 2 > cursor.end) return 0;
    v[0] = p[0];
    v[1] = p[1];
    cursor.at = p + 2;
    cursor.frames++;
    return 2;
}

double floor_pass(long frames) {
    static std::vector<WFDB_Sample> data;
    data.assign(static_cast<size_t>(frames) * 2, 1);
    cursor = Cursor{data.data(), data.data() + data.size(), 0};
    WFDB_Sample v[2];
    long n = 0;
    auto start = Clock::now();
    while (copy_frame(v) > 0) n++;
    auto ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return n ? ns / static_cast<double>(n) : 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::string shared = std::getenv("TAVO_SHARED_DIR") ? std::getenv("TAVO_SHARED_DIR") : TAVO_SHARED_DIR;
    std::string records = shared + "/corpus/records";
    if (chdir(records.c_str()) != 0) {
        std::fprintf(stderr, "getvec_bench: no corpus records in %s\n", records.c_str());
        return 1;
    }
    setenv("WFDB", ".", 1);
    int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    char record[] = "100";
    int nsig = isigopen(record, nullptr, 0);
    std::vector<WFDB_Siginfo> info(static_cast<size_t>(nsig > 0 ? nsig : 1));
    if (nsig <= 0 || isigopen(record, info.data(), nsig) != nsig) {
        std::fprintf(stderr, "getvec_bench: cannot open record 100\n");
        return 1;
    }
    for (int i = 0; i < nsig; i++) {
        std::free(info[i].fname);
        std::free(info[i].desc);
        std::free(info[i].units);
    }
    std::vector<WFDB_Sample> v(static_cast<size_t>(wfdb_getframe_size()) + 1);
    double best_vec = 1e9, best_frame = 1e9, best_floor = 1e9;
    long frames = 0, sum = 0;
    for (int r = 0; r < rounds; r++) {
        double t = pass([](WFDB_Sample *p) { return getvec(p); }, v, frames, sum);
        if (t < best_vec) best_vec = t;
        t = pass([](WFDB_Sample *p) { return getframe(p); }, v, frames, sum);
        if (t < best_frame) best_frame = t;
        t = floor_pass(frames);
        if (t < best_floor) best_floor = t;
    }
    std::printf("record 100: %ld frames, %d signals, format 212 (checksum of signal 0 samples %ld)\n",
                frames, nsig, sum);
    std::printf("getvec   pass: %.2f ns/frame (best of %d)\n", best_vec, rounds);
    std::printf("getframe pass: %.2f ns/frame (best of %d)\n", best_frame, rounds);
    std::printf("for scale, a call that only copies a stored frame: %.2f ns/frame\n", best_floor);
    wfdbquit();
    return 0;
}

// getvec, getframe and wfdb_getvecs passes over MIT-BIH record 100 (650,000 frames of two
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

// The same pass through wfdb_getvecs, in runs of 16,384 frames.
double bulk_pass(long &frames) {
    isigsettime(0);
    std::vector<WFDB_Sample> run(16384 * static_cast<size_t>(wfdb_getvec_size()) + 1);
    long n = 0;
    int status = 0;
    auto start = Clock::now();
    for (;;) {
        long done = wfdb_getvecs(run.data(), 16384, &status);
        n += status < 0 ? done - 1 : done;
        if (status < 0) break;
    }
    auto ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    frames = n;
    return n ? ns / static_cast<double>(n) : 0;
}

// For scale: the same pass over a shared library's call that only copies a
// stored frame (getvec_bench_floor).
extern "C" void bench_floor_fill(long count);
extern "C" int bench_floor_copy_frame(int *v);

double floor_pass(long frames) {
    bench_floor_fill(frames);
    WFDB_Sample v[2];
    long n = 0;
    auto start = Clock::now();
    while (bench_floor_copy_frame(v) > 0) n++;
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
    double best_vec = 1e9, best_frame = 1e9, best_floor = 1e9, best_bulk = 1e9;
    long frames = 0, sum = 0;
    for (int r = 0; r < rounds; r++) {
        double t = pass([](WFDB_Sample *p) { return getvec(p); }, v, frames, sum);
        if (t < best_vec) best_vec = t;
        t = pass([](WFDB_Sample *p) { return getframe(p); }, v, frames, sum);
        if (t < best_frame) best_frame = t;
        long bulk_frames = 0;
        t = bulk_pass(bulk_frames);
        if (t < best_bulk) best_bulk = t;
        if (bulk_frames != frames) std::fprintf(stderr, "getvec_bench: wfdb_getvecs read %ld frames\n", bulk_frames);
        t = floor_pass(frames);
        if (t < best_floor) best_floor = t;
    }
    std::printf("record 100: %ld frames, %d signals, format 212 (checksum of signal 0 samples %ld)\n",
                frames, nsig, sum);
    std::printf("getvec   pass: %.2f ns/frame (best of %d)\n", best_vec, rounds);
    std::printf("getframe pass: %.2f ns/frame (best of %d)\n", best_frame, rounds);
    std::printf("wfdb_getvecs in runs of 16384: %.2f ns/frame (best of %d)\n", best_bulk, rounds);
    std::printf("for scale, a shared-library call that only copies a stored frame: %.2f ns/frame\n",
                best_floor);
    wfdbquit();
    return 0;
}

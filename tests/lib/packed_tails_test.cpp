// Files of the packed formats (212, 310, 311) cut at every byte of their
// last two units: every sample whose bytes are all in the file is read,
// then the normal end (-1) where the header's length is what the file
// holds, or -3 where the header claims a sample more.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "replay.h"

namespace {

struct Packing {
    int fmt;
    int unit_bytes;
    int samples;        // written: a whole number of units
    int range;          // values lie in -range .. range - 1
};

// The samples of a file cut to `bytes`: the whole units', then those of the
// cut unit whose bits are all there (212: the first from two bytes; 310:
// the first from its word; 311: the first from two bytes, the second from
// three).
long whole_samples(int fmt, long bytes) {
    long unit_bytes = fmt == 212 ? 3 : 4, per_unit = fmt == 212 ? 2 : 3;
    long rest = bytes % unit_bytes, n = bytes / unit_bytes * per_unit;
    if (rest >= 2) n++;
    if (fmt == 311 && rest >= 3) n++;
    return n;
}

std::string check_cut(const Packing &p, const std::vector<WFDB_Sample> &values, long bytes, long nsamp) {
    std::string where = "cut at " + std::to_string(bytes) + " bytes, header length " + std::to_string(nsamp);
    long whole = whole_samples(p.fmt, bytes);
    unsigned sum = 0;
    for (long i = 0; i < whole; i++) sum += static_cast<unsigned>(values[static_cast<size_t>(i)]);
    std::FILE *h = std::fopen("cut.hea", "w");
    std::fprintf(h, "cut 1 250 %ld\ncut.dat %d 200 10 0 %d %d 0 s\n", nsamp, p.fmt, values[0],
                 static_cast<int>(static_cast<short>(sum & 0xFFFF)));
    std::fclose(h);
    if (truncate("cut.dat", bytes) != 0) return where + ": truncate failed\n";
    int want_end = nsamp > whole ? -3 : -1;

    std::string r;
    // Single reads, then one bulk read of the whole record.
    WFDB_Siginfo si;
    if (isigopen(const_cast<char *>("cut"), &si, 1) != 1) return where + ": isigopen failed\n";
    long n = 0;
    WFDB_Sample v;
    int ret;
    while ((ret = getvec(&v)) == 1) {
        if (n < whole && v != values[static_cast<size_t>(n)]) r += where + ": sample " + std::to_string(n) + " differs\n";
        n++;
    }
    if (n != whole) r += where + ": " + std::to_string(n) + " samples read, " + std::to_string(whole) + " expected\n";
    if (ret != want_end) r += where + ": read ended with " + std::to_string(ret) + "\n";

    isigopen(const_cast<char *>("cut"), &si, 1);
    std::vector<WFDB_Sample> all(values.size() + 4);
    int status = 0;
    // (The count includes the call that ended the read.)
    long got = wfdb_getvecs(all.data(), static_cast<long>(all.size()), &status) - 1;
    if (got != whole || status != want_end)
        r += where + ": bulk read gave " + std::to_string(got) + " samples and " + std::to_string(status) + "\n";
    return r;
}

TEST(PackedTails, FilesCutInTheirLastTwoUnits) {
    const Packing packings[] = {{212, 3, 8, 2048}, {310, 4, 9, 512}, {311, 4, 9, 512}};
    for (const Packing &p : packings) {
        SCOPED_TRACE(p.fmt);
        std::string dir = replay::scratch_dir("packed_tails/" + std::to_string(p.fmt));
        std::string report = replay::run_in_child(dir, [p] {
            wfdbquiet();
            std::vector<WFDB_Sample> values;
            for (int i = 0; i < p.samples; i++) values.push_back((i * 397 + 101) % (2 * p.range) - p.range);
            WFDB_Siginfo s = fixture::output_signal("cut.dat", p.fmt);
            if (osigfopen(&s, 1) != 1) return std::string("osigfopen failed\n");
            for (WFDB_Sample v : values) putvec(&v);
            osigfopen(nullptr, 0);
            std::string full = replay::read_file("cut.dat");
            long units = p.samples / (p.fmt == 212 ? 2 : 3);
            if (static_cast<long>(full.size()) != units * p.unit_bytes) return std::string("unexpected file size\n");

            std::string r;
            for (long bytes = static_cast<long>(full.size()) - 2 * p.unit_bytes;
                 bytes <= static_cast<long>(full.size()); bytes++) {
                long whole = whole_samples(p.fmt, bytes);
                for (long nsamp : {whole, whole + 1}) {
                    std::FILE *f = std::fopen("cut.dat", "wb");
                    std::fwrite(full.data(), 1, full.size(), f);
                    std::fclose(f);
                    r += check_cut(p, values, bytes, nsamp);
                }
            }
            return r;
        });
        EXPECT_EQ(report, "");
    }
}

// A file whose sample count is not a whole number of units ends in a unit
// completed with padding (format 310 needs the whole unit for two last
// samples). Read back, the record has the samples written, singly and in
// bulk, in one signal or two: the padding is no sample.
TEST(PackedTails, PaddingOfTheLastUnitIsNoSample) {
    for (int fmt : {212, 310, 311}) {
        for (int nsig : {1, 2}) {
            SCOPED_TRACE(std::to_string(fmt) + ", signals: " + std::to_string(nsig));
            std::string dir = replay::scratch_dir("packed_padding/" + std::to_string(fmt) + "x" + std::to_string(nsig));
            std::string report = replay::run_in_child(dir, [fmt, nsig] {
                wfdbquiet();
                std::string r;
                for (long frames = 4; frames <= 9; frames++) {
                    std::string where = std::to_string(frames) + " frames: ";
                    std::vector<WFDB_Siginfo> s(static_cast<size_t>(nsig), fixture::output_signal("pad.dat", fmt));
                    if (osigfopen(s.data(), static_cast<unsigned>(nsig)) != nsig) return std::string("osigfopen failed\n");
                    std::vector<WFDB_Sample> written;
                    for (long t = 0; t < frames; t++) {
                        WFDB_Sample v[2] = {static_cast<WFDB_Sample>(t + 1), static_cast<WFDB_Sample>(-t - 1)};
                        putvec(v);
                        written.insert(written.end(), v, v + nsig);
                    }
                    newheader(const_cast<char *>("pad"));
                    osigfopen(nullptr, 0);

                    std::vector<WFDB_Siginfo> si(static_cast<size_t>(nsig));
                    if (isigopen(const_cast<char *>("pad"), si.data(), nsig) != nsig) return where + "isigopen failed\n";
                    std::vector<WFDB_Sample> single;
                    WFDB_Sample v[2];
                    int ret;
                    while ((ret = getvec(v)) > 0) single.insert(single.end(), v, v + nsig);
                    if (single != written || ret != -1)
                        r += where + std::to_string(single.size()) + " values read singly, ending " + std::to_string(ret) + "\n";

                    isigopen(const_cast<char *>("pad"), si.data(), nsig);
                    std::vector<WFDB_Sample> bulk(static_cast<size_t>((frames + 4) * nsig));
                    int status = 0;
                    long got = wfdb_getvecs(bulk.data(), frames + 4, &status) - 1;
                    bulk.resize(static_cast<size_t>(got * nsig));
                    if (bulk != written || status != -1)
                        r += where + std::to_string(got) + " frames read in bulk, ending " + std::to_string(status) + "\n";
                }
                return r;
            });
            EXPECT_EQ(report, "");
        }
    }
}

}  // namespace

// Write errors reach the caller: signal files of every writer family,
// headers, info strings and annotation files, on a full device (/dev/full)
// and past a file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so that
// the write fails instead of killing the process). A header is never
// written for samples that did not reach their file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "fixture.h"
#include "replay.h"

namespace {

enum class Limit { full_device, file_size };

const char *limit_name(Limit limit) { return limit == Limit::full_device ? "/dev/full" : "RLIMIT_FSIZE"; }

// The system's reason for each kind of failure.
const char *reason(Limit limit) { return limit == Limit::full_device ? "No space left on device" : "File too large"; }

// Makes `name` (in the child's working directory) a file that fails
// once `bytes` are in it: a link to /dev/full (which takes none), or a
// plain file under a file-size limit for the whole child.
void make_failing(Limit limit, const std::string &name, long bytes) {
    std::remove(name.c_str());
    if (limit == Limit::full_device) {
        if (symlink("/dev/full", name.c_str()) != 0) std::perror("symlink");
        return;
    }
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit r;
    r.rlim_cur = r.rlim_max = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &r);
}

bool exists(const char *name) { return access(name, F_OK) == 0; }

std::string expect_message(const std::string &what, const std::string &want) {
    std::string got = wfdberror();
    return got == want ? "" : what + ": expected message '" + want + "', got '" + got + "'\n";
}

std::vector<int> writer_formats() {
    std::vector<int> formats = {16, 8, 80, 212, 310, 311, 24};
#ifdef TAVO_WITH_FLAC
    formats.push_back(516);
#endif
    return formats;
}

// Samples that stay in the library's buffers (10,000 frames: less than
// one buffer; in FLAC, blocks the header's flush compresses) are refused at the header, which is
// then not written; the failure stays with the file, so putvec and the
// closing osigfopen report it too. A FLAC stream on /dev/full fails at its
// first bytes, when it is opened.
TEST(WriteErrors, BufferedSamplesAreNeverClaimedByAHeader) {
    for (Limit limit : {Limit::full_device, Limit::file_size}) {
        for (int fmt : writer_formats()) {
            SCOPED_TRACE(std::string(limit_name(limit)) + ", format " + std::to_string(fmt));
            std::string dir = replay::scratch_dir("write_errors/buffered_" + std::to_string(fmt));
            std::string report = replay::run_in_child(dir, [limit, fmt] {
                std::string r;
                std::remove("rec.hea");
                make_failing(limit, "f.dat", 600);
                wfdbquiet();
                WFDB_Siginfo s = fixture::output_signal("f.dat", fmt);
                int opened = osigfopen(&s, 1);
                std::string file_reason = std::string(" (") + reason(limit) + ")\n";
                if (fmt == 516 && limit == Limit::full_device) {
                    if (opened != -3) r += "osigfopen gave " + std::to_string(opened) + ", not -3\n";
                    return r + expect_message("osigfopen", "osigfopen: write error in signal file f.dat" + file_reason);
                }
                if (opened != 1) return r + "osigfopen gave " + std::to_string(opened) + "\n";
                unsigned noise = 1;
                for (int i = 0; i < 10000; i++) {
                    noise = noise * 1103515245u + 12345u;
                    WFDB_Sample v = static_cast<WFDB_Sample>((noise >> 16) % 300) - 150;
                    if (putvec(&v) < 0) return r + "putvec failed at frame " + std::to_string(i) + "\n";
                }
                if (newheader(const_cast<char *>("rec")) != -1) r += "newheader did not fail\n";
                r += expect_message("newheader", "newheader: header for record rec not written\n");
                if (exists("rec.hea")) r += "a header was written\n";
                WFDB_Sample v = 1;
                if (putvec(&v) != -1) r += "putvec after the failure did not fail\n";
                r += expect_message("putvec", "putvec: write error in signal file f.dat" + file_reason);
                if (osigfopen(nullptr, 0) != -1) r += "closing osigfopen did not fail\n";
                r += expect_message("osigfopen", "osigfopen: write error in signal file f.dat" + file_reason);
                // The failure went with the file.
                if (osigfopen(nullptr, 0) != 0) r += "a second closing osigfopen failed\n";
                return r;
            });
            EXPECT_EQ(report, "");
        }
    }
}

// Samples beyond a buffer fail in putvec (-1); closing at wfdbquit names
// the file, and so does osigopen when it closes the earlier outputs (-1,
// before the new ones are opened).
TEST(WriteErrors, PutvecAndClosingReportTheFile) {
    for (Limit limit : {Limit::full_device, Limit::file_size}) {
        for (int fmt : writer_formats()) {
            if (fmt == 516 && limit == Limit::full_device) continue;  // fails at open (above)
            SCOPED_TRACE(std::string(limit_name(limit)) + ", format " + std::to_string(fmt));
            std::string dir = replay::scratch_dir("write_errors/putvec_" + std::to_string(fmt));
            std::string report = replay::run_in_child(dir, [limit, fmt] {
                std::string r;
                std::FILE *t = std::fopen("t.hea", "w");
                std::fputs("t 1 250 0\nt.dat 16 200 12 0 0 0 0 d\n", t);
                std::fclose(t);
                make_failing(limit, "f.dat", 5000);
                wfdbquiet();
                std::string file_reason = std::string(" (") + reason(limit) + ")\n";
                for (const char *closer : {"wfdbquit", "osigopen"}) {
                    WFDB_Siginfo s = fixture::output_signal("f.dat", fmt);
                    if (osigfopen(&s, 1) != 1) return r + "osigfopen failed\n";
                    long frames = 0;
                    int ret = 1;
                    unsigned noise = 1;
                    // (Format 8 returns 0 for a step it clamps.)
                    for (; frames < 2000000 && ret >= 0; frames++) {
                        noise = noise * 1103515245u + 12345u;
                        WFDB_Sample v = static_cast<WFDB_Sample>((noise >> 16) % 1000) - 500;
                        ret = putvec(&v);
                    }
                    if (ret != -1) return r + "putvec never failed\n";
                    r += expect_message("putvec", "putvec: write error in signal file f.dat" + file_reason);
                    if (std::string(closer) == "wfdbquit") {
                        wfdbquit();
                    } else {
                        WFDB_Siginfo out;
                        if (osigopen(const_cast<char *>("t"), &out, 1) != -1) r += "osigopen did not fail\n";
                        if (exists("t.dat")) r += "osigopen opened its outputs all the same\n";
                    }
                    r += expect_message(closer, std::string(closer) + ": write error in signal file f.dat" + file_reason);
                }
                return r;
            });
            EXPECT_EQ(report, "");
        }
    }
}

// Headers and info strings that cannot be written: -1 and the file's name.
TEST(WriteErrors, HeadersAndInfoStrings) {
    std::string dir = replay::scratch_dir("write_errors/headers");
    std::string report = replay::run_in_child(dir, [] {
        std::string r;
        wfdbquiet();
        make_failing(Limit::full_device, "full.hea", 0);
        WFDB_Siginfo null_signal = fixture::output_signal("~", 0);
        if (osigfopen(&null_signal, 1) != 1) return r + "osigfopen failed\n";
        WFDB_Sample v = 3;
        putvec(&v);
        if (newheader(const_cast<char *>("full")) != -1) r += "newheader on /dev/full did not fail\n";
        r += expect_message("newheader", "newheader: write error in header file full.hea (No space left on device)\n");
        if (putinfo(const_cast<char *>("x")) != -1) r += "putinfo after a failed header did not fail\n";

        // A header past the size limit, then an info string past it.
        make_failing(Limit::file_size, "big.hea", 150);
        std::vector<WFDB_Siginfo> nulls(8, null_signal);
        if (setheader(const_cast<char *>("big"), nulls.data(), 8) != -1) r += "setheader past the limit did not fail\n";
        r += expect_message("setheader", "newheader: write error in header file big.hea (File too large)\n");
        if (setheader(const_cast<char *>("small"), nulls.data(), 1) != 0) r += "a small header failed\n";
        if (putinfo(const_cast<char *>(std::string(200, 'i').c_str())) != -1) r += "putinfo past the limit did not fail\n";
        r += expect_message("putinfo", "putinfo: write error in small.hea (File too large)\n");
        return r;
    });
    EXPECT_EQ(report, "");
}

// Annotation files, MIT and AHA: annotations that stay in the stream's
// buffer fail when the file is closed (oannclose, wfdbquit, annopen); more
// fail in putann (-1).
TEST(WriteErrors, AnnotationFiles) {
    struct Case {
        Limit limit;
        int stat;
        const char *closer;
    };
    const Case cases[] = {
        {Limit::full_device, WFDB_WRITE, "oannclose"}, {Limit::full_device, WFDB_AHA_WRITE, "wfdbquit"},
        {Limit::file_size, WFDB_WRITE, "wfdbquit"},    {Limit::file_size, WFDB_AHA_WRITE, "annopen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(limit_name(c.limit)) + (c.stat == WFDB_WRITE ? ", MIT, " : ", AHA, ") + c.closer);
        std::string dir = replay::scratch_dir("write_errors/annotations");
        std::string report = replay::run_in_child(dir, [c] {
            std::string r;
            wfdbquiet();
            make_failing(c.limit, "rec.q", 100);
            std::string file_reason = std::string(" (") + reason(c.limit) + ")\n";
            auto close = [&c]() {
                if (std::string(c.closer) == "oannclose") oannclose(0);
                else if (std::string(c.closer) == "wfdbquit") wfdbquit();
                else annopen(const_cast<char *>("rec"), nullptr, 0);
            };
            WFDB_Anninfo ai{const_cast<char *>("q"), c.stat};
            // 100 annotations: 200 bytes (MIT) or 1,600 (AHA), within the
            // stream's buffer.
            for (int n : {100, 1000000}) {
                if (annopen(const_cast<char *>("rec"), &ai, 1) != 0) return r + "annopen failed\n";
                int ret = 0;
                for (int i = 0; i < n && ret == 0; i++) {
                    WFDB_Annotation a{};
                    a.time = 10L * (i + 1);
                    a.anntyp = 1;  // a normal beat
                    ret = putann(0, &a);
                }
                if (n == 100) {
                    if (ret != 0) r += "putann failed within the buffer\n";
                } else {
                    if (ret != -1) r += "putann never failed\n";
                    r += expect_message("putann", "putann: write error on annotation file rec.q" + file_reason);
                }
                close();
                r += expect_message(c.closer, std::string(c.closer) + ": write error on annotation file rec.q" + file_reason);
            }
            return r;
        });
        EXPECT_EQ(report, "");
    }
}

}  // namespace

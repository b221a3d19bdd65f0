// Remote files: the page cache and the stream behind a URL, answered from
// the input instead of a server. The input's leading bytes are the file;
// its trailing bytes choose the page size, each answer (a transfer error,
// an HTTP error, the whole file with Range ignored, or a 206 whose label
// and body are right, shifted, cut or longer than asked, or a label of
// bytes from the input) and a sequence of reads, getc calls and seeks. The
// stream must never give more than asked nor bytes the answers did not
// hold, and where every answer was right it must give the file's bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "netfiles/netfiles.h"
#include "netfiles/session.h"

namespace {

using namespace tavo_fuzz;
using wfdb::net::Response;

FuzzInput *input = nullptr;
std::string file;
bool honest = true;  // every answer so far was the range asked for

Response answer(const std::string &, long first, long last) {
    Response r;
    r.transferred = true;
    long size = static_cast<long>(file.size());
    bool ranged = last >= first;
    long a = ranged ? first : 0, b = ranged ? std::min(last, size - 1) : size - 1;
    auto slice = [&](long from, long to) {
        from = std::max(0L, std::min(from, size));
        to = std::max(from - 1, std::min(to, size - 1));
        return file.substr(static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
    };
    auto label = [&](long from, long to) { return "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" + std::to_string(size); };
    unsigned kind = input->byte() % 10;
    if (kind == 0) {
        r.transferred = false;
        r.error = "transfer failed";
    } else if (kind == 1) {
        r.status = input->flag() ? 404 : 500;
    } else if (kind == 2 || !ranged) {
        r.status = 200;
        r.body = file;
    } else {
        r.status = 206;
        long from = a, to = b, claimed_from = a, claimed_to = b;
        switch (kind) {
        case 3: from = 0; to = b - a; claimed_from = 0; claimed_to = to; break;  // bytes from offset 0
        case 4: to = b - static_cast<long>(input->range(1, 100)); claimed_to = to; break;  // short
        case 5: to = b + static_cast<long>(input->range(1, 100)); claimed_to = to; break;  // long
        case 6: claimed_from = a + 1; claimed_to = b + 1; break;  // mislabelled
        default: break;
        }
        r.body = slice(from, to);
        r.has_content_range = true;
        r.content_range = kind == 7 && input->flag() ? std::string(1, static_cast<char>(input->byte())) + label(claimed_from, claimed_to)
                                                     : label(claimed_from, claimed_to);
        if (kind >= 3 && kind <= 7 && r.body != file.substr(static_cast<size_t>(a), static_cast<size_t>(b - a + 1))) honest = false;
    }
    if (kind <= 1) honest = false;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput in(data, size);
    input = &in;
    honest = true;
    static const char *pages[] = {"32768", "0", "-1", "1", "7", "1000", "100000"};
    setenv("WFDB_PAGESIZE", pages[in.byte() % 7], 1);
    file = in.bytes(static_cast<size_t>(in.range(0, 70000)));
    wfdb::net::set_transport(answer);
    wfdb::net::forget_recent();  // each input's file is another
    std::FILE *f = wfdb::net::open("http://fuzz.invalid/x.dat");
    if (f != nullptr) {
        long pos = 0;
        std::string buf(70000, '\0');
        for (int op = 0; op < 64 && !in.empty(); op++) {
            switch (in.byte() % 4) {
            case 0: {
                size_t want = static_cast<size_t>(in.range(0, 70000));
                size_t got = std::fread(buf.data(), 1, want, f);
                if (got > want) std::abort();
                if (honest && pos >= 0 && got > 0 && buf.compare(0, got, file, static_cast<size_t>(pos), got) != 0) std::abort();
                pos += static_cast<long>(got);
                break;
            }
            case 1: {
                int c = std::fgetc(f);
                if (c != EOF) {
                    if (honest && (pos >= static_cast<long>(file.size()) || c != static_cast<unsigned char>(file[static_cast<size_t>(pos)]))) std::abort();
                    pos++;
                }
                break;
            }
            default: {
                long to = in.wide_number();
                if (std::fseek(f, to, SEEK_SET) == 0) {
                    if (to < 0 || std::ftell(f) != to) std::abort();
                    pos = to;
                }
                break;
            }
            }
        }
        std::fclose(f);
    }
    wfdb::net::set_transport(nullptr);
    return 0;
}

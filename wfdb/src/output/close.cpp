// Getting buffered samples onto disk: when a buffer fills, when a header
// is written or wfdbflush is called, and when the outputs are closed
// (reopening outputs, wfdbquit, library unload, process exit).
#include <cerrno>
#include <cstring>
#include <vector>

#include "messages.h"
#include "output.h"
#include "output/output_state.h"
#include "path.h"

namespace wfdb {
namespace {

// Keeps the reason of the first failure: later ones follow from it.
void note_write_error(OutputGroup &g) {
    if (!g.write_error) g.write_errno = errno;
    g.write_error = true;
}

void write_bytes(OutputGroup &g, const unsigned char *bytes, size_t n) {
    if (n > 0 && std::fwrite(bytes, 1, n, g.file) != n) note_write_error(g);
}

// Hands the buffered frames of a compressed group to its sink.
void drain_to_sink(OutputGroup &g) {
    unsigned char *begin = g.buffer.data();
    size_t frames = static_cast<size_t>(g.enc.out - begin) / (g.values_per_frame * sizeof(WFDB_Sample));
    if (!g.sink->write(reinterpret_cast<const WFDB_Sample *>(begin), frames)) note_write_error(g);
    g.enc.out = begin;
}

void close_group_file(OutputGroup &g) {
    if (!close_file(g.file)) note_write_error(g);
    g.file = nullptr;
}

// Writes what remains, completing an unfinished packing group with zero
// samples and the last block with NUL bytes (only when it holds data).
void finish_group(OutputGroup &g) {
    if (g.file == nullptr) return;
    if (g.sink) {
        // The stream's last block and its completed header.
        drain_to_sink(g);
        if (!g.sink->finish()) note_write_error(g);
        g.sink.reset();
        close_group_file(g);
        return;
    }
    unsigned char *begin = g.buffer.data();
    size_t used = static_cast<size_t>(g.enc.out - begin);
    write_bytes(g, begin, used);
    unsigned char tail[4];
    size_t tail_bytes = pending_tail(g.fmt, g.enc, tail);
    write_bytes(g, tail, tail_bytes);
    if (g.bsize > 0) {
        size_t in_block = (used + tail_bytes) % static_cast<size_t>(g.bsize);
        if (in_block > 0) {
            std::vector<unsigned char> pad(static_cast<size_t>(g.bsize) - in_block, 0);
            write_bytes(g, pad.data(), pad.size());
        }
    }
    close_group_file(g);
}

}  // namespace

bool report_write_error(const OutputGroup &g, const char *caller) {
    if (!g.write_error) return true;
    report("%s: write error in signal file %s (%s)\n", caller, g.name.c_str(), std::strerror(g.write_errno));
    return false;
}

void flush_group(OutputGroup &g, FlushKind kind) {
    if (g.file == nullptr) return;
    if (g.sink) {
        // The encoder keeps the samples of an unfinished block until the
        // stream is completed when the outputs close (a FLAC stream cannot
        // be continued once completed).
        drain_to_sink(g);
        if (kind == FlushKind::durable && std::fflush(g.file) != 0) note_write_error(g);
        return;
    }
    unsigned char *begin = g.buffer.data();
    size_t used = static_cast<size_t>(g.enc.out - begin);
    size_t n = used;
    // Block-structured files are written in whole blocks only.
    if (g.bsize > 0) n -= used % static_cast<size_t>(g.bsize);
    write_bytes(g, begin, n);
    std::memmove(begin, begin + n, used - n);
    g.enc.out = begin + (used - n);
    if (kind != FlushKind::durable) return;
    // The samples of an unfinished packing group go to disk too, zero
    // padded; the file position then moves back over them, so that the
    // samples that complete the group overwrite the padding.
    if (g.bsize == 0 && !g.to_stdout) {
        unsigned char tail[4];
        size_t tail_bytes = pending_tail(g.fmt, g.enc, tail);
        if (tail_bytes > 0) {
            write_bytes(g, tail, tail_bytes);
            if (!g.write_error) std::fseek(g.file, -static_cast<long>(tail_bytes), SEEK_CUR);
        }
    }
    if (std::fflush(g.file) != 0) note_write_error(g);
}

bool flush_output_signals(const char *caller) {
    bool sound = true;
    for (auto &g : output_state().groups) {
        flush_group(*g, FlushKind::durable);
        if (!report_write_error(*g, caller)) sound = false;
    }
    return sound;
}

bool close_output_signals(const char *caller) {
    OutputState &st = output_state();
    bool sound = true;
    for (auto &g : st.groups) {
        finish_group(*g);
        if (!report_write_error(*g, caller)) sound = false;
    }
    st.groups.clear();
    st.signals.clear();
    st.values_per_frame = 0;
    st.ostime = 0;
    return sound;
}

void output_quit() {
    close_output_signals("wfdbquit");
    close_output_header();
}

}  // namespace wfdb

extern "C" void wfdbflush(void) {
    wfdb::flush_output_signals("wfdbflush");
    if (std::FILE *header = wfdb::output_header()) std::fflush(header);
}

/*
 * Reads a file in large chunks and hands out one line per call, converted from code page 437 to
 * UTF-8. The state carries the unread rest of the chunk from call to call, so one file must be
 * read through one state, and that state released before another file is begun. Each line returned
 * is also kept in the state, with its file position, for a repeat request.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "framework/LineFile.h"
#include "framework/LineFileMessages.h"
#include "framework/MessageBox.h"
#include "platform/core/CodePage437.h"

bool IsClearBuf(std::string_view text) {
    return text.substr(0, 8) == "clearbuf";
}

LineReaderState& GlobalLineReaderState() {
    static LineReaderState state;
    return state;
}

void ResetLineReader() {
    GlobalLineReaderState() = LineReaderState{};
}

namespace {

void Release(LineReaderState& state) {
    state = LineReaderState{};
}

// Reads one chunk; returns the bytes read, or -1 with errno set.
long ReadChunk(int file, char* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(file, buffer, size);
        // Only an interrupted read is tried again; 0 bytes, the end of the file, is passed on as a
        // result.
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

}  // namespace

int ReadLine(int file, const char* control, int repeat, LineReaderState& state) {
    if (!control || !IsClearBuf(control)) return -1;
    Release(state);
    return 1;
}

int ReadLine(int file, std::string& line, int repeat, LineReaderState& state) {
    try {
        if (repeat) {
            // On a fresh state this gives an empty line and still returns 1.
            line = state.lastLine;
            return 1;
        }
        line.clear();
        // The line's bytes as on disk, CRs left out; its storage is kept for the next line.
        std::string& raw = state.raw;
        raw.clear();
        // Stays -1 until the line's first byte is located, and is then kept, so a line running
        // over several chunks reports where it began.
        long long start = -1;
        bool ended = false;
        for (;;) {
            if (!state.chunkLoaded) {
                state.chunk.resize(kLineReadChunk);
                // Asked before the read, which moves the position. A file that cannot seek, such
                // as a pipe, gives -1, and its lines then have no known position.
                off_t position = ::lseek(file, 0, SEEK_CUR);
                long n = ReadChunk(file, state.chunk.data(), kLineReadChunk);
                if (n < 0) {
                    state.chunk.clear();
                    ShowStringMessage(MainWindowOwner(), LineFileReadFailedId());
                    return -1;
                }
                state.chunkFilePos = position >= 0 ? static_cast<long long>(position) : -1;
                state.chunk.resize(static_cast<std::size_t>(n));
                state.next = 0;
                if (n == 0) {
                    // With nothing collected this is the plain end of the file. chunkLoaded stays
                    // false, so a further call tries to read again.
                    if (raw.empty()) return 0;
                    break;  // a last line without a line end
                }
                state.chunkLoaded = true;
            }
            // In a chunk read at position 65536, a line beginning at byte 100 has position 65636.
            if (start < 0 && state.chunkFilePos >= 0)
                start = state.chunkFilePos + static_cast<long long>(state.next);
            const char* begin = state.chunk.data() + state.next;
            std::size_t available = state.chunk.size() - state.next;
            const void* found = std::memchr(begin, '\n', available);
            std::size_t take =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - begin) : available;
            // The runs between CRs, each appended whole.
            for (const char *run = begin, *end = begin + take; run < end;) {
                // The bytes ab, CR, c, CR are appended as ab and then c.
                const void* cr = std::memchr(run, '\r', static_cast<std::size_t>(end - run));
                const char* stop = cr ? static_cast<const char*>(cr) : end;
                raw.append(run, static_cast<std::size_t>(stop - run));
                if (stop == end) break;  // no pointer past the end is formed
                run = stop + 1;
            }
            if (found) {
                // Steps over the line feed. If that was the chunk's last byte, the next call finds
                // 0 bytes available, takes nothing and loads the next chunk.
                state.next += take + 1;
                ended = true;
                break;
            }
            state.chunkLoaded = false;  // the line goes on in the next chunk
        }
        // This appends, so it relies on line having been cleared above.
        pellora::AppendCp437AsUtf8(line, raw);
        state.lastLine = line;
        state.lastLinePos = start;
        state.lastLineEnded = ended;
        return 1;
    } catch (const std::bad_alloc&) {
        // Running out of memory at any step above ends as -1, just as a failed read does, with its
        // own message.
        ShowStringMessage(MainWindowOwner(), LineFileNoMemoryId());
        return -1;
    }
}

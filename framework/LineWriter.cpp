#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "framework/LineFile.h"
#include "framework/LineFileMessages.h"
#include "framework/MessageBox.h"
#include "platform/core/CodePage437.h"

namespace {

// Text not yet written to one open file, with the identity of that file: a descriptor that was
// closed without "clearbuf" and reused for another file must not receive the old file's text.
struct PendingText {
    std::string text;  // code page 437, each line followed by CR LF
    dev_t device = 0;
    ino_t inode = 0;
};

// Room for one block and the line that overflows it.
constexpr std::size_t kWriteBufferSize = 1450;

std::mutex g_writerMutex;
std::map<int, PendingText> g_pending;

enum class Outcome { Written, WriteFailed, NoMemory };

// Writes every byte or fails: a short write followed by an error is a failure.
bool WriteAll(int file, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(file, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The pending text of `file`, created when there is none. `lostText` is set when text of an earlier
// file that used the same descriptor had to be dropped.
PendingText* PendingFor(int file, const struct stat& info, bool& lostText) {
    auto it = g_pending.find(file);
    if (it != g_pending.end() && (it->second.device != info.st_dev || it->second.inode != info.st_ino)) {
        lostText = !it->second.text.empty();
        g_pending.erase(it);
        it = g_pending.end();
    }
    if (it == g_pending.end()) {
        PendingText fresh;
        fresh.text.reserve(kWriteBufferSize);
        fresh.device = info.st_dev;
        fresh.inode = info.st_ino;
        it = g_pending.emplace(file, std::move(fresh)).first;
    }
    return &it->second;
}

Outcome AppendLine(int file, std::string_view line, bool addLineEnd, bool& lostText) {
    // Text in ASCII is the same in the code page: a block of whole lines goes out without a copy, and
    // with nothing held for the descriptor, without asking which file it is.
    const bool ascii = pellora::AsciiPrefixLength(line) == line.size();
    if (!addLineEnd && ascii) {
        auto held = g_pending.find(file);
        if (held == g_pending.end() || held->second.text.empty()) {
            if (WriteAll(file, line)) return Outcome::Written;
            if (held != g_pending.end()) g_pending.erase(held);
            return Outcome::WriteFailed;
        }
    }
    struct stat info {};
    if (::fstat(file, &info) != 0) {
        g_pending.erase(file);
        return Outcome::WriteFailed;
    }
    PendingText* pending = PendingFor(file, info, lostText);
    std::string bytes;
    if (!addLineEnd && ascii) {
        if (!pending->text.empty() && !WriteAll(file, pending->text)) {
            g_pending.erase(file);
            return Outcome::WriteFailed;
        }
        pending->text.clear();
        if (WriteAll(file, line)) return Outcome::Written;
        g_pending.erase(file);
        return Outcome::WriteFailed;
    }
    bytes = pellora::Utf8ToCp437(line);
    for (;;) {
        if (addLineEnd && pending->text.size() + bytes.size() < kLineWriteBlock) {
            pending->text += bytes;
            pending->text += "\r\n";
            return Outcome::Written;
        }
        if (!pending->text.empty()) {
            if (!WriteAll(file, pending->text)) {
                g_pending.erase(file);
                return Outcome::WriteFailed;
            }
            pending->text.clear();
            continue;
        }
        // The line alone fills a block (or whole lines come at once): it goes out directly.
        if (addLineEnd) bytes += "\r\n";
        if (!WriteAll(file, bytes)) {
            g_pending.erase(file);
            return Outcome::WriteFailed;
        }
        return Outcome::Written;
    }
}

Outcome Flush(int file, bool& lostText) {
    auto it = g_pending.find(file);
    if (it == g_pending.end() || it->second.text.empty()) {
        if (it != g_pending.end()) g_pending.erase(it);
        return Outcome::Written;  // nothing buffered counts as written
    }
    struct stat info {};
    if (::fstat(file, &info) != 0) {
        g_pending.erase(it);
        return Outcome::WriteFailed;
    }
    if (it->second.device != info.st_dev || it->second.inode != info.st_ino) {
        lostText = true;  // the text belonged to a file closed without "clearbuf"
        g_pending.erase(it);
        return Outcome::Written;
    }
    bool written = WriteAll(file, it->second.text);
    g_pending.erase(it);
    return written ? Outcome::Written : Outcome::WriteFailed;
}

int Write(int file, std::string_view text, bool wholeLines) {
    Outcome outcome;
    bool lostText = false;
    int systemError = 0;
    {
        std::lock_guard<std::mutex> lock(g_writerMutex);
        try {
            outcome = !wholeLines && IsClearBuf(text) ? Flush(file, lostText)
                                                      : AppendLine(file, text, !wholeLines, lostText);
        } catch (const std::bad_alloc&) {
            g_pending.erase(file);
            outcome = Outcome::NoMemory;
        }
        systemError = errno;
    }
    // Messages are shown outside the lock: a box waits for the user.
    if (lostText) {
        errno = 0;
        ShowStringMessage(MainWindowOwner(), LineFileWriteFailedId());
    }
    if (outcome == Outcome::Written) return 1;
    errno = systemError;
    ShowStringMessage(MainWindowOwner(),
                      outcome == Outcome::NoMemory ? LineFileNoMemoryId() : LineFileWriteFailedId());
    return -1;
}

}  // namespace

int WriteLine(int file, std::string_view line) {
    return Write(file, line, false);
}

int WriteLines(int file, std::string_view lines) {
    if (lines.empty()) return 1;
    return Write(file, lines, true);
}

int WriteTextLine(int file, std::string_view line) {
    if (!IsClearBuf(line)) return WriteLine(file, line);
    return WriteLines(file, std::string(line) + "\r\n");
}

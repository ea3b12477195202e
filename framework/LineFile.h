#pragma once
// Line input and output of every keyword text file (data file, page file, result files, logs).
// Lines are UTF-8 inside the programs and code page 437 on disk; lines are written with CR LF and read
// with CR LF or LF alone. Both work on an open file descriptor.
//
// A caller never flushes or resets by a separate call: passing the text "clearbuf" (any text that
// begins with those eight characters) in place of a line flushes the writer's buffer of that file, or
// releases the reader's state.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where a reader stands in its file. A default-constructed state is a fresh state; one file is read
// through one state at a time, and "clearbuf" releases it when the file is finished (also after an
// error).
struct LineReaderState {
    std::vector<char> chunk;  // bytes of the chunk being read, as on disk
    bool chunkLoaded = false;
    std::size_t next = 0;         // first byte of the next line within the chunk
    long long chunkFilePos = -1;  // file position at which the chunk was read (-1 when unknown)
    long long lastLinePos = -1;   // file position of the first byte of the line returned last
    std::string lastLine;         // the line returned last, for a repeat request
    bool lastLineEnded = true;    // it ended with a line end (the file's last line may not)
    std::string raw;              // the bytes of the line being read
};

// The reader state a program uses for its model and settings files (one file read at a time).
LineReaderState& GlobalLineReaderState();
// Releases the global state before a file is read from its beginning.
void ResetLineReader();

// Reads the next line, without its line end, into `line`. Lines come back whole whatever their
// length; a CR anywhere in a line is dropped, and NUL bytes are data. Returns 1 for a line (also a last
// line without a line end, which the state notes), 0 at the end of the file with nothing read, -1 on
// failure after a message.
// With `repeat` set the line returned last is returned again and nothing is read.
int ReadLine(int file, std::string& line, int repeat = 0, LineReaderState& state = GlobalLineReaderState());
// "clearbuf": releases the state's chunk and last line; returns 1. Any other text returns -1.
int ReadLine(int file, const char* control, int repeat = 0, LineReaderState& state = GlobalLineReaderState());

// Appends `line` and CR LF to the file's buffer, writing the buffer out when the line no longer fits
// (a line that fills a block alone is written directly). "clearbuf" writes out what is buffered for
// the file. Each open file has its own buffer. Returns 1 on success, -1 after a message when the
// buffer cannot be had or not every byte could be written; the file's buffered text is then dropped
// and the caller abandons the file.
int WriteLine(int file, std::string_view line);
// Writes `lines`, whole lines each already ended by CR LF, after what is buffered for the file: for a
// writer that collects many lines itself. Never a control text. Returns as WriteLine.
int WriteLines(int file, std::string_view lines);
// Writes `line` as a line even when it begins with "clearbuf": for lines that hold what a user typed
// (titles, texts, file names), which must not be taken for the control text. Returns as WriteLine.
int WriteTextLine(int file, std::string_view line);

// Block sizes: lines are written in blocks of fewer than kLineWriteBlock characters and read in
// chunks of kLineReadChunk bytes, so a file of tens of thousands of lines costs few system calls (a
// data file of a hundred thousand nodes is read in a few hundred).
constexpr std::size_t kLineWriteBlock = 1396;
constexpr std::size_t kLineReadChunk = 64 * 1024;

// Whether a text is the control text "clearbuf".
bool IsClearBuf(std::string_view text);

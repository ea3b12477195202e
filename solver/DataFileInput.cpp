/*
 * Reads a data file line by line and keeps the latest line, so that a refusal can show it. The
 * file's size, taken once at construction, bounds the record counts that sections declare.
 */
#include "solver/DataFileInput.h"

#include <sys/stat.h>

#include <cstring>

#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/TextBuffers.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

CSolverDataInput::CSolverDataInput(int file) : file_(file), fileSize_(0) {
    // If the size cannot be read it stays 0, and CountFits then accepts no count above 0.
    struct stat status;
    if (::fstat(file, &status) == 0) fileSize_ = static_cast<long long>(status.st_size);
}

int CSolverDataInput::Next() {
    int result = ReadLine(file_, line_);
    if (result != 1) line_.clear();
    return result;
}

void CSolverDataInput::TakeLastLine() {
    ReadLine(file_, line_, 1);
}

bool CSolverDataInput::Require() {
    int result = Next();
    if (result == 1) return true;
    // Next has emptied the line at the end of the file, so the message shows no text; on -1 no
    // second message appears.
    if (result == 0) Refuse();
    return false;
}

std::string CSolverDataInput::TrimmedLine() const {
    std::string text = line_;
    TrimLeft(text);
    return text;
}

bool CSolverDataInput::Refuse() const {
    ShowStringMessageWithText(SolverMessageOwner(), kCannotReadDataFileMessage, line_.c_str());
    return false;
}

bool CSolverDataInput::CountFits(long long count, long long bytesPerRecord) const {
    if (count < 0) return false;
    if (bytesPerRecord < 1) bytesPerRecord = 1;
    // Dividing avoids the overflow a product could give: 100 bytes at 2 per record allow 50
    // records, not 51.
    return count <= fileSize_ / bytesPerRecord;
}

bool StartsWithKeyword(const std::string& line, const char* keyword) {
    return line.compare(0, std::strlen(keyword), keyword) == 0;
}

std::string CutToCharacters(const std::string& text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and start no character. Cutting "aéb" to
        // 2 stops at "b" and keeps three bytes.
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == maxCharacters) return text.substr(0, i);
    }
    return text;
}

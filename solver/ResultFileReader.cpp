/*
 * Reads a result file line by line through one handle and one reader state. Next feeds the other
 * reading methods, so a line cut short ends a skip or a row check just as the end of the file
 * does.
 */
#include "solver/ResultFileReader.h"

#include <unistd.h>

#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/TextScan.h"
#include "solver/RunMessages.h"
#include "solver/SolverModelStore.h"

bool IsResultRule(const std::string& line, bool trimmed) {
    std::size_t start = 0;
    if (trimmed)
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    // A line shorter than the rule compares unequal, so it needs no length check.
    return line.compare(start, 14, "==============") == 0;
}

CResultFileReader::~CResultFileReader() {
    Close();
}

bool CResultFileReader::Open(const std::string& path, int openMessage) {
    Close();
    if (path.empty() || !FileExists(path)) {
        ShowStringMessage(SolverMessageOwner(), kFileDoesNotExistMessage);
        return false;
    }
    file_ = OpenProjectFile(path, nullptr, OF_READ);
    if (file_ < 0) {
        ShowStringMessage(SolverMessageOwner(), openMessage);
        return false;
    }
    return true;
}

int CResultFileReader::Next(std::string& line) {
    if (file_ < 0) return 0;
    const int result = ReadLine(file_, line, 0, state_);
    // Stored before the check for a cut line, so that LastLine can name that line too.
    if (result == 1) last_ = line;
    // The solver ends every line it writes: one without a line end is a row the file cut short.
    if (result == 1 && !state_.lastLineEnded) return -1;
    return result;
}

bool CResultFileReader::SkipToRule(bool trimmed) {
    std::string line;
    while (Next(line) == 1)
        if (IsResultRule(line, trimmed)) return true;
    return false;
}

bool CResultFileReader::HasExtraRow(std::size_t count) {
    std::string line;
    int number = 0;
    // With a count of 200, a line starting with 201 gives true; 200, a blank line or text gives
    // false.
    return Next(line) == 1 && ScanText(line.c_str(), "%d", &number) == 1 && number > 0 &&
           static_cast<std::size_t>(number) > count;
}

void CResultFileReader::Close() {
    if (file_ < 0) return;
    // The reader state is cleared while the handle is still open, so the next Open starts without
    // leftovers.
    ReadLine(file_, "clearbuf", 0, state_);
    ::close(file_);
    file_ = -1;
}

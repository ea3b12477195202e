#pragma once
// One pass of an import tool over another data file: the file opened for reading with a line reader
// state of its own, released and closed however the pass ends. The caller reports a file that did not
// open.

#include <unistd.h>

#include <string>

#include "framework/DataFileLines.h"
#include "framework/LineFile.h"
#include "framework/ProjectFiles.h"

class DataFileImportPass {
public:
    explicit DataFileImportPass(const std::string& path)
        : file_(OpenProjectFile(path, nullptr, OF_READ)), source_(file_, state_) {}
    ~DataFileImportPass() {
        if (file_ < 0) return;
        ReadLine(file_, "clearbuf", 0, state_);
        ::close(file_);
    }
    DataFileImportPass(const DataFileImportPass&) = delete;
    DataFileImportPass& operator=(const DataFileImportPass&) = delete;

    bool IsOpen() const { return file_ >= 0; }
    DataFileLineSource& Source() { return source_; }

private:
    int file_;
    LineReaderState state_;
    DataFileLineSource source_;
};

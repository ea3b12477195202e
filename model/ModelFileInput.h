#pragma once
// Reading a model from a file by its path, with the reader of its import kind.

#include <string>

// The import kinds of a file to read: this product's data file, the older keyword format; every other
// kind is a sibling product's data file whose mesh is imported.
constexpr int kImportDataFile = 1;
constexpr int kImportOldFormat = 7;

// Opens `path` (a plain project file or a member of its compressed project), reads it into the model
// with the reader of `importKind` (the line reader state reset before and released after), and closes
// it. Returns 1; 0 after "Cannot open file." and the system's text when the file cannot be opened, or
// after the reader's message (the model is then as it was).
int ReadModelFile(const std::string& path, int importKind);

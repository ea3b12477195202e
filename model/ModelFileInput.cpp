/*
 * Opens a model file, hands it to one of three readers and closes it whether or not the read
 * succeeded.
 */
#include "model/ModelFileInput.h"

#include <unistd.h>

#include "framework/LineFile.h"
#include "framework/ProjectFiles.h"
#include "model/DataFileImports.h"
#include "model/DataFileReader.h"
#include "model/FileSystemError.h"

int ReadModelFile(const std::string& path, int importKind) {
    int file = OpenProjectFile(path, nullptr, OF_READ);
    if (file < 0) return ShowFileSystemError();
    ResetLineReader();
    int result = importKind == kImportDataFile    ? ReadModelDataFile(file)
                 : importKind == kImportOldFormat ? ReadOldFormatFile(file)
                                                  : ImportSiblingMesh(file, importKind);
    // Runs after a failed read too; the reader's result is held until the file is closed.
    ReadLine(file, "clearbuf");
    ::close(file);
    return result;
}

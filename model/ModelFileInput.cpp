#include "model/ModelFileInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "model/DataFileImports.h"
#include "model/DataFileReader.h"
#include "model/ModelStrings.h"
#include "platform/core/FileLookup.h"

int OpenProjectFileForReading(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    auto resolved = pellora::ResolvePathIgnoringCase(pellora::NormalizeSeparators(path));
    if (!resolved) {
        errno = ENOENT;
        return -1;
    }
    return ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC);
}

int ReadModelFile(const std::string& path, int importKind) {
    int file = OpenProjectFileForReading(path);
    if (file < 0) {
        ShowStringMessage(MainWindowOwner(), kStringCannotOpenFile);
        return 0;
    }
    ResetLineReader();
    int result = importKind == kImportDataFile    ? ReadModelDataFile(file)
                 : importKind == kImportOldFormat ? ReadOldFormatFile(file)
                                                  : ImportSiblingMesh(file, importKind);
    ReadLine(file, "clearbuf");
    ::close(file);
    return result;
}

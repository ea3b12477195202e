#include "solver/InitialConditionNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "framework/DataFileMeshRows.h"
#include "framework/DataFileVersion.h"
#include "framework/FileExists.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/TextScan.h"
#include "platform/core/FileLookup.h"
#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/RunWindow.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"
#include "solver/StepFiles.h"

namespace {

// The data file's drive, folder and title.
std::string DataFileBase(const std::string& dataFile) {
    std::string base = GetPathWithoutExtension(dataFile);
    return base.empty() ? dataFile : base;
}

// The path before its extension's '.' (the whole path when it has none).
std::string PathBeforeExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < static_cast<std::size_t>(FileNameOffset(path))) return path;
    return path.substr(0, dot);
}

// What a data file holds of its mesh: the section counts (-1 when the section was not found) and the
// rows read, each node's coordinates and each element's four corner nodes.
struct MeshColumns {
    int nodeCount = -1, elementCount = -1;
    std::size_t nodeRows = 0, elementRows = 0;
    std::vector<double> x, y;
    std::vector<int> corners;  // four per element
};

// Reads trimmed lines up to the section line "<keyword> <count>". False at the end of the file.
bool FindSection(int file, LineReaderState& state, const char* keyword, int& count) {
    std::string line;
    while (ReadLine(file, line, 0, state) == 1) {
        char word[16] = {};
        if (ScanText(line.c_str(), "%15s %d", word, &count) == 2 && std::strcmp(word, keyword) == 0) return true;
    }
    return false;
}

// Reads as much of the mesh as the file holds. False after a message (the file cannot be opened, or
// no memory for the columns).
bool ReadMeshColumns(const std::string& path, MeshColumns& mesh) {
    const int file = OpenProjectFile(path, nullptr, OF_READ);
    if (file < 0) {
        ShowStringMessage(SolverMessageOwner(), kCannotOpenDataFileMessage);
        return false;
    }
    LineReaderState state;
    std::string line;
    bool result = true;
    // A row takes two bytes at least: no more rows than that are made room for, whatever count the
    // file gives (a larger count leaves the section incomplete).
    struct stat status;
    const std::size_t maxRows =
        ::fstat(file, &status) == 0 && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) / 2 : 0;
    try {
        int count = 0;
        if (FindSection(file, state, "NODE", count) && count >= 0) {
            mesh.nodeCount = count;
            mesh.x.assign(std::min(static_cast<std::size_t>(count), maxRows), 0.0);
            mesh.y.assign(mesh.x.size(), 0.0);
            std::size_t& i = mesh.nodeRows;
            NodeRow<double> node;
            while (i < mesh.x.size() && ReadLine(file, line, 0, state) == 1 && ScanNodeRow(line, node).columns >= 3) {
                mesh.x[i] = node.x;
                mesh.y[i] = node.y;
                ++i;
            }
            if (i == static_cast<std::size_t>(mesh.nodeCount) && FindSection(file, state, "ELEMENT", count) &&
                count >= 0) {
                mesh.elementCount = count;
                const std::size_t rows = std::min(static_cast<std::size_t>(count), maxRows);
                mesh.corners.assign(4 * rows, 0);
                std::size_t& k = mesh.elementRows;
                ElementRow<double> element;
                while (k < rows && ReadLine(file, line, 0, state) == 1 && ScanElementRow(line, element).columns >= 5) {
                    std::copy(element.nodes, element.nodes + 4, &mesh.corners[4 * k]);
                    ++k;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        ShowStringMessage(SolverMessageOwner(), kSolverNoMemoryMessage);
        result = false;
    }
    ReadLine(file, "clearbuf", 0, state);
    ::close(file);
    return result;
}

bool Complete(const MeshColumns& mesh) {
    return mesh.nodeCount >= 0 && mesh.nodeRows == static_cast<std::size_t>(mesh.nodeCount) &&
           mesh.elementCount >= 0 && mesh.elementRows == static_cast<std::size_t>(mesh.elementCount);
}

int ShowWithNumber(int message, std::size_t number) {
    ShowStringMessageWithText(SolverMessageOwner(), message, std::to_string(number).c_str());
    return 0;
}

}  // namespace

bool StepFileExists(const std::string& dataFile, const std::string& extension, std::string& path) {
    path = DataFileBase(dataFile) + extension;
    return FileExists(path);
}

std::vector<int> StepsListedBeside(const std::string& dataFile, const char* letters) {
    return StepsWithFiles(DataFileBase(dataFile), letters);
}

int DefaultInitialConditionNames() {
    SolverModelStore& store = SolverStore();
    SolveInfoReference& names = store.solveInfo;
    names.initialHeadFile.clear();
    names.materialPropertyFile.clear();
    names.pwpFile.clear();
    if (names.startStep < 2) return 1;
    const std::string base = DataFileBase(store.currentDataFile);
    const std::string head = ResultFileName(base, ".qh", names.startStep - 1);
    if (!FileExists(head)) return 0;
    names.initialHeadFile = head;
    const std::string conductivity = ResultFileName(base, ".qm", names.startStep - 1);
    if (!FileExists(conductivity)) return 0;
    names.materialPropertyFile = conductivity;
    return 1;
}

int SetStartStep(int step) {
    SolverModelStore& store = SolverStore();
    store.solveInfo.startStep = step;
    store.currentStep = step - 1;
    const int result = DefaultInitialConditionNames();
    if (CRunWindow* window = CurrentRunWindow()) window->ShowInitialConditionFiles();
    return result;
}

int CheckInitialConditionFileName(const std::string& dataFile, const std::string& chosen, const char* tag,
                                  int startStep) {
    // 1. The extension: the tag, then "in" (an initial file) or the step in two or more digits.
    const std::size_t dot = chosen.rfind('.');
    if (dot == std::string::npos) return -1;
    const std::string extension = chosen.substr(dot + 1);
    const std::size_t tagLength = std::strlen(tag);
    if (extension.size() < tagLength || !pellora::EqualsIgnoringCase(extension.substr(0, tagLength), tag)) return -1;
    const std::string rest = extension.substr(tagLength);
    int step = -1;
    if (rest != "in") {
        if (rest.size() < 2 || rest.size() > 9) return -1;
        for (char c : rest)
            if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        step = std::atoi(rest.c_str());
    }
    // 2. Files of other problems are checked by their extension alone.
    if (!pellora::EqualsIgnoringCase(PathBeforeExtension(chosen), PathBeforeExtension(dataFile))) return 1;
    // 3. The step before the start step.
    if (startStep == 1 && step > 0) return -2;
    if (startStep > 1 && step != startStep - 1) return -2;
    // 4. The file's elapsed time is that of its step.
    const SolverModelStore& store = SolverStore();
    if (step > 0 && static_cast<std::size_t>(step) <= store.timeSteps.Count()) {
        if (CheckDataFileVersion(chosen, StepElapsedTime(step)) != 1) return -3;
    }
    return 1;
}

int CompareDataFileMeshes(const std::string& fileA, const std::string& fileB) {
    MeshColumns a, b;
    if (!ReadMeshColumns(fileA, a)) return 0;
    if (!Complete(a)) return 0;
    if (!ReadMeshColumns(fileB, b)) return 0;
    // B is compared in the order it is read: what it holds up to its first difference or its end.
    if (b.nodeCount < 0) return 0;
    if (b.nodeCount != a.nodeCount) {
        ShowStringMessage(SolverMessageOwner(), kDifferentNodeCountMessage);
        return 0;
    }
    for (std::size_t i = 0; i < b.nodeRows; ++i)
        if (b.x[i] != a.x[i] || b.y[i] != a.y[i]) return ShowWithNumber(kDifferentCoordinatesMessage, i + 1);
    if (b.nodeRows < a.nodeRows || b.elementCount < 0) return 0;
    if (b.elementCount != a.elementCount) {
        ShowStringMessage(SolverMessageOwner(), kDifferentElementCountMessage);
        return 0;
    }
    for (std::size_t k = 0; k < b.elementRows; ++k)
        for (int c = 0; c < 4; ++c)
            if (b.corners[4 * k + c] != a.corners[4 * k + c]) return ShowWithNumber(kDifferentCornerNodesMessage, k + 1);
    return b.elementRows == a.elementRows ? 1 : 0;
}

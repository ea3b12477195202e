/*
 * Opens and saves a model as a group of files whose names all derive from Model().dataFilePath,
 * which must be set before OpenModelFile or WriteModelFiles runs. Opening settles an interrupted
 * save, reads the page file and contour settings, then the model data, and finally makes a default
 * layout if none was read. Results are 1 for success, 0 for a failed read and -1 when resetting
 * the model or making the default layout failed. Saving passes the data file and the page file to
 * one call.
 */
#include "editor/ModelFiles.h"

#include <unistd.h>

#include "drawing/Axes.h"
#include "drawing/DrawingStrings.h"
#include "drawing/PageFileReader.h"
#include "drawing/PageFileWriter.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/PageSettingsConnection.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/OfficeFile.h"
#include "framework/ProductFileTypes.h"
#include "framework/ProjectFiles.h"
#include "framework/RunningProgram.h"
#include "framework/SaveJournal.h"
#include "framework/StringTable.h"
#include "model/DataFileReader.h"
#include "model/ModelDataFile.h"
#include "model/ModelFileInput.h"
#include "model/ModelStore.h"
#include "model/WholeProjectFile.h"
#include "platform/core/FileLookup.h"

namespace {

constexpr int kProgramCaption = 1045;   // "PELLORA DEFINE"
constexpr int kUntitledText = 1049;     // "(untitled)"
constexpr int kSaveChangesText = 1050;  // "Save current changes: "
constexpr int kOpenCaption = 1104;      // "Open"
constexpr int kCannotReadContourObjects = 11009;
constexpr char kPageFileExtension[] = ".qn2";
constexpr char kContourSettingsExtension[] = ".qn3";
constexpr float kFirstCompressedVersion = 5.0f;

std::string FileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Resets the model for a failed read and keeps its path, so that the title still names the file.
int ResetKeepingPath() {
    // Must be a copy: a reference would follow whatever NewModel does to the field.
    const std::string path = Model().dataFilePath;
    const int result = NewModel(1, 1);
    Model().dataFilePath = path;
    return result;
}

// Reads the page file; false when the layout has to be made instead. -1 in `result` when the model
// reset failed, 0 when the page mapping failed.
bool ReadPageFile(int importKind, int& result) {
    // Starts at 1 because a page file that cannot be opened is no failure: false with 1 tells the
    // caller to carry on and make a layout.
    result = 1;
    const int file = OpenProjectFile(PageFilePathToRead(Model().dataFilePath), nullptr, OF_READ);
    if (file < 0) {
        ShowCaptionedMessage(MainWindowOwner(), pellora::MB_OK | pellora::MB_ICONINFORMATION,
                             LoadProgramString(kOpenCaption).c_str(),
                             LoadProgramString(kStringCannotReadPageFile).c_str());
        return false;
    }
    // The line reader's state is not tied to a file, so it is reset before each file read here.
    ResetLineReader();
    PageSettings& page = ThePageSettings();
    int read = 0;
    int mapped = 1;
    if (importKind == kImportDataFile) {
        read = ReadPageFileSettings(file, PageFileReadMode::Full);
        // The scroll position and zoom of the file survive the recomputed mapping.
        const PageMapping kept = page.mapping;
        mapped = UpdatePageMapping();
        if (mapped == 1) {
            // Restored only after a successful mapping; a failed one ends the opening further
            // down.
            page.mapping.scrollX = kept.scrollX;
            page.mapping.scrollY = kept.scrollY;
        }
    } else {
        read = ReadPageSettings(file, page);
        // A sibling's page may be in centimetres, millimetres or inches; this program's models, and its
        // own page file, are in metres or feet. The page keeps its scales in the model's unit, so that
        // the page file a save writes can be read again.
        if (page.scale.unit != EngineeringUnit::Metres && page.scale.unit != EngineeringUnit::Feet)
            page.scale.unit =
                page.scale.unitSystem == kUnitsBtuFeetHours ? EngineeringUnit::Feet : EngineeringUnit::Metres;
        mapped = UpdatePageMapping();
    }
    ReadLine(file, "clearbuf");
    ::close(file);
    // A bad page file costs the layout but not the opening: the model is reset with its path kept,
    // and the caller goes on to read the data file under that path. If the mapping failed too, the
    // next test takes over and the opening ends with 0.
    if (read != 1 && mapped == 1) {
        ShowStringMessage(MainWindowOwner(), kStringCannotReadPageFile);
        if (ResetKeepingPath() == -1) result = -1;
        return false;
    }
    if (mapped != 1) {
        result = 0;
        return false;
    }
    // These settings are optional. A file that cannot be opened is passed over silently, and one
    // that cannot be read brings a message, but the page layout still counts as read.
    std::string settings = Model().dataFilePath;
    if (ReplaceExtension(settings, kContourSettingsExtension)) {
        const int other = OpenProjectFile(settings, nullptr, OF_READ);
        if (other >= 0) {
            ResetLineReader();
            const int objects = ReadPageFileSettings(other, PageFileReadMode::ContourObjectsAppend);
            ReadLine(other, "clearbuf");
            ::close(other);
            if (objects != 1) ShowStringMessage(MainWindowOwner(), kCannotReadContourObjects);
        }
    }
    return true;
}

}  // namespace

std::string PageFilePathToRead(const std::string& dataFile) {
    if (dataFile.empty()) return {};
    std::string path = dataFile;
    // Swaps just the last character, so the rest of the extension survives: "a/site.qn1" becomes
    // "a/site.qn2" and "a/site.xy7" becomes "a/site.xy2". The array size counts the closing zero,
    // hence minus 2 for the final digit.
    path.back() = kPageFileExtension[sizeof kPageFileExtension - 2];
    return path;
}

int ReplaceExtension(std::string& path, const std::string& extension) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/site" has no extension, so the path
    // stays untouched and the result is 0.
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash)) return 0;
    path = path.substr(0, dot) + (extension.starts_with('.') ? extension : "." + extension);
    return 1;
}

std::string PageFilePathToWrite(const std::string& dataFile) {
    std::string path = dataFile;
    // Replaces the whole extension, unlike the name used for reading, and appends it when there is
    // none: "site" becomes "site.qn2".
    if (!ReplaceExtension(path, kPageFileExtension)) path += kPageFileExtension;
    return path;
}

int OpenModelFile(int importKind) {
    // Has to come before any of the files is opened, so that reading starts from the settled
    // state.
    SettleInterruptedSave(Model().dataFilePath);
    bool layoutMissing = true;
    // The old format skips the page file, so its layout always counts as missing and is made after
    // the model is read.
    if (importKind != kImportOldFormat) {
        int result = 1;
        layoutMissing = !ReadPageFile(importKind, result);
        if (result != 1) return result;
    }
    // By now the page settings may already be those of this file; a failed read resets the model
    // but still keeps its path.
    if (ReadModelFile(Model().dataFilePath, importKind) != 1) return ResetKeepingPath() == -1 ? -1 : 0;
    if (importKind == kImportDataFile) RebuildAxes();
    // Before the conversion, which saves the page file: the layout saved is the one shown.
    if (layoutMissing && ApplyDefaultPageLayout() == -1) return -1;
    // Applies to the program's own data files: version 4.5 gets the offer, 5.0 does not, and
    // imports are never asked.
    if (importKind == kImportDataFile && LastReadFileVersion() < kFirstCompressedVersion)
        OfferProjectConversion();
    return 1;
}

bool IsModelFileName(const std::string& path) {
    CMVOfficeFile file;
    file.SetPath(path, false);
    if (file.GetProductBit() != ProductBitPellora) return false;
    // Accepts both kinds of slash, and a dot inside a folder name does not count as an extension.
    const std::size_t slash = path.find_last_of("/\\"), dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string extension = path.substr(dot);
    return pellora::EqualsIgnoringCase(extension, file.GetProjectExtension(ProjectFileKind::DataFile)) ||
           pellora::EqualsIgnoringCase(extension, file.GetArchiveExtension());
}

int ImportKindOfFilter(int filter) {
    // Filter positions are not import kinds: position 4 gives kind 5, and every position other
    // than 3 and 4 gives 2.
    switch (filter) {
        case 3:
            return 3;
        case 4:
            return 5;
        default:
            return 2;
    }
}

int WriteModelFiles() {
    const std::string& path = Model().dataFilePath;
    // Both files go into one call, each with its own writer, so that they are handled as one save.
    return WriteWholeProjectFiles({{path, WriteModelDataFile},
                                   {PageFilePathToWrite(path), [](int file) { return WritePageFile(file); }}});
}

int AskSaveChanges() {
    const std::string& path = Model().dataFilePath;
    const std::string text = LoadProgramString(kSaveChangesText) +
                             (path.empty() ? LoadProgramString(kUntitledText) : FileNamePart(path));
    const int answer =
        ShowCaptionedMessage(MainWindowOwner(), pellora::MB_YESNOCANCEL | pellora::MB_ICONQUESTION,
                             LoadProgramString(kProgramCaption).c_str(), text.c_str());
    // Yes gives 2, No gives 1, and Cancel or any other answer gives 0. Nothing is saved here; the
    // caller acts on the answer.
    return answer == pellora::IDYES ? 2 : answer == pellora::IDNO ? 1 : 0;
}

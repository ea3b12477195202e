/*
 * Keeps a reference to a project file and one of its steps, and derives names, filters and titles
 * from the product that the file's extension stands for. SetPath with a scan lets ScanSummary fill
 * steps_ from the file; only then can SelectStep check a step against that list. ReadReference
 * runs this sequence for a stored reference and WriteReference stores it again. A file that is not
 * found sets missing_, and the saved paths and step then stand in for the live ones.
 */
#include "framework/OfficeFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "framework/CurrentDataFile.h"
#include "framework/FileExists.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFileTexts.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "framework/TextScan.h"
#include "platform/core/FileLookup.h"

namespace {

// Reference lines and scanned lines are read as the programs' 275-character line buffers hold them.
constexpr std::size_t kLineLimit = 274;

// Products in the order the file dialogs list them: bit 64 down to 1.
constexpr int kFilterOrder[] = {ProductBitPellora, ProductBitYoxen,   ProductBitKelpa, ProductBitZelmar,
                                ProductBitVorn,    ProductBitQuistle, ProductBitBrundo};

const ProductFileTypes* RowOfBit(int bit) {
    for (const ProductFileTypes& row : ProductFileTypeTable)
        if (row.productBit == bit) return &row;
    return nullptr;
}

// The last dot of the file name decides, so dots in folder names do not count. Without an
// extension the result is nullptr, which the callers turn into 0 or an empty result.
const ProductFileTypes* RowOfPath(const std::string& path) {
    std::string name = GetFileNamePart(path);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return nullptr;
    return FindProductFileTypes(std::string_view(name).substr(dot));
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A path is kept whole: a folder may hold paths far longer than a line of the other fields.
std::string TrimmedPath(std::string line) {
    TrimLeft(line);
    TrimRight(line);
    if (line.find_first_not_of(" \t") == std::string::npos) line.clear();
    return line;
}

std::string TrimmedLine(std::string line) {
    // The cut comes before the trimming, so leading blanks use up part of the limit.
    if (line.size() > kLineLimit) line.resize(kLineLimit);
    TrimLeft(line);
    TrimRight(line);
    if (line.find_first_not_of(" \t") == std::string::npos) line.clear();
    return line;
}

}  // namespace

// A '*' at the end of the extension is the place of the step. Step 7 gives "07", step 120 gives
// "120", step -1 just drops the '*', and step 0 gives "in" when there are several steps but "00"
// when there is one. An extension without '*' is used as it is.
std::string MakeStepFileName(const std::string& path, const std::string& extension, int step,
                             bool severalSteps) {
    std::string suffix = extension;
    if (!suffix.empty() && suffix.back() == '*') {
        suffix.pop_back();
        if (step == 0 && severalSteps) {
            suffix += "in";
        } else if (step != -1) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%02d", step);
            suffix += digits;
        }
    }
    std::string stem = GetPathWithoutExtension(path);
    if (stem.empty()) stem = path;
    return stem + suffix;
}

std::string CMVOfficeFile::BuildFilter(std::span<const int> masks) const {
    std::string filter;
    for (int mask : masks) {
        std::string label =
            mask == 63 ? LoadProgramString(IDS_FILTER_ALL_OFFICE) : LoadProgramString(IDS_FILTER_FILES);
        std::string patterns;
        int named = 0;
        for (int bit : kFilterOrder) {
            if (!(mask & bit)) continue;
            const ProductFileTypes* row = RowOfBit(bit);
            if (!patterns.empty()) patterns += ';';
            patterns += std::string("*") + row->archiveExtension + ";*" +
                        row->ProjectExtension(ProjectFileKind::DataFile);
            // Mask 63 has a fixed label, so only its patterns are collected; the names below are
            // for the other masks.
            if (mask == 63) continue;
            // The label grows at its front: "PELLORA Files", "VORN and PELLORA Files", "VORN, YOXEN and ...".
            std::string name = ProductDisplayName(bit);
            if (named == 0)
                label = name + label;
            else if (named == 1)
                label = name + LoadProgramString(IDS_FILTER_AND) + label;
            else
                label = name + LoadProgramString(IDS_FILTER_COMMA) + label;
            ++named;
        }
        filter += label + "|" + patterns + "|";
    }
    return filter;
}

std::string CMVOfficeFile::BuildBrowseTitle(std::span<const int> masks) const {
    std::string select = LoadProgramString(IDS_SELECT_A);
    std::string suffix = LoadProgramString(IDS_FILE_SUFFIX);
    // A power of two has a single bit set: 8 & 7 is 0, while 12 & 11 is 8. Only then is there one
    // product to name in the title.
    if (masks.size() == 1 && masks[0] > 0 && (masks[0] & (masks[0] - 1)) == 0)
        return select + ProductDisplayName(masks[0]) + suffix;
    TrimRight(select);
    return select + suffix;
}

// currentStep_ is left alone, and without a scan steps_ also still describes the previous path, so
// the caller has to select a step afterwards.
void CMVOfficeFile::SetPath(const std::string& path, bool scan) {
    missing_ = 0;
    path_ = path;
    if (scan) ScanSummary();
}

bool CMVOfficeFile::SelectStep(int step) {
    // With an empty list no step can be checked, so any number is accepted but ends as -1, no
    // step. A step that is not in a filled list returns false and leaves the selection as it was.
    if (step == -1 || steps_.empty()) {
        missing_ = 0;
        currentStep_ = -1;
        return true;
    }
    auto it = std::find(steps_.begin(), steps_.end(), step);
    if (it == steps_.end()) return false;
    return SelectStepByIndex(static_cast<int>(it - steps_.begin()));
}

bool CMVOfficeFile::SelectStepByIndex(int index) {
    if (index == -1) {
        missing_ = 0;
        currentStep_ = -1;
        return true;
    }
    if (index < 0 || index >= static_cast<int>(steps_.size())) return false;
    missing_ = 0;
    currentStep_ = steps_[index];
    return true;
}

std::string CMVOfficeFile::GetStepFilePath(ProjectFileKind kind, int step) const {
    return BuildStepFileName(GetProjectExtension(kind), step);
}

// Step -1 stands for the current step. If that is -1 too, the name carries no step at all.
std::string CMVOfficeFile::BuildStepFileName(const std::string& extension, int step) const {
    return MakeStepFileName(path_, extension, step == -1 ? currentStep_ : step, HasSeveralSteps());
}

int CMVOfficeFile::GetStepCount() const {
    return static_cast<int>(steps_.size());
}

int CMVOfficeFile::GetStep(int index) const {
    return index >= 0 && index < GetStepCount() ? steps_[index] : -1;
}

int CMVOfficeFile::GetCurrentStep() const {
    return currentStep_;
}

int CMVOfficeFile::GetCurrentStepIndex() const {
    auto it = std::find(steps_.begin(), steps_.end(), currentStep_);
    // The current step may be left over from an earlier path and be absent from steps_, which
    // gives -1 as well.
    return (currentStep_ == -1 || it == steps_.end()) ? -1 : static_cast<int>(it - steps_.begin());
}

int CMVOfficeFile::GetProductBit() const {
    const ProductFileTypes* row = RowOfPath(path_);
    return row ? row->productBit : 0;
}

// Counts the steps kept by the scan, not the kind of analysis: a file with a single saved step
// gets the plain step number in its names even if its analysis could have more.
bool CMVOfficeFile::HasSeveralSteps() const {
    return steps_.size() > 1;
}

std::string CMVOfficeFile::GetArchiveExtension() const {
    const ProductFileTypes* row = RowOfPath(path_);
    return row ? row->archiveExtension : "";
}

std::vector<std::string> CMVOfficeFile::GetExtensionList() const {
    std::vector<std::string> list;
    // The table's list ends with an empty string, which stops the loop.
    if (const ProductFileTypes* row = RowOfPath(path_))
        for (const char* const* entry = row->recognisedExtensions; **entry; ++entry)
            list.emplace_back(*entry);
    return list;
}

std::string CMVOfficeFile::GetProjectExtension(ProjectFileKind kind) const {
    const ProductFileTypes* row = RowOfPath(path_);
    return row ? row->ProjectExtension(kind) : "";
}

bool CMVOfficeFile::WriteReference(int file) const {
    // A missing file's reference is written back as it was read, so that saving the data file does
    // not lose it. Otherwise the relative path is made from the current data file, against which
    // ReadReference resolves it again.
    std::string path = missing_ ? savedPath_ : path_;
    std::string relative = missing_ ? savedRelativePath_ : MakeRelativePath(CurrentDataFilePath(), path_);
    int step = missing_ ? savedStep_ : currentStep_;
    bool ok = WriteLine(file, "   " + path) == 1;
    // WriteLine stands before ok so that the remaining lines are written even after one has
    // failed.
    ok = WriteLine(file, "   " + relative) == 1 && ok;
    ok = WriteLine(file, "   " + std::to_string(step)) == 1 && ok;
    return ok;
}

// Reads the three lines that WriteReference writes. False means that a line could not be read or,
// with strict, that the file was not found; without strict a missing file is reported and still
// accepted.
bool CMVOfficeFile::ReadReference(int file, bool strict) {
    missing_ = 0;
    std::string line;
    if (ReadLine(file, line) != 1) return false;
    savedPath_ = TrimmedPath(line);
    if (ReadLine(file, line) != 1) return false;
    savedRelativePath_ = TrimmedPath(line);

    bool found = false;
    if (savedPath_.empty() && savedRelativePath_.empty()) {
        Clear();
    } else {
        // Where the file may be now: moved together with the data file, where it was, or beside the
        // data file under its own name after its folder was renamed.
        std::string dataFile = CurrentDataFilePath();
        std::string name = FindFileName(savedRelativePath_.c_str());
        std::vector<std::string> candidates;
        if (!savedRelativePath_.empty()) candidates.push_back(MakeAbsolutePath(dataFile, savedRelativePath_));
        candidates.push_back(pellora::NormalizeSeparators(savedPath_));
        if (!name.empty()) candidates.push_back(MakeAbsolutePath(dataFile, name));
        // The first candidate that exists wins. SetPath scans it at once because the step check at
        // the end needs its steps_.
        for (const std::string& candidate : candidates) {
            if (candidate.empty() || !FileExists(candidate)) continue;
            SetPath(pellora::ResolvePathIgnoringCase(candidate).value_or(candidate), true);
            found = true;
            break;
        }
        if (!found) {
            ShowFormattedMessage(0, IDS_CANNOT_OPEN_THIS_FILE, name.c_str());
            missing_ = 1;
        }
    }

    // The step line is read even for an empty or missing reference, so that the next read of the
    // data file starts behind this reference.
    if (ReadLine(file, line) != 1) return false;
    savedStep_ = 0;
    if (ScanText(TrimmedLine(line).c_str(), "%d", &savedStep_) != 1) savedStep_ = 0;

    if (missing_) return !strict;
    if (!found) return true;  // an empty reference
    if (SelectStep(savedStep_)) return true;
    // SelectStep fails only when steps_ is filled but lacks the step, so index 0 exists here. With
    // steps 0, 5, 10 and a saved 7, the user is told and step 0 is selected.
    ShowFormattedMessage(0, IDS_STEP_NOT_FOUND, savedStep_, path_.c_str(), GetStep(0));
    return SelectStepByIndex(0);
}

bool CMVOfficeFile::IsSameReference(const CMVOfficeFile& other) const {
    // Two missing references are compared by what was read, since path_ was not set from it. A
    // missing and a found one are never the same.
    if (missing_ && other.missing_)
        return pellora::EqualsIgnoringCase(savedPath_, other.savedPath_) &&
               pellora::EqualsIgnoringCase(savedRelativePath_, other.savedRelativePath_) &&
               savedStep_ == other.savedStep_;
    return missing_ == other.missing_ && pellora::EqualsIgnoringCase(path_, other.path_) &&
           currentStep_ == other.currentStep_;
}

CMVOfficeFile& CMVOfficeFile::Assign(const CMVOfficeFile& other) {
    if (this != &other) *this = other;
    return *this;
}

const std::string& CMVOfficeFile::GetPath() const {
    return path_;
}

// Rebuilds steps_ from the data file. The step list is collected whatever the analysis type, and
// the type is judged after the loop, so the two blocks may come in either order. An empty path
// returns false and leaves steps_ untouched; a file that cannot be opened also returns false but
// gets the single default step.
bool CMVOfficeFile::ScanSummary() {
    if (path_.empty()) return false;
    const int product = GetProductBit();
    int file = OpenProjectFile(path_, nullptr, OF_READ);
    bool several = false;
    if (file != kInvalidFileHandle) {
        steps_.clear();
        LineReaderState state;  // the scan may run while another file is being read
        const char* timeKeyword = product == ProductBitBrundo ? "CTIME" : "TIME ";
        std::string line;
        while (ReadLine(file, line, 0, state) == 1) {
            line = TrimmedLine(line);
            if (StartsWith(line, "ANALYSI")) {
                int type = 0;
                if (ReadLine(file, line, 0, state) == 1) ScanText(TrimmedLine(line).c_str(), "%d", &type);
                // The same type number means different things per product. If it could not be
                // read, type stays 0, which counts as several steps for QUISTLE, VORN, PELLORA and
                // ZELMAR but not for KELPA and YOXEN.
                switch (product) {
                    case ProductBitBrundo:
                        several = true;
                        break;
                    case ProductBitQuistle:
                        several = type != 2;
                        break;
                    case ProductBitVorn:
                    case ProductBitPellora:
                        several = type != 1;
                        break;
                    case ProductBitZelmar:
                        several = type != 3;
                        break;
                    case ProductBitKelpa:
                        several = type == 11;
                        break;
                    case ProductBitYoxen:
                        several = type == 2;
                        break;
                    default:
                        break;
                }
            } else if (StartsWith(line, timeKeyword)) {
                int count = 0;
                ScanText(line.c_str(), "%*s %d", &count);
                // The count is tested before reading, so the line after the block is not
                // swallowed. A missing count stays 0 and skips the loop.
                for (int i = 0; i < count && ReadLine(file, line, 0, state) == 1; ++i) {
                    int step = 0, save = 0;
                    // The starred fields are not counted, so 2 is a full match. "5 0.5 10.0 1"
                    // keeps step 5, and a last number of 0 drops it. A malformed row is skipped
                    // but still uses up one of the count.
                    if (ScanText(TrimmedLine(line).c_str(), "%d %*f %*f %d", &step, &save) != 2) continue;
                    if (save != 0) steps_.push_back(step);
                }
            }
        }
        ::close(file);
        ReadLine(file, "clearbuf", 0, state);
        // steps_ may be empty here when no row was marked as saved; SelectStep then settles on no
        // step.
        if (several) return true;
    }
    // An analysis without several steps has one result, whatever the time block listed, and its
    // number depends on the product.
    steps_.assign(1, (product == ProductBitZelmar || product == ProductBitQuistle) ? 1 : 0);
    return file != kInvalidFileHandle;
}

// Resets the saved paths, the step list and the missing mark along with the path.
void CMVOfficeFile::Clear() {
    *this = CMVOfficeFile();
}

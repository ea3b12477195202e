#pragma once
// One file of the product family as the programs refer to it: its path, its product, and the time
// steps its analysis saved. From it come the names of its companions (archive, page file, settings
// file, convergence log, result file of any step) and the three-line reference that other files keep
// to it. The file-open dialog and the step combo box that pick one belong to the dialog layer.

#include <span>
#include <string>
#include <vector>

#include "framework/ProductFileTypes.h"

class CMVOfficeFile {
public:
    CMVOfficeFile() = default;
    virtual ~CMVOfficeFile() = default;
    CMVOfficeFile(const CMVOfficeFile&) = default;
    CMVOfficeFile& operator=(const CMVOfficeFile&) = default;

    // The file-dialog filter of product masks: "label|patterns|" per mask.
    virtual std::string BuildFilter(std::span<const int> masks) const;
    // "Select a PELLORA file" for one product, "Select a file" otherwise.
    virtual std::string BuildBrowseTitle(std::span<const int> masks) const;

    // Sets the path (the missing flag cleared, the current step kept); with scan, reads the saved steps.
    virtual void SetPath(const std::string& path, bool scan);
    // Step -1 (or a file without steps) selects none; an unlisted step is refused and changes nothing.
    virtual bool SelectStep(int step);
    virtual bool SelectStepByIndex(int index);

    // The companion of a kind, for a step (-1: the current step).
    virtual std::string GetStepFilePath(ProjectFileKind kind, int step) const;
    // The path with its extension replaced by `extension`, numbered by step for a pattern ("*").
    virtual std::string BuildStepFileName(const std::string& extension, int step) const;

    virtual int GetStepCount() const;
    virtual int GetStep(int index) const;  // -1 for an index out of range
    virtual int GetCurrentStep() const;
    virtual int GetCurrentStepIndex() const;
    virtual int GetProductBit() const;
    virtual bool HasSeveralSteps() const;
    virtual std::string GetArchiveExtension() const;
    virtual std::vector<std::string> GetExtensionList() const;
    virtual std::string GetProjectExtension(ProjectFileKind kind) const;

    // The three reference lines: path, path relative to the current data file, current step. A
    // reference whose file was missing is written back exactly as it was read.
    virtual bool WriteReference(int file) const;
    // Reads the three lines (with the program's global line reader state) and finds the file: through
    // the relative path, then the stored path, then the bare name in the data file's folder.
    virtual bool ReadReference(int file, bool strict);
    virtual bool IsSameReference(const CMVOfficeFile& other) const;
    virtual CMVOfficeFile& Assign(const CMVOfficeFile& other);
    virtual const std::string& GetPath() const;
    // Reads the saved steps from the data file's ANALYSIS and TIME sections.
    virtual bool ScanSummary();

    void Clear();
    bool IsMissing() const { return missing_ != 0; }
    const std::string& GetSavedPath() const { return savedPath_; }
    const std::string& GetSavedRelativePath() const { return savedRelativePath_; }
    int GetSavedStep() const { return savedStep_; }

private:
    std::string path_;
    std::vector<int> steps_;
    int currentStep_ = -1;
    std::string savedPath_;
    std::string savedRelativePath_;
    int savedStep_ = 0;
    int missing_ = 0;
};

// The name of a step file: path with its extension replaced by `extension`; an extension ending in
// '*' is followed by the step in two or more digits, by "in" for step 0 of a file with several steps,
// and by nothing for step -1.
std::string MakeStepFileName(const std::string& path, const std::string& extension, int step,
                             bool severalSteps);

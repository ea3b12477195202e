#include "drawing/PageFileObjects.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "drawing/CustomStrings.h"
#include "framework/DataFileLines.h"
#include "framework/LineFile.h"

namespace {

// The sketch sections in the order the writer puts them.
constexpr const char* kSketchKeywords[] = {"AXIS", "TEXT", "LINE", "CIRCLE", "ARC", "IMAGE"};
constexpr int kAxisOrder = 0;
constexpr int kTextOrder = 1;
constexpr int kImageOrder = 5;
constexpr float kTextBlockVersion = 3.0f;  // from this version a text has its font lines
constexpr int kAxisDataLines = 4;          // flags, X title, Y title, ranges

std::string FirstWord(const std::string& line) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return std::string();
    std::size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int SketchOrder(const std::string& keyword) {
    for (int i = 0; i < static_cast<int>(std::size(kSketchKeywords)); ++i)
        if (keyword == kSketchKeywords[i]) return i;
    return -1;
}

// Reads past one sketch section, keeping its lines. Numbered sections end with the record whose
// number reaches the count of the keyword line, as their readers end them.
class SectionSkipper {
public:
    SectionSkipper(DataFileLineSource& lines, std::vector<std::string>& kept) : lines_(lines), kept_(kept) {}

    bool Take(std::string& line) {
        if (!lines_.Require(line)) return false;
        kept_.push_back(line);
        return true;
    }

    bool Skip(int order, const std::string& keywordLine, float version) {
        if (order == kAxisOrder) {
            std::string line;
            for (int i = 0; i < kAxisDataLines; ++i)
                if (!Take(line)) return false;
            return true;
        }
        int count = 0;
        if (ScanFields(keywordLine, "%*s %d", &count) != 1) return lines_.Fail(DataFileFault::BadValue);
        if (order == kImageOrder) return SkipPictures(count);
        if (count <= 0) return true;
        for (;;) {
            std::string line;
            if (!Take(line)) return false;
            int number = 0;
            if (ScanFields(line, "%d", &number) != 1) return lines_.Fail(DataFileFault::BadValue);
            if (order == kTextOrder && !SkipTextBlock(line, number, version)) return false;
            if (number >= count) return true;
        }
    }

private:
    // The lines after a text's first line: its face and style lines (files with FILEINFO), then its
    // text lines, which a text numbered 0 does not have.
    bool SkipTextBlock(const std::string& first, int number, float version) {
        std::string line;
        int textLines = 1;
        if (VersionAtLeast(version, kTextBlockVersion)) {
            int n;
            float x, y, size;
            int orientation, weight, kind, flag;
            ScanFields(first, "%d %f %f %f %d %d %d %d %d", &n, &x, &y, &size, &orientation, &weight,
                       &textLines, &kind, &flag);
            if (!Take(line) || !Take(line)) return false;
        } else {
            int n, unit, orientation, weight;
            float x, y, size;
            if (ScanFields(first, "%d %f %f %f %d %d %d", &n, &x, &y, &size, &unit, &orientation, &weight) !=
                7)
                return lines_.Fail(DataFileFault::BadValue);
        }
        if (number == 0) return true;
        for (int i = 0; i < textLines; ++i)
            if (!Take(line)) return false;
        return true;
    }

    // Every entry counts: the objects layer is one line "OBJECT", a picture three lines.
    bool SkipPictures(int count) {
        std::string line;
        for (int i = 0; i < count; ++i) {
            if (!Take(line)) return false;
            if (line == "OBJECT") continue;
            if (!Take(line) || !Take(line)) return false;
        }
        return true;
    }

    DataFileLineSource& lines_;
    std::vector<std::string>& kept_;
};

std::shared_ptr<PageFileObjectSections>& InstalledSections() {
    static std::shared_ptr<PageFileObjectSections> sections;
    return sections;
}

}  // namespace

void KeptObjectSections::BeginRead(PageFileReadMode mode, ObjectOwner owner) {
    sectionsBefore_ = sections_;
    stringsBefore_ = std::make_unique<CCustomStrings>(strings_);
    if (!AppendsObjects(mode)) sections_.clear();
}

int KeptObjectSections::ReadSection(DataFileLineSource& lines, const std::string& line, PageFileReadMode mode,
                                    float version, ObjectOwner owner) {
    std::string keyword = FirstWord(line);
    if (keyword == "CUSTSTRINGS") return ReadCustomStringsSection(lines, line, owner, strings_);
    int order = SketchOrder(keyword);
    if (order < 0) return 1;
    Section section{order, {line}};
    if (!SectionSkipper(lines, section.lines).Skip(order, line, version)) return 0;
    // Objects appended from the other program's file are never written back.
    if (!AppendsObjects(mode)) sections_.push_back(std::move(section));
    return 1;
}

void KeptObjectSections::EndRead(bool succeeded) {
    if (!succeeded) {
        sections_ = std::move(sectionsBefore_);
        if (stringsBefore_) strings_ = *stringsBefore_;
    }
    sectionsBefore_.clear();
    stringsBefore_.reset();
}

int KeptObjectSections::ResetObjects() {
    sections_.clear();
    return 1;
}

int KeptObjectSections::WriteSections(int file) {
    std::vector<const Section*> ordered;
    for (const Section& section : sections_) ordered.push_back(&section);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Section* a, const Section* b) { return a->order < b->order; });
    for (const Section* section : ordered)
        for (const std::string& line : section->lines)
            if (WriteLine(file, line) != 1) return 0;
    return WriteCustomStringsSection(file, strings_);
}

PageFileObjectSections& TheObjectSections() {
    static KeptObjectSections kept(TheCustomStrings());
    std::shared_ptr<PageFileObjectSections>& installed = InstalledSections();
    return installed ? *installed : kept;
}

void InstallObjectSections(std::shared_ptr<PageFileObjectSections> sections) {
    InstalledSections() = std::move(sections);
}

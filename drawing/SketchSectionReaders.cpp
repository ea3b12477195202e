#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "drawing/PageFontSize.h"
#include "drawing/SettingsFields.h"
#include "drawing/SketchSections.h"
#include "framework/CurrentDataFile.h"
#include "framework/DataFileLines.h"
#include "framework/FileExists.h"
#include "framework/PathServices.h"
#include "framework/TextBuffers.h"

namespace {

constexpr float kTextBlockVersion = 3.0f;  // from this version a text has its font lines
constexpr int kInchUnitCode = 5;           // the page unit of an old text's size
constexpr float kPointsPerInch = 72.0f;
constexpr float kInchesPerMillimetre = 0.03937007874015748f;
constexpr int kMaxFontWeight = 1000;
// Points, of either sign; far beyond any page, and its font heights and tenths of a point fit an int.
// A picture's paths are written whole; they are read as long as a path on this system can be.
constexpr std::size_t kPicturePathLength = 4096;
constexpr const char* kObjectsLayerLine = "OBJECT";

bool FiniteValues(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The count of a section's keyword line: a number, not below 0.
bool ReadCount(DataFileLineSource& lines, const std::string& keywordLine, int& count) {
    if (ScanFields(keywordLine, "%*s %d", &count) != 1) return lines.Fail(DataFileFault::BadValue);
    if (count < 0) return lines.Fail(DataFileFault::OutOfRange);
    return true;
}

// The common part of the TEXT, LINE, CIRCLE and ARC readers: the table is replaced (or added to in
// the append modes), and entries are read until one's number reaches the count. `readEntry` reads
// the entry that starts with `line`: it sets the entry's number, and the record when one is to be
// stored; false when the entry is malformed (the fault recorded).
template <class Record, class ReadEntry>
int ReadNumberedSection(DataFileLineSource& lines, const std::string& keywordLine, std::vector<Record>& table,
                        const SketchSectionRead& read, ReadEntry readEntry) {
    int count = 0;
    if (!ReadCount(lines, keywordLine, count)) return 0;
    if (!AppendsObjects(read.mode)) table.clear();
    if (count == 0) return 1;
    for (;;) {
        std::string line;
        if (!lines.Require(line)) return 0;
        int number = 0;
        std::optional<Record> record;
        if (!readEntry(line, number, record)) return 0;
        if (record) {
            record->owner = read.owner;
            record->flag = 1;
            record->number = static_cast<int>(table.size()) + 1;
            table.push_back(std::move(*record));
        }
        if (number >= count) return 1;
    }
}

// A style value of the font record: a byte.
bool SetFontByte(DataFileLineSource& lines, std::uint8_t& field, int value) {
    if (!FitsByte(value)) return lines.Fail(DataFileFault::OutOfRange);
    field = static_cast<std::uint8_t>(value);
    return true;
}

std::string FirstWord(const std::string& line) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return std::string();
    std::size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

int ReadSketchSection(DataFileLineSource& lines, const std::string& line, const SketchSectionRead& read,
                      CCustomStrings& strings) {
    const std::string keyword = FirstWord(line);
    if (keyword == "TEXT") return ReadSketchTextSection(lines, line, read);
    if (keyword == "LINE") return ReadSketchLineSection(lines, line, read);
    if (keyword == "CIRCLE") return ReadSketchCircleSection(lines, line, read);
    if (keyword == "ARC") return ReadSketchArcSection(lines, line, read);
    if (keyword == "IMAGE") return ReadPictureSection(lines, line, read);
    if (keyword == "AXIS") return ReadAxesSection(lines, line, read);
    if (keyword == "CUSTSTRINGS") return ReadCustomStringsSection(lines, line, read.owner, strings);
    return 1;
}

int ReadSketchTextSection(DataFileLineSource& lines, const std::string& keywordLine,
                          const SketchSectionRead& read) {
    auto readText = [&](const std::string& first, int& number, std::optional<SketchText>& record) {
        SketchText text;
        text.font = read.pageFont;
        float x = 0.0f, y = 0.0f, size = 0.0f;
        int orientation = 0, weight = 0, lineCount = 1, kind = 0, flag = 1;
        const bool fontLines = VersionAtLeast(read.version, kTextBlockVersion);
        if (fontLines) {
            // Files of the first versions with font lines end the line after the weight.
            if (ScanFields(first, "%d %f %f %f %d %d %d %d %d", &number, &x, &y, &size, &orientation, &weight,
                           &lineCount, &kind, &flag) < 6)
                return lines.Fail(DataFileFault::BadValue);
        } else {
            int unit = 0;
            if (ScanFields(first, "%d %f %f %f %d %d %d", &number, &x, &y, &size, &unit, &orientation,
                           &weight) != 7)
                return lines.Fail(DataFileFault::BadValue);
            size *= unit == kInchUnitCode ? kPointsPerInch : kPointsPerInch * kInchesPerMillimetre;
        }
        if (!FiniteValues({x, y, size}) || std::fabs(size) > kLargestFontPoints || weight < 0 ||
            weight > kMaxFontWeight || lineCount < 0 ||
            (kind != static_cast<int>(DynTextKind::Plain) &&
             kind != static_cast<int>(DynTextKind::ProjectLabel)))
            return lines.Fail(DataFileFault::OutOfRange);
        if (fontLines) {
            std::string face, style;
            if (!lines.Require(face)) return false;
            TrimLeft(face);
            SetFaceName(text.font, face);
            if (!lines.Require(style)) return false;
            int italic = text.font.italic, charSet = text.font.charSet, pitch = text.font.pitchAndFamily;
            ScanFields(style, "%d %d %d", &italic, &charSet, &pitch);
            if (!SetFontByte(lines, text.font.italic, italic) ||
                !SetFontByte(lines, text.font.charSet, charSet) ||
                !SetFontByte(lines, text.font.pitchAndFamily, pitch))
                return false;
        }
        // The text's lines follow whatever its number, so that none of them is taken for a keyword.
        std::string joined;
        for (int i = 0; i < lineCount; ++i) {
            std::string line;
            if (!lines.Require(line)) return false;
            if (i > 0) joined += "\r\n";
            joined += line;
        }
        if (number == 0) return true;
        text.x = x;
        text.y = y;
        text.size = size;
        text.font.escapement = text.font.orientation = orientation;
        text.font.weight = weight;
        text.kind = static_cast<DynTextKind>(kind);
        if (text.kind == DynTextKind::ProjectLabel) text.dynText = std::make_unique<CDynTextProjID>(joined);
        text.text = std::move(joined);
        record = std::move(text);
        return true;
    };
    return ReadNumberedSection(lines, keywordLine, read.objects.texts, read, readText);
}

int ReadSketchLineSection(DataFileLineSource& lines, const std::string& keywordLine,
                          const SketchSectionRead& read) {
    auto readLine = [&](const std::string& text, int& number, std::optional<SketchLine>& record) {
        SketchLine line;
        int arrowEnd2 = 0, arrowEnd1 = 0, thickness = 1, flag = 1;
        const int fields = ScanFields(text, "%d %f %f %f %f %d %d %d %d", &number, &line.x1, &line.y1,
                                      &line.x2, &line.y2, &arrowEnd2, &arrowEnd1, &thickness, &flag);
        // Five values: a line of the files from before arrowheads and thickness.
        if (fields != 5 && fields != 8 && fields != 9) return lines.Fail(DataFileFault::BadValue);
        if (number == 0 || !FiniteValues({line.x1, line.y1, line.x2, line.y2}))
            return lines.Fail(DataFileFault::OutOfRange);
        if (fields > 5) {
            line.arrowEnd2 = arrowEnd2 != 0;
            line.arrowEnd1 = arrowEnd1 != 0;
            line.thickness = std::clamp(thickness, 1, 2);
        }
        record = line;
        return true;
    };
    return ReadNumberedSection(lines, keywordLine, read.objects.lines, read, readLine);
}

int ReadSketchCircleSection(DataFileLineSource& lines, const std::string& keywordLine,
                            const SketchSectionRead& read) {
    auto readCircle = [&](const std::string& text, int& number, std::optional<SketchCircle>& record) {
        SketchCircle c;
        int flag = 1;
        const int fields = ScanFields(text, "%d %f %f %f %f %d", &number, &c.cx, &c.cy, &c.px, &c.py, &flag);
        if (fields != 5 && fields != 6) return lines.Fail(DataFileFault::BadValue);
        if (!FiniteValues({c.cx, c.cy, c.px, c.py})) return lines.Fail(DataFileFault::OutOfRange);
        if (number != 0) record = c;
        return true;
    };
    return ReadNumberedSection(lines, keywordLine, read.objects.circles, read, readCircle);
}

int ReadSketchArcSection(DataFileLineSource& lines, const std::string& keywordLine,
                         const SketchSectionRead& read) {
    auto readArc = [&](const std::string& text, int& number, std::optional<SketchArc>& record) {
        SketchArc a;
        int flag = 1;
        const int fields = ScanFields(text, "%d %f %f %f %f %f %f %d", &number, &a.cx, &a.cy, &a.x1, &a.y1,
                                      &a.x2, &a.y2, &flag);
        if (fields != 7 && fields != 8) return lines.Fail(DataFileFault::BadValue);
        if (!FiniteValues({a.cx, a.cy, a.x1, a.y1, a.x2, a.y2})) return lines.Fail(DataFileFault::OutOfRange);
        if (number != 0) record = a;
        return true;
    };
    return ReadNumberedSection(lines, keywordLine, read.objects.arcs, read, readArc);
}

int ReadAxesSection(DataFileLineSource& lines, const std::string& keywordLine,
                    const SketchSectionRead& read) {
    // All four lines are read even when the axes are kept, so that no title is taken for a keyword.
    std::string flagsLine, titleX, titleY, rangesLine;
    int flags[6] = {0, 0, 0, 0, 0, 1};
    if (!lines.Require(flagsLine)) return 0;
    if (ScanFields(flagsLine, "%d %d %d %d %d %d", &flags[0], &flags[1], &flags[2], &flags[3], &flags[4],
                   &flags[5]) < 5)
        return lines.Fail(DataFileFault::BadValue);
    if (!lines.Require(titleX) || !lines.Require(titleY) || !lines.Require(rangesLine)) return 0;
    int countX = 0, countY = 0;
    double range[4];
    if (ScanFields(rangesLine, "%d %d %lf %lf %lf %lf", &countX, &countY, &range[0], &range[1], &range[2],
                   &range[3]) != 6)
        return lines.Fail(DataFileFault::BadValue);
    if (countX < 0 || countY < 0 || countX > kMaxAxisIncrementCount || countY > kMaxAxisIncrementCount ||
        !AllFinite(range, 4))
        return lines.Fail(DataFileFault::OutOfRange);

    AxesDisplay& axes = read.axes;
    if (AppendsObjects(read.mode) && (axes.left || axes.right || axes.top || axes.bottom)) return 1;
    axes.owner = read.owner;
    axes.left = flags[0] != 0;
    axes.right = flags[1] != 0;
    axes.top = flags[2] != 0;
    axes.bottom = flags[3] != 0;
    axes.numbers = flags[4] != 0;
    if (axes.left || axes.right || axes.top || axes.bottom) axes.defined = 1;
    TrimLeft(titleX);
    TrimLeft(titleY);
    axes.titleX = LeadingCharacters(titleX, kAxisTitleLength);
    axes.titleY = LeadingCharacters(titleY, kAxisTitleLength);
    axes.incrementCountX = countX;
    axes.incrementCountY = countY;
    axes.xMinimum = range[0];
    axes.xMaximum = range[1];
    axes.yMaximum = range[2];
    axes.yMinimum = range[3];
    return 1;
}

namespace {

// Where the file of a picture is: beside the data file by its relative path, where it was, or by
// its name alone in the data file's folder. False, and the path as it was, when it is none of them.
bool FindPictureFile(PictureNode& node) {
    const std::string dataFile = CurrentDataFilePath();
    const std::string besideDataFile =
        dataFile.empty() ? std::string() : MakeAbsolutePath(dataFile, node.relativePath);
    const std::string byName =
        dataFile.empty() ? std::string() : MakeAbsolutePath(dataFile, GetFileNamePart(node.relativePath));
    for (const std::string& candidate : {besideDataFile, node.path, byName}) {
        if (!candidate.empty() && FileExists(candidate)) {
            node.path = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

int ReadPictureSection(DataFileLineSource& lines, const std::string& keywordLine,
                       const SketchSectionRead& read) {
    int count = 0;
    if (ScanFields(keywordLine, "%*s %d", &count) != 1) return lines.Fail(DataFileFault::BadValue);
    // The file lists the entries from the front to the back.
    std::vector<PictureNode> inFront, behind;
    bool layerSeen = false;
    for (int i = 0; i < count; ++i) {
        std::string line;
        if (!lines.Require(line)) return 0;
        if (line == kObjectsLayerLine) {
            layerSeen = true;
            continue;
        }
        PictureNode node;
        std::string rectangle;
        node.path = LeadingCharacters(line, kPicturePathLength);
        if (!lines.Require(line) || !lines.Require(rectangle)) return 0;
        node.relativePath = LeadingCharacters(line, kPicturePathLength);
        int flag = 1;
        const int fields =
            ScanFields(rectangle, "%f %f %f %f %d", &node.x1, &node.y1, &node.x2, &node.y2, &flag);
        if (fields != 4 && fields != 5) return lines.Fail(DataFileFault::BadValue);
        if (!FiniteValues({node.x1, node.y1, node.x2, node.y2})) return lines.Fail(DataFileFault::OutOfRange);
        node.owner = read.owner;
        node.flag = 1;
        node.placed = 1;
        node.found = FindPictureFile(node);
        node.kind = PictureKindFromExtension(node.path);
        if (ThePictureHooks().loadReadPicture) {
            PictureLoadResult result = ThePictureHooks().loadReadPicture(node);
            if (result == PictureLoadResult::Drop) continue;
            if (result == PictureLoadResult::Fail) return lines.Fail(DataFileFault::UnknownPictureKind);
        }
        if (node.kind == PictureKind::Unsupported || node.kind == PictureKind::ObjectsLayer)
            return lines.Fail(DataFileFault::UnknownPictureKind);
        // Only the program's own file says where its pictures lie around its model drawing.
        (layerSeen || AppendsObjects(read.mode) ? behind : inFront).push_back(std::move(node));
    }
    if (!layerSeen) {
        // A file without the objects layer puts every picture behind the model.
        behind.insert(behind.begin(), std::make_move_iterator(inFront.begin()),
                      std::make_move_iterator(inFront.end()));
        inFront.clear();
    }
    std::vector<PictureNode>& list = read.objects.pictures;  // from the back to the front
    const std::size_t layer = ObjectsLayerPosition(read.objects);
    list.insert(list.begin() + static_cast<long>(std::min(layer + 1, list.size())),
                std::make_move_iterator(inFront.rbegin()), std::make_move_iterator(inFront.rend()));
    list.insert(list.begin(), std::make_move_iterator(behind.rbegin()),
                std::make_move_iterator(behind.rend()));
    return 1;
}

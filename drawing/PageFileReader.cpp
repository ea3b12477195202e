#include "drawing/PageFileReader.h"

#include <unistd.h>

#include <cmath>
#include <cstring>

#include "drawing/DrawingStrings.h"
#include "drawing/GridLine.h"
#include "drawing/PageDefaults.h"
#include "drawing/PageFontSize.h"
#include "drawing/PageHooks.h"
#include "drawing/PageMapping.h"
#include "drawing/SettingsFields.h"
#include "framework/DataFileLines.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/OfficeFile.h"
#include "framework/ProjectFiles.h"
#include "framework/RunningProgram.h"
#include "framework/TextBuffers.h"
#include "framework/UnitTexts.h"
#include "platform/core/FileLookup.h"

namespace {

constexpr float kVersionWithoutFileInfo = 2.0f;
constexpr float kLowestVersion = 5.1f;
constexpr float kFontSizesVersion = 3.0f;  // from this version FONTVIEW has its sizes line

bool StartsWith(const std::string& line, const char* keyword) {
    return StartsWithKeyword(line, keyword, std::strlen(keyword));
}

// Hands each line of the file to `take` until the end of the file. False when a line cannot be read
// or `take` fails.
template <class Take>
bool ForEachLine(DataFileLineSource& lines, Take take) {
    std::string line;
    for (;;) {
        int result = lines.Next(line);
        if (result == 0) return true;
        if (result < 0 || !take(line)) return false;
    }
}

// The version of a FILEINFO data line ("PELLORA 5.20").
bool ReadVersion(DataFileLineSource& lines, std::string& dataLine, float& version) {
    if (!lines.Require(dataLine)) return false;
    float read = 0.0f;
    if (ScanFields(dataLine, "%*s %f", &read) != 1 || !std::isfinite(read))
        return lines.Fail(DataFileFault::BadValue);
    version = VersionAtLeast(read, kLowestVersion) ? read : kLowestVersion;
    return true;
}

// The next line with its leading blanks removed.
bool RequireTrimmed(DataFileLineSource& lines, std::string& line) {
    if (!lines.Require(line)) return false;
    TrimLeft(line);
    return true;
}

// A line of two numbers, each a number as a whole; for a size neither may be negative.
bool ReadPair(DataFileLineSource& lines, double& a, double& b, bool size) {
    std::string line;
    if (!lines.Require(line)) return false;
    double v[2];
    if (ScanNumberFields(line, v, 2) != 2) return lines.Fail(DataFileFault::BadValue);
    if (!AllFinite(v, 2) || (size && (v[0] < 0.0 || v[1] < 0.0)))
        return lines.Fail(DataFileFault::OutOfRange);
    a = v[0];
    b = v[1];
    return true;
}

// The scales line of ENGINEERING: two scales, and the lock flag when a third value is there.
bool ReadScales(DataFileLineSource& lines, EngineeringScale& scale) {
    std::string line;
    if (!lines.Require(line)) return false;
    float h = 0.0f, v = 0.0f;
    int lock = 0;
    int n = ScanFields(line, "%f %f %d", &h, &v, &lock);
    if (n < 2) return lines.Fail(DataFileFault::BadValue);
    if (!IsPositiveFinite(h) || !IsPositiveFinite(v)) return lines.Fail(DataFileFault::OutOfRange);
    scale.horizontalScale = h;
    scale.verticalScale = v;
    if (n == 3) scale.lockScales = lock;
    return true;
}

// PAGE unit line: "IN" (anything beginning with I) or "MM" (second letter M).
bool ReadPaperUnit(DataFileLineSource& lines, PageSetup& page) {
    std::string line;
    if (!RequireTrimmed(lines, line)) return false;
    if (!line.empty() && line[0] == 'I')
        page.unit = EngineeringUnit::Inches;
    else if (line.size() >= 2 && line[1] == 'M')
        page.unit = EngineeringUnit::Millimetres;
    else
        return lines.Fail(DataFileFault::UnknownUnitKeyword);
    return true;
}

// The three lines of PAGE: the unit, the size and the origin. A page that no zoom can draw (beyond the
// coordinate range) is out of range: the programs could not map it.
bool ReadPageLines(DataFileLineSource& lines, PageSetup& page) {
    if (!ReadPaperUnit(lines, page) || !ReadPair(lines, page.width, page.height, true)) return false;
    if (!(LargestZoom(page.unit, page.width, page.height, CoordinateRange::Wide) > 0.0f))
        return lines.Fail(DataFileFault::OutOfRange);
    return ReadPair(lines, page.originX, page.originY, false);
}

// A sibling product's ENGINEERING unit line, which may name any of the five units.
bool ReadAnyEngineeringUnit(DataFileLineSource& lines, EngineeringUnit& unit) {
    std::string line;
    if (!RequireTrimmed(lines, line)) return false;
    const char first = line.empty() ? '\0' : line[0];
    if (first == 'C')
        unit = EngineeringUnit::Centimetres;
    else if (first == 'I')
        unit = EngineeringUnit::Inches;
    else if (first == 'F')
        unit = EngineeringUnit::Feet;
    else if (line.size() >= 2 && line[1] == 'M')
        unit = EngineeringUnit::Millimetres;
    else if (first == 'M')
        unit = EngineeringUnit::Metres;
    else
        return lines.Fail(DataFileFault::UnknownUnitKeyword);
    return true;
}

class PageFileReader {
public:
    PageFileReader(DataFileLineSource& lines, PageFileReadMode mode, PageSettings& settings)
        : lines_(lines), mode_(mode), s_(settings) {}

    // Takes the header section that `line` opens, when the mode reads it. `taken` tells whether it did;
    // false on failure.
    bool ReadHeaderSection(const std::string& line, float version, bool& taken) {
        taken = true;
        if (TakesPageSections()) {
            if (StartsWith(line, "PAGE")) return ReadPageLines(lines_, s_.page);
            if (StartsWith(line, "ENGINEERING")) return ReadEngineering();
        }
        if (TakesViewSections()) {
            if (StartsWith(line, "WINDOW")) return ReadWindow();
            if (StartsWith(line, "VIEW") && mode_ != PageFileReadMode::SettingsWithoutView) return ReadView();
            if (StartsWith(line, "FONTVIEW") && mode_ != PageFileReadMode::SettingsWithoutView)
                return ReadFontView(version);
            if (StartsWith(line, "ZOOM")) return ReadZoom();
            if (StartsWith(line, "GRID")) return ReadGrid();
            if (StartsWith(line, "CUSTCOLORS")) return ReadCustomColours();
        }
        // A view section the mode passes over is still read, into settings nobody keeps, as objects are:
        // no line of it (a face name such as "LINE 1") is then taken for a keyword.
        if (mode_ != PageFileReadMode::Full && IsViewSection(line)) {
            PageSettings unused = s_;
            PageFileReader full(lines_, PageFileReadMode::Full, unused);
            return full.ReadHeaderSection(line, version, taken);
        }
        taken = false;
        return true;
    }

private:
    static bool IsViewSection(const std::string& line) {
        for (const char* keyword : {"WINDOW", "VIEW", "FONTVIEW", "ZOOM", "GRID", "CUSTCOLORS"})
            if (StartsWith(line, keyword)) return true;
        return false;
    }
    bool TakesPageSections() const {
        return mode_ == PageFileReadMode::PageAndObjectsAppend || mode_ == PageFileReadMode::Full ||
               mode_ == PageFileReadMode::SettingsWithoutView;
    }
    bool TakesViewSections() const {
        return mode_ == PageFileReadMode::Full || mode_ == PageFileReadMode::ContourView ||
               mode_ == PageFileReadMode::SettingsWithoutView;
    }

    // The unit letter, the scales and the unit-system name; the name decides the unit system and
    // with it the engineering unit.
    bool ReadEngineering() {
        std::string line;
        if (!RequireTrimmed(lines_, line)) return false;
        char first = line.empty() ? '\0' : line[0];
        if (first == 'C' || first == 'I' || (line.size() >= 2 && line[1] == 'M')) {
            ShowStringMessage(MainWindowOwner(), kStringOnlyMetresAndFeet);
            return lines_.FailReported();
        }
        if (first == 'F') {
            s_.scale.unitSystem = kUnitsBtuFeetHours;
            s_.scale.unit = EngineeringUnit::Feet;
        } else if (first == 'M') {
            s_.scale.unitSystem = kUnitsJoulesMetresSeconds;
            s_.scale.unit = EngineeringUnit::Metres;
        } else {
            return lines_.Fail(DataFileFault::UnknownUnitKeyword);
        }
        if (!ReadScales(lines_, s_.scale)) return false;
        if (!RequireTrimmed(lines_, line)) return false;
        TrimRight(line);
        for (int system = 0; system < kUnitSystemCount; ++system) {
            const std::string& name = GetConductivityUnitText(system);
            if (!name.empty() && pellora::EqualsIgnoringCase(line, name)) {
                s_.scale.unitSystem = system;
                s_.scale.unit =
                    system == kUnitsBtuFeetHours ? EngineeringUnit::Feet : EngineeringUnit::Metres;
                return true;
            }
        }
        return lines_.Fail(DataFileFault::UnknownUnit);
    }

    bool ReadWindow() {
        std::string line;
        if (!lines_.Require(line)) return false;
        int x = 0, y = 0;
        if (ScanFields(line, "%d %d", &x, &y) != 2) return lines_.Fail(DataFileFault::BadValue);
        if (!IsScrollWithinPageLimit(x, y)) return lines_.Fail(DataFileFault::OutOfRange);
        s_.mapping.scrollX = x;
        s_.mapping.scrollY = y;
        return true;
    }

    bool ReadView() {
        std::string line;
        if (!lines_.Require(line)) return false;
        if (mode_ == PageFileReadMode::ContourView) {
            s_.view[ViewOption::ContourSketchObjects] = 1;
            return true;
        }
        for (ViewOption option : {ViewOption::InfiniteSymbols, ViewOption::BoundaryConditions,
                                  ViewOption::InitialConditions, ViewOption::Pictures})
            s_.view[option] = 1;
        ScanViewOptions(line, s_.view);
        return true;
    }

    bool ReadFontView(float version) {
        std::string line;
        if (!RequireTrimmed(lines_, line)) return false;
        LogFont& font = s_.font.font;
        SetFaceName(font, line);
        if (!lines_.Require(line)) return false;
        int weight = font.weight, italic = font.italic, charSet = font.charSet, pitch = font.pitchAndFamily;
        ScanFields(line, "%d %d %d %d", &weight, &italic, &charSet, &pitch);
        SetFontStyle(font, weight, italic, charSet, pitch);
        if (VersionAbove(version, kFontSizesVersion)) {
            if (!lines_.Require(line)) return false;
            float sizes[3] = {s_.font.nodeNumberSize, s_.font.elementNumberSize, s_.font.axesSize};
            ScanFields(line, "%f %f %f", &sizes[0], &sizes[1], &sizes[2]);
            // A size that is no number would be saved in the results program's settings file, which
            // then could not be read again; a huge one overflows the font heights the axes are measured in.
            for (float size : sizes)
                if (!std::isfinite(size) || std::fabs(size) > kLargestFontPoints)
                    return lines_.Fail(DataFileFault::OutOfRange);
            s_.font.nodeNumberSize = sizes[0];
            s_.font.elementNumberSize = sizes[1];
            s_.font.axesSize = sizes[2];
        }
        s_.sketchTextFont = font;
        return true;
    }

    bool ReadZoom() {
        std::string line;
        if (!lines_.Require(line)) return false;
        float zoom = 0.0f;
        if (ScanFields(line, "%f", &zoom) != 1) return lines_.Fail(DataFileFault::BadValue);
        if (!IsPositiveFinite(zoom)) return lines_.Fail(DataFileFault::OutOfRange);
        s_.mapping.zoom = zoom;
        return true;
    }

    bool ReadGrid() {
        std::string line;
        if (!lines_.Require(line)) return false;
        const DataFileFault fault = ScanGridLine(line, s_.grid);
        return fault == DataFileFault::None || lines_.Fail(fault);
    }

    bool ReadCustomColours() {
        std::string line;
        for (std::uint32_t& colour : s_.customColours) {
            if (!lines_.Require(line)) return false;
            int red, green, blue;
            if (ScanFields(line, "%d %d %d", &red, &green, &blue) != 3)
                return lines_.Fail(DataFileFault::BadValue);
            colour = PaletteRgb(red, green, blue);
        }
        return true;
    }

    DataFileLineSource& lines_;
    PageFileReadMode mode_;
    PageSettings& s_;
};

}  // namespace

int ReadPageFileSettings(int file, PageFileReadMode mode, PageSettings& settings,
                         PageFileObjectSections& objects) {
    return ReadPageFileSettings(file, mode, OwnerOfRead(mode), settings, objects);
}

int ReadPageFileSettings(int file, PageFileReadMode mode, ObjectOwner owner, PageSettings& settings,
                         PageFileObjectSections& objects) {
    PageSettings read = settings;
    if (mode == PageFileReadMode::Full || mode == PageFileReadMode::ContourView) {
        ResetPageFont(read.font);
        read.sketchTextFont = read.font.font;
    }
    DataFileLineSource lines(file);
    PageFileReader reader(lines, mode, read);
    // A read without objects still reads past their sections, so that no line of a text is taken
    // for a keyword.
    SketchObjects unusedObjects;
    CCustomStrings unusedStrings;
    PageSettings unusedSettings = read;
    SketchObjectSections skipped(unusedObjects, unusedStrings);
    const bool takesObjects = mode != PageFileReadMode::SettingsWithoutView;
    PageFileObjectSections& sections = takesObjects ? objects : skipped;
    sections.BeginRead(mode, owner, takesObjects ? read : unusedSettings);
    float version = kVersionWithoutFileInfo;
    const bool ok = ForEachLine(lines, [&](std::string& line) {
        TrimLeft(line);
        // The data line of FILEINFO goes on like any other line.
        if (StartsWith(line, "FILEINFO") && !ReadVersion(lines, line, version)) return false;
        bool taken = false;
        if (!reader.ReadHeaderSection(line, version, taken)) return false;
        return taken || sections.ReadSection(lines, line, mode, version, owner) != 0;
    });
    sections.EndRead(ok);
    if (!ok) {
        lines.ShowFailure(MainWindowOwner());
        return 0;
    }
    settings = read;
    return 1;
}

int ReadPageFileSettings(int file, PageFileReadMode mode) {
    return ReadPageFileSettings(file, mode, ThePageSettings(), TheObjectSections());
}

int ReadSketchObjectsFile(int file, PageFileReadMode mode, ObjectOwner owner, PageSettings& settings,
                          PageFileObjectSections& objects) {
    if (file < 0) {
        ReadLine(file, "clearbuf");
        return 0;
    }
    DataFileLineSource lines(file);
    // A reader that takes no header section still reads past the view sections, so that no line of
    // them (a face name such as "LINE Seed JP") is taken for an object section.
    PageSettings unusedSettings = settings;
    PageFileReader header(lines, PageFileReadMode::ContourObjectsAppend, unusedSettings);
    objects.BeginRead(mode, owner, settings);
    float version = kVersionWithoutFileInfo;
    const bool ok = ForEachLine(lines, [&](std::string& line) {
        TrimLeft(line);
        if (StartsWith(line, "FILEINFO")) return ReadVersion(lines, line, version);
        bool taken = false;
        if (!header.ReadHeaderSection(line, version, taken)) return false;
        return taken || objects.ReadSection(lines, line, mode, version, owner) != 0;
    });
    objects.EndRead(ok);
    if (!ok) lines.ShowFailure(MainWindowOwner());
    ReadLine(file, "clearbuf");
    return ok ? 1 : 0;
}

int ReadPageSettings(int file, PageSettings& settings) {
    PageSettings read = settings;
    DataFileLineSource lines(file);
    const bool ok = ForEachLine(lines, [&](std::string& line) {
        TrimLeft(line);
        if (StartsWith(line, "PAGE")) return ReadPageLines(lines, read.page);
        if (StartsWith(line, "ENGINEERING"))
            return ReadAnyEngineeringUnit(lines, read.scale.unit) && ReadScales(lines, read.scale);
        return true;
    });
    if (!ok) {
        lines.ShowFailure(MainWindowOwner());
        return 0;
    }
    settings = read;
    return 1;
}

int ReloadSketchObjects(const std::string& dataFilePath) {
    CMVOfficeFile office;
    office.SetPath(dataFilePath, false);
    if (office.GetProductBit() == 0) return 0;
    const std::string pagePath = office.GetStepFilePath(ProjectFileKind::PageFile, -1);
    const std::string contourPath = office.GetStepFilePath(ProjectFileKind::ContourFile, -1);
    int page = OpenProjectFile(pagePath, nullptr, OF_READ);
    if (page < 0) ShowStringMessage(MainWindowOwner(), kStringCannotReadPageFile);
    int contour = OpenProjectFile(contourPath, nullptr, OF_READ);
    auto closeFiles = [&] {
        if (page >= 0) ::close(page);
        if (contour >= 0) ::close(contour);
    };
    PageFileObjectSections& objects = TheObjectSections();
    PageSettings& settings = ThePageSettings();
    if (!objects.ResetObjects(settings)) {
        closeFiles();
        return 0;
    }
    const PageHooks& hooks = ThePageHooks();
    if (!ReadSketchObjectsFile(page, PageFileReadMode::Full, ObjectOwner::Define, settings, objects)) {
        ShowFormattedMessage(MainWindowOwner(), kStringErrorReadingSketchData, pagePath.c_str());
    } else if (contour < 0) {
        if (hooks.rebuildAxes) hooks.rebuildAxes();
    } else if (!ReadSketchObjectsFile(contour, PageFileReadMode::PageAndObjectsAppend, ObjectOwner::Contour,
                                      settings, objects)) {
        ShowFormattedMessage(MainWindowOwner(), kStringErrorReadingSketchData, contourPath.c_str());
    } else if (hooks.rebuildAxes) {
        hooks.rebuildAxes();
    }
    closeFiles();
    if (hooks.invalidateView) hooks.invalidateView();
    return 1;
}

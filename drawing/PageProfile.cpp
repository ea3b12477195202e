/*
 * Carries the default page settings between a PageSettings record and the text values in one
 * section of a profile store. Loading walks a table that pairs each value's name with a reader;
 * the reader parses the text and stores what it accepts, while the loop gathers failures into one
 * result. Saving formats the same fields in the layout the readers scan, so a change to a format
 * string needs the matching change in its reader. The overloads that take no arguments apply both
 * directions to the program's own record and the current store.
 */
#include "drawing/PageProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "drawing/EngineeringUnitTable.h"
#include "drawing/GridLine.h"
#include "drawing/SettingsFields.h"
#include "drawing/SketchSections.h"
#include "framework/DataFileLines.h"
#include "framework/FormatLine.h"

namespace {

// These names are the stored keys: after renaming one, a value already saved under the old name is
// no longer found.
const char* const kSection = "MVXSettings";
const char* const kPageUnits = "Page Units";
const char* const kPageSize = "Page Size";
const char* const kPageOrigin = "Page Origin";
const char* const kEngineeringUnits = "Engineering Units";
const char* const kEngineeringScale = "Engineering Scale";
const char* const kView = "View";
const char* const kFontName = "Font Name";
const char* const kFontStyle = "Font Style";
const char* const kFontSize = "Font Size";
const char* const kAxisFlags = "Axis Flags";
const char* const kAxisTitleX = "Axis Title X";
const char* const kAxisTitleY = "Axis Title Y";
const char* const kAxisScales = "Axis Scales";
const char* const kGridFlags = "Grid Flags";
const char* const kCustomColors = "Custom Colors";

// The length of the custom colours' text: sixteen "RRGGBB" groups joined by commas.
constexpr std::size_t kColourGroupStride = 7;

// Each reader takes a value that is present and returns false when it breaks its rule; a broken
// value changes nothing.

bool ReadPageUnits(const std::string& text, PageSettings& s) {
    // The loader skips empty values before it calls a reader, so there is a first character to
    // look at.
    if (text[0] == 'I') {
        s.page.unit = EngineeringUnit::Inches;
    } else if (text.compare(0, 2, "MM") == 0) {
        s.page.unit = EngineeringUnit::Millimetres;
    } else {
        return false;
    }
    return true;
}

// Both numbers go into a local array and are checked before either is stored, so a bad second
// number cannot leave a half-changed pair. With `size` set, negative numbers are refused and 0
// passes; "-1 11" is therefore refused as a page size but accepted as an origin.
bool ReadPagePair(const std::string& text, double& a, double& b, bool size) {
    double v[2];
    if (ScanNumberFields(text, v, 2) != 2 || !AllFinite(v, 2)) return false;
    if (size && (v[0] < 0.0 || v[1] < 0.0)) return false;
    a = v[0];
    b = v[1];
    return true;
}

// The unit system follows the unit, as the page file keeps them: feet go with the feet system, and
// metres with one of the two metre systems.
void MatchUnitSystem(EngineeringScale& scale) {
    // Other units leave the system as it is. A record on the feet system that changes to metres
    // gets the joules, metres, seconds system, while one already on a metre system keeps it.
    if (scale.unit == EngineeringUnit::Feet)
        scale.unitSystem = kUnitsBtuFeetHours;
    else if (scale.unit == EngineeringUnit::Metres && scale.unitSystem == kUnitsBtuFeetHours)
        scale.unitSystem = kUnitsJoulesMetresSeconds;
}

bool ReadEngineeringUnits(const std::string& text, PageSettings& s) {
    switch (text[0]) {
        case 'C':
            s.scale.unit = EngineeringUnit::Centimetres;
            break;
        case 'I':
            s.scale.unit = EngineeringUnit::Inches;
            break;
        case 'F':
            s.scale.unit = EngineeringUnit::Feet;
            break;
        default:
            // The two-letter test must come before the single M, or millimetres would be taken for
            // metres. "MM" matches here; "M" alone fails this comparison and goes on to metres.
            if (text.compare(0, 2, "MM") == 0)
                s.scale.unit = EngineeringUnit::Millimetres;
            else if (text[0] == 'M')
                s.scale.unit = EngineeringUnit::Metres;
            else
                return false;
    }
    // Works from the unit just set, so it has to follow the switch. An unknown keyword has already
    // returned, with unit and system both untouched.
    MatchUnitSystem(s.scale);
    return true;
}

bool ReadEngineeringScale(const std::string& text, PageSettings& s) {
    float h = 0.0f, v = 0.0f;
    int lock = 0;
    int n = ScanFields(text, "%f %f %d", &h, &v, &lock);
    // Two numbers are enough: "200 100" sets both scales and keeps the present lock, and only a
    // third number replaces the lock. Both scales are checked before either is stored.
    if (n < 2 || !IsPositiveFinite(h) || !IsPositiveFinite(v)) return false;
    s.scale.horizontalScale = h;
    s.scale.verticalScale = v;
    if (n == 3) s.scale.lockScales = lock;
    return true;
}

bool ReadView(const std::string& text, PageSettings& s) {
    // A short line is no error, because the options without a number keep their values; this
    // reader therefore reports success whatever the text holds.
    ScanViewOptions(text, s.view);
    return true;
}

bool ReadFontStyle(const std::string& text, PageSettings& s) {
    int weight, italic, charSet, pitch;
    // The four variables start without a value, so they may be used only once all four fields have
    // been scanned.
    if (ScanFields(text, "%d %d %d %d", &weight, &italic, &charSet, &pitch) != 4) return false;
    SetFontStyle(s.font.font, weight, italic, charSet, pitch);
    return true;
}

bool ReadFontSize(const std::string& text, PageSettings& s) {
    float node, element, axes;
    if (ScanFields(text, "%f %f %f", &node, &element, &axes) != 3) return false;
    // The page file of a new model takes these sizes; one it would refuse must not get there.
    for (float size : {node, element, axes})
        if (!std::isfinite(size) || std::fabs(size) > kLargestFontPoints) return false;
    // Reached only when all three sizes have passed, so they change together. The check limits the
    // magnitude alone, so a negative size within the limit is kept.
    s.font.nodeNumberSize = node;
    s.font.elementNumberSize = element;
    s.font.axesSize = axes;
    return true;
}

bool ReadAxisFlags(const std::string& text, PageSettings& s) {
    int f[5];
    if (ScanFields(text, "%d %d %d %d %d", f, f + 1, f + 2, f + 3, f + 4) != 5) return false;
    s.axes.left = f[0];
    s.axes.right = f[1];
    s.axes.top = f[2];
    s.axes.bottom = f[3];
    s.axes.numbers = f[4];
    return true;
}

bool ReadAxisScales(const std::string& text, PageSettings& s) {
    int countX = 0, countY = 0, used = 0;
    // %n stores how many characters the two counts took and is not itself counted in the result,
    // hence the 2. In "5 10 0 20 8 0" `used` becomes 4 and the range is scanned from there: x from
    // 0 to 20, y maximum 8, y minimum 0.
    if (ScanFields(text, "%d %d%n", &countX, &countY, &used) != 2) return false;
    double r[4];
    if (ScanNumberFields(std::string_view(text).substr(static_cast<std::size_t>(used)), r, 4) != 4 ||
        !AllFinite(r, 4))
        return false;
    // Counts beyond what a page file holds come back as the most it holds.
    s.axes.incrementCountX = std::clamp(countX, 0, kMaxAxisIncrementCount);
    s.axes.incrementCountY = std::clamp(countY, 0, kMaxAxisIncrementCount);
    s.axes.xMinimum = r[0];
    s.axes.xMaximum = r[1];
    // For y the maximum comes before the minimum, the reverse of x; the saver writes them in this
    // same order.
    s.axes.yMaximum = r[2];
    s.axes.yMinimum = r[3];
    return true;
}

// By the page file's rule, so that a new model's page file can be read again.
bool ReadGridFlags(const std::string& text, PageSettings& s) {
    return ScanGridLine(text, s.grid) == DataFileFault::None;
}

// Each group stands on its own: one that is absent or is not three hex numbers leaves its colour
// as it was and makes the result false, and the loop goes on with the rest. Group 2 starts at 2 *
// 7 = 14 and the last one, group 15, at 105.
bool ReadCustomColors(const std::string& text, PageSettings& s) {
    bool ok = true;
    for (int i = 0; i < kCustomColourCount; ++i) {
        std::size_t at = kColourGroupStride * static_cast<std::size_t>(i);
        unsigned red, green, blue;
        // The bounds test has to come first, so that sscanf is not started beyond the end of the
        // text.
        if (at >= text.size() || std::sscanf(text.c_str() + at, "%2X%2X%2X", &red, &green, &blue) != 3) {
            ok = false;
            continue;
        }
        s.customColours[static_cast<std::size_t>(i)] =
            PaletteRgb(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
    }
    return ok;
}

// Dropping the last comma leaves groups that start 7 characters apart, as ReadCustomColors
// expects. With two digits for each channel, sixteen colours make 16 * 7 - 1 = 111 characters.
std::string FormatCustomColors(const CustomColours& colours) {
    std::string text;
    for (std::uint32_t colour : colours)
        text += FormatLine("%.2X%.2X%.2X,", RedOf(colour), GreenOf(colour), BlueOf(colour));
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace

bool LoadDefaultPageSettings(PageSettings& s, pellora::ProfileStore& profile) {
    // One row of the table. `read` is a plain function pointer, so a lambda used as a reader must
    // capture nothing.
    struct Value {
        const char* name;
        bool (*read)(const std::string& text, PageSettings& s);
    };
    static const Value kValues[] = {
        {kPageUnits, ReadPageUnits},
        {kPageSize, [](const std::string& t,
                       PageSettings& p) { return ReadPagePair(t, p.page.width, p.page.height, true); }},
        {kPageOrigin, [](const std::string& t,
                         PageSettings& p) { return ReadPagePair(t, p.page.originX, p.page.originY, false); }},
        {kEngineeringUnits, ReadEngineeringUnits},
        {kEngineeringScale, ReadEngineeringScale},
        {kView, ReadView},
        {kFontName,
         [](const std::string& t, PageSettings& p) {
             SetFaceName(p.font.font, t);
             return true;
         }},
        {kFontStyle, ReadFontStyle},
        {kFontSize, ReadFontSize},
        {kAxisFlags, ReadAxisFlags},
        {kAxisTitleX,
         [](const std::string& t, PageSettings& p) {
             p.axes.titleX = LeadingCharacters(t, kAxisTitleLength);
             return true;
         }},
        {kAxisTitleY,
         [](const std::string& t, PageSettings& p) {
             p.axes.titleY = LeadingCharacters(t, kAxisTitleLength);
             return true;
         }},
        {kAxisScales, ReadAxisScales},
        {kGridFlags, ReadGridFlags},
        {kCustomColors, ReadCustomColors},
    };
    bool ok = true;
    for (const Value& value : kValues) {
        std::string text = profile.GetString(kSection, value.name, "");
        // The default passed to GetString is empty, so an absent value and one stored empty look
        // alike here; neither counts as a failure.
        if (text.empty()) continue;
        if (!value.read(text, s)) ok = false;
    }
    return ok;
}

bool SaveDefaultPageSettings(const PageSettings& s, pellora::ProfileStore& profile) {
    bool ok = true;
    auto put = [&](const char* name, const std::string& text) {
        // WriteString stands before `ok` so that the store is still called after an earlier
        // failure; the other way round, && would skip the remaining writes.
        ok = profile.WriteString(kSection, name, text) && ok;
    };
    // When the unit is not allowed, nothing is written under this name, so whatever the store held
    // there stays.
    if (IsPaperUnit(s.page.unit))
        put(kPageUnits, EngineeringUnitKeyword(s.page.unit));
    else
        ok = false;
    // Four decimals keep five significant digits: 8.5 is stored as +8.5000e+00, and 123456.7 as
    // +1.2346e+05, which reads back as 123460.
    put(kPageSize, FormatLine("%+12.4e %+12.4e", s.page.width, s.page.height));
    put(kPageOrigin, FormatLine("%+12.4e %+12.4e", s.page.originX, s.page.originY));
    if (IsEngineeringUnit(s.scale.unit))
        put(kEngineeringUnits, EngineeringUnitKeyword(s.scale.unit));
    else
        ok = false;
    put(kEngineeringScale, FormatLine("%+12.4e %+12.4e %1d", static_cast<double>(s.scale.horizontalScale),
                                      static_cast<double>(s.scale.verticalScale), s.scale.lockScales));
    put(kView, FormatViewOptions(s.view));
    put(kFontName, s.font.font.faceName);
    const LogFont& f = s.font.font;
    put(kFontStyle, FormatLine("%5d %3d %3d %3d", f.weight, f.italic, f.charSet, f.pitchAndFamily));
    put(kFontSize,
        FormatLine("%+12.4e %+12.4e %+12.4e", static_cast<double>(s.font.nodeNumberSize),
                   static_cast<double>(s.font.elementNumberSize), static_cast<double>(s.font.axesSize)));
    const AxesDisplay& a = s.axes;
    put(kAxisFlags, FormatLine("%3d %3d %3d %3d %3d", a.left, a.right, a.top, a.bottom, a.numbers));
    put(kAxisTitleX, a.titleX);
    put(kAxisTitleY, a.titleY);
    put(kAxisScales, FormatLine("%5d %5d %+12.4e %+12.4e %+12.4e %+12.4e", a.incrementCountX,
                                a.incrementCountY, a.xMinimum, a.xMaximum, a.yMaximum, a.yMinimum));
    put(kGridFlags, FormatLine("%3d %3d %+12.4e %+12.4e", s.grid.display, s.grid.snap,
                               static_cast<double>(s.grid.spacingX), static_cast<double>(s.grid.spacingY)));
    put(kCustomColors, FormatCustomColors(s.customColours));
    return ok;
}

bool LoadDefaultPageSettings() {
    // A current profile store must exist by now, since the pointer is dereferenced here and in the
    // saver below.
    return LoadDefaultPageSettings(ThePageSettings(), *pellora::CurrentProfileStore());
}

bool SaveDefaultPageSettings() {
    return SaveDefaultPageSettings(ThePageSettings(), *pellora::CurrentProfileStore());
}

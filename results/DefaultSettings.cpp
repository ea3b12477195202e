/*
 * Stores the program's default settings as named values in one profile section and reads them
 * back. Saving takes them from the results model and the page settings and formats groups of
 * numbers into one text per name; reading parses each text and writes into the same two objects. A
 * missing entry leaves the setting it names as it is, so reading can run over values already in
 * place. The two directions have to agree in names, field order and separators, and kStoredView
 * gives both the order of the view values.
 */
#include "results/DefaultSettings.h"

#include <cmath>
#include <string>

#include "drawing/PageSettings.h"
#include "framework/DataFileLines.h"
#include "framework/FormatLine.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsModel.h"

namespace {

constexpr const char* kSection = "MVXSettings";
constexpr int kCustomColourTextStep = 7;  // "RRGGBB," per colour
constexpr std::int32_t kPressureIsoline = 7;
constexpr std::int32_t kTemperatureIsoline = 22;

// The view values the profile keeps, in its order; the material boundaries and the other program's
// sketch objects are not kept.
constexpr ContourViewFlag kStoredView[] = {
    kShowNodes,           kShowElements,         kShowContourLines, kShowIsoline,
    kShowVectors,         kShowSketchObjects,    kShowAxes,         kShowContourShading,
    kShowNodeNumbers,     kShowElementNumbers,   kShowFluxSections, kShowMaterialColours,
    kShowInfiniteSymbols, kShowInfiniteElements, kShowFlowPaths,    kShowBoundaryConditions,
    kShowPictures,        kIsolineParameter,     kShowCoverDetail};
// The format in ReadDefaultSettings has one conversion for each of these 19 values, so a longer
// list needs a longer format there too.
constexpr int kStoredViewCount = static_cast<int>(std::size(kStoredView));

// Six digits in the order red, green, blue: red 255, green 128, blue 0 gives "FF8000". The fixed
// width lets the reader find the custom colours by position.
std::string HexColour(std::uint32_t colour) {
    return FormatLine("%.2X%.2X%.2X", RedOf(colour), GreenOf(colour), BlueOf(colour));
}

bool InList(std::span<const ResultParameter> list, std::int32_t code) {
    for (const ResultParameter& p : list)
        if (p.code == code) return true;
    return false;
}

}  // namespace

int SaveDefaultSettings(pellora::ProfileStore& profile) {
    const ResultsModel& m = TheResultsModel();
    const PageSettings& page = ThePageSettings();
    bool ok = true;
    const auto text = [&](const char* name, const std::string& value) {
        // The write stands to the left of &&, so it is made even after an earlier one has failed;
        // ok only remembers that one did.
        ok = profile.WriteString(kSection, name, value) && ok;
    };
    const auto number = [&](const char* name, int value) {
        ok = profile.WriteInt(kSection, name, value) && ok;
    };

    std::string colours;
    for (std::uint32_t colour : page.customColours) colours += HexColour(colour) + ",";
    // Drops the comma after the last colour, so n colours take 7n - 1 characters.
    colours.pop_back();
    text("Custom Colors", colours);
    // Five significant digits are kept, so a spacing of 0.123456 comes back as 0.12346.
    text("Grid Flags", FormatLine("%3d %3d %+12.4e %+12.4e", page.grid.display, page.grid.snap,
                                  double{page.grid.spacingX}, double{page.grid.spacingY}));
    number("Contour Parameters", m.contour.parameter);
    number("Contour Method", m.contour.colourRampMethod);
    text("Contour Colors", HexColour(m.contour.startColour) + ", " + HexColour(m.contour.endColour));
    std::string view;
    for (int k = 0; k < kStoredViewCount; ++k)
        view += FormatLine(k == 0 ? "%3d" : " %3d", m.view[kStoredView[k]]);
    text("View", view);
    const LogFont& font = page.font.font;
    text("Font Name", font.faceName);
    text("Font Style",
         FormatLine("%5d %3d %3d %3d", font.weight, font.italic, font.charSet, font.pitchAndFamily));
    text("Font Size", FormatLine("%+12.4e %+12.4e %+12.4e %+12.4e %+12.4e", double{page.font.nodeNumberSize},
                                 double{page.font.elementNumberSize}, double{m.contourLabelSize},
                                 double{m.fluxLabelSize}, double{page.font.axesSize}));
    text("Vector Data",
         FormatLine("%5d %+12.4e %+12.4e", m.vectorScale.unit, double{m.vectorScale.maximumArrowLength},
                    double{m.vectorScale.maximumVelocity}));
    text("Graph Variables", FormatLine("%5d %5d", m.graph.yParameter, m.graph.xParameter));
    number("Graph Extract", m.graph.promptId);
    // Goes through unsigned char so that a delimiter byte above 127 is stored as 128 to 255 and
    // not as a negative number.
    number("Graph Delimiter", static_cast<unsigned char>(m.graph.delimiter));
    number("Graph Line Flags", m.graph.lineFlags);
    number("Graph Axis Flags", m.graph.axisFlags);
    number("Graph Font Flags", m.graph.fontStyle);
    text("Graph Font Size", FormatLine("%+12.4e", static_cast<double>(m.graph.fontSize)));
    return ok ? 1 : 0;
}

int SaveDefaultSettings() {
    return SaveDefaultSettings(*pellora::CurrentProfileStore());
}

void ReadDefaultSettings(pellora::ProfileStore& profile) {
    ResultsModel& m = TheResultsModel();
    PageSettings& page = ThePageSettings();
    const auto text = [&](const char* name) { return profile.GetString(kSection, name, ""); };

    std::string value = text("Custom Colors");
    if (!value.empty())
        for (int k = 0; k < kCustomColourCount; ++k) {
            // Colour 2 starts at character 14. A text that ends early leaves the remaining colours
            // as they are, and one unreadable colour does not stop the next.
            const std::size_t at = static_cast<std::size_t>(k * kCustomColourTextStep);
            if (at >= value.size()) break;
            unsigned red = 0, green = 0, blue = 0;
            if (ScanFields(value.substr(at, 6), "%2X%2X%2X", &red, &green, &blue) == 3)
                page.customColours[static_cast<std::size_t>(k)] = PaletteRgb(red, green, blue);
        }

    value = text("Grid Flags");
    if (!value.empty()) {
        // Scanned into a copy, so a short text or a spacing that is zero or not finite changes
        // none of the four values.
        GridSettings grid = page.grid;
        if (ScanFields(value, "%d %d %f %f", &grid.display, &grid.snap, &grid.spacingX, &grid.spacingY) ==
                4 &&
            std::isfinite(grid.spacingX) && std::isfinite(grid.spacingY) && grid.spacingX != 0.0f &&
            grid.spacingY != 0.0f)
            page.grid = grid;
    }

    // A missing entry gives -1 and is ignored, as is a code the list does not hold.
    const int parameter = profile.GetInt(kSection, "Contour Parameters", -1);
    if (parameter >= 0 && InList(ContourParameters(), parameter)) m.contour.parameter = parameter;
    const int method = profile.GetInt(kSection, "Contour Method", -1);
    if (method >= 0) m.contour.colourRampMethod = method;

    value = text("Contour Colors");
    unsigned c[6] = {};
    if (!value.empty() &&
        ScanFields(value, "%2X%2X%2X, %2X%2X%2X", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]) == 6) {
        m.contour.startColour = PaletteRgb(c[0], c[1], c[2]);
        m.contour.endColour = PaletteRgb(c[3], c[4], c[5]);
    }

    value = text("View");
    if (!value.empty()) {
        // Set before the scan for a text that stops short of them: with 15 values both stay on,
        // while a 16th and 17th value overwrite them.
        m.view[kShowBoundaryConditions] = 1;
        m.view[kShowPictures] = 1;
        int v[kStoredViewCount] = {};
        const int n = ScanFields(value, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &v[0],
                                 &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                                 &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18]);
        for (int k = 0; k < n; ++k) {
            if (kStoredView[k] == kIsolineParameter) {
                // This place holds a parameter code, not a switch: 7 or 22 is taken, and another
                // value leaves the present code.
                if (v[k] == kPressureIsoline || v[k] == kTemperatureIsoline) m.view[kIsolineParameter] = v[k];
            } else {
                m.view[kStoredView[k]] = v[k] != 0 ? 1 : 0;
            }
        }
    }

    LogFont& font = page.font.font;
    value = text("Font Name");
    if (!value.empty()) SetFaceName(font, value);
    value = text("Font Style");
    if (!value.empty()) {
        // Starting from the present values lets a short text change only the fields it has.
        int weight = font.weight, italic = font.italic, charSet = font.charSet, pitch = font.pitchAndFamily;
        ScanFields(value, "%d %d %d %d", &weight, &italic, &charSet, &pitch);
        SetFontStyle(font, weight, italic, charSet, pitch);
    }
    value = text("Font Size");
    if (!value.empty()) {
        float s[5] = {page.font.nodeNumberSize, page.font.elementNumberSize, m.contourLabelSize,
                      m.fluxLabelSize, page.font.axesSize};
        ScanFields(value, "%f %f %f %f %f", &s[0], &s[1], &s[2], &s[3], &s[4]);
        // One infinity or NaN makes the whole sum non-finite, so a single test covers the five
        // sizes and refuses them together.
        if (std::isfinite(s[0] + s[1] + s[2] + s[3] + s[4])) {
            page.font.nodeNumberSize = s[0];
            page.font.elementNumberSize = s[1];
            m.contourLabelSize = s[2];
            m.fluxLabelSize = s[3];
            page.font.axesSize = s[4];
        }
    }
    // Has to follow the name and style above, since the sketch text takes the finished font.
    page.sketchTextFont = font;

    value = text("Vector Data");
    int unit = 0;
    double length = 0.0, velocity = 0.0;
    if (!value.empty() && ScanFields(value, "%d %lf %lf", &unit, &length, &velocity) == 3 &&
        std::isfinite(length) && std::isfinite(velocity)) {
        m.vectorScale.unit = unit;
        m.vectorScale.maximumArrowLength = static_cast<float>(length);
        m.vectorScale.maximumVelocity = static_cast<float>(velocity);
    }

    value = text("Graph Variables");
    int y = 0, x = 0;
    if (!value.empty() && ScanFields(value, "%d %d", &y, &x) == 2) {
        // The two codes are checked separately, so a bad one does not cost the other.
        if (InList(GraphYParameters(), y)) m.graph.yParameter = y;
        if (InList(GraphXParameters(), x)) m.graph.xParameter = x;
    }
    m.graph.promptId = profile.GetInt(kSection, "Graph Extract", m.graph.promptId);
    // The mask undoes the save: 167 returns as the byte 0xA7, whether or not char is signed.
    m.graph.delimiter = static_cast<char>(
        profile.GetInt(kSection, "Graph Delimiter", static_cast<unsigned char>(m.graph.delimiter)) & 0xFF);
    m.graph.lineFlags = profile.GetInt(kSection, "Graph Line Flags", m.graph.lineFlags);
    m.graph.axisFlags = profile.GetInt(kSection, "Graph Axis Flags", m.graph.axisFlags);
    m.graph.fontStyle = profile.GetInt(kSection, "Graph Font Flags", m.graph.fontStyle);
    value = text("Graph Font Size");
    float fontSize = 0.0f;
    // The size is a whole number saved in exponent form; it is rounded and not cut, so 11.6 gives
    // 12.
    if (!value.empty() && ScanFields(value, "%f", &fontSize) == 1 && std::isfinite(fontSize))
        m.graph.fontSize = static_cast<std::int32_t>(std::lround(fontSize));
}

void ReadDefaultSettings() {
    ReadDefaultSettings(*pellora::CurrentProfileStore());
}

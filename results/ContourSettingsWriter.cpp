/*
 * Writes the contour settings as text lines to the file handed in, taking them from the results
 * model, the page settings, the sketch objects and the custom strings. WriteContourFile runs the
 * stages of a short-lived ContourFileWriter in a fixed order, and the first line that cannot be
 * written ends the run. Saving also changes the model: the contour stage may store the current
 * step number there, and the label stage rebuilds label tables from the flagged pieces of the
 * current lines. Flux labels are gathered in a copy instead.
 */
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/CustomStrings.h"
#include "drawing/GridLine.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/SketchSections.h"
#include "framework/FormatLine.h"
#include "framework/GlobalArray.h"
#include "framework/LineFile.h"
#include "framework/StringTable.h"
#include "results/ContourSettingsFile.h"
#include "results/ResultsModel.h"

namespace {

constexpr int kProductTagText = 1400;       // the FILEINFO tag
constexpr int kSettingsVersionText = 1001;  // the settings version, "5.20"

// The version written: the program's settings version, as its string table gives it.
double SettingsVersion() {
    // strtod moves `end` only when the text begins with a number, and ignores what follows it, so
    // "5.20" and "5.20 x" both give 5.2. Unreadable, infinite, zero or negative values fall back
    // to kContourFileVersion.
    const std::string text = LoadProgramString(kSettingsVersionText);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(value) && value > 0.0 ? value : kContourFileVersion;
}

// The labelled pieces of a contour-line list, level by level; false when the list cannot grow (what was
// collected stays).
template <class Entry, class Make>
bool CollectLabelledSegments(const ContourLineList& list, pellora::RecordTable<Entry>& labels, Make make) {
    // Without lines there is nothing to collect from, so the labels already in the table stay and
    // are written again.
    if (list.empty()) return true;
    // Emptied first, so a second save replaces the labels instead of adding to them. Lines without
    // a flagged piece therefore leave an empty table.
    if (!ResizeGlobalArray(labels, 0)) return false;
    for (std::size_t level = 0; level < list.size(); ++level)
        for (std::size_t k = 0; k < list[level].Count(); ++k) {
            if (list[level][k].labelFlag == 0) continue;
            const std::size_t count = labels.Count();
            if (!ResizeGlobalArray(labels, static_cast<long>(count + 1))) return false;
            // Pieces flagged at level 0, index 1 and at level 1, index 0 give make(0, 1) and then
            // make(1, 0).
            labels[count] = make(static_cast<std::int32_t>(level), static_cast<std::int32_t>(k));
        }
    return true;
}

// The flux labels of the current flux sections, as section, piece and fraction along the piece.
void CollectFluxLabelPositions(const ResultsModel& m, pellora::RecordTable<FluxLabelPosition>& labels) {
    // Adds to whatever `labels` already holds and does not clear it, unlike
    // CollectLabelledSegments.
    for (std::size_t section = 0; section < m.fluxSegments.size(); ++section)
        for (std::size_t k = 0; k < m.fluxSegments[section].Count(); ++k) {
            const ContourFluxSegment& s = m.fluxSegments[section][k];
            if (s.labelFlag == 0) continue;
            const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
            const double along = std::hypot(s.labelX - s.x1, s.labelY - s.y1);
            // The label's distance from the start of the piece over the piece's length: from (0,0)
            // to (3,4) the length is 5, and a label at (1.5,2) lies 2.5 along, which gives 0.5. A
            // piece of no length would divide by zero and takes 1.0, as does a label farther from
            // the start than the length, so the fraction stays within 0 to 1.
            const double fraction = length == 0.0 || along > length ? 1.0 : along / length;
            const std::size_t count = labels.Count();
            if (!ResizeGlobalArray(labels, static_cast<long>(count + 1))) return;
            labels[count] = {static_cast<std::int32_t>(section), static_cast<std::int32_t>(k),
                             static_cast<float>(fraction)};
        }
}

// Lives for one save and owns neither the file nor the data. The model is held by a non-const
// reference because WriteContour and WriteLabels update it; the page settings are only read.
class ContourFileWriter {
public:
    ContourFileWriter(int file, ResultsModel& m, const PageSettings& page) : file_(file), m_(m), p_(page) {}

    bool WriteHeader() {
        const std::string tag = LoadProgramString(kProductTagText);
        const LogFont& font = p_.font.font;
        const ContourViewFlags& v = m_.view;
        // The && chain fixes the order of the lines and skips the rest after a failure. In each
        // format the conversions must match the arguments in number, order and type; %#2.2f writes
        // 5.2 as "5.20".
        return Put("FILEINFO") &&
               Put(FormatLine("%s %#2.2f", tag.empty() ? kContourFileTag : tag.c_str(), SettingsVersion())) &&
               Put("WINDOW") && Put(FormatLine("%5d %5d", p_.mapping.scrollX, p_.mapping.scrollY)) &&
               Put("VIEW") &&
               Put(FormatLine(
                   "%3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %1d %2d %1d",
                   v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
                   v[14], v[15], v[16], v[17], v[18], v[19], v[20])) &&
               Put("FONTVIEW") && Put(font.faceName) &&
               Put(FormatLine("%5d %3d %3d %3d", font.weight, font.italic, font.charSet,
                              font.pitchAndFamily)) &&
               Put(FormatLine("%+12.4e %+12.4e %+12.4e %+12.4e %+12.4e", double{p_.font.nodeNumberSize},
                              double{p_.font.elementNumberSize}, double{m_.contourLabelSize},
                              double{m_.fluxLabelSize}, double{p_.font.axesSize})) &&
               Put("ZOOM") && Put(FormatLine("%+12.4e", double{p_.mapping.zoom}));
    }

    // While several steps are shown, the contours of the single step read last are kept as they were.
    bool WriteContour() {
        const ContourSettings& c = m_.contour;
        // Only the count and the step depend on how many steps are chosen; the other values are
        // the current ones. With no step the current count goes out with the stored step number.
        std::int32_t count = m_.contourCountRead, step = m_.contourStep;
        if (m_.steps.Count() <= 1) {
            count = c.contourCount;
            // Stored in the model as well, so a later save with several steps still names this
            // one: after saving with step 12 alone, choosing 12 and 15 writes 12 again.
            if (m_.steps.Count() == 1) step = m_.contourStep = m_.steps[0].stepNumber;
        }
        return Put("CONTOUR") &&
               Put(FormatLine("%5d %+12.4e %+12.4e %5d %5d", count, double{c.startValue}, double{c.increment},
                              c.parameter, step)) &&
               Put(FormatLine("%5d %5d %5d %5d %5d %5d %5d %5d", RedOf(c.startColour), GreenOf(c.startColour),
                              BlueOf(c.startColour), RedOf(c.endColour), GreenOf(c.endColour),
                              BlueOf(c.endColour), c.coloursPerInterval, c.colourRampMethod));
    }

    bool WriteLabels() {
        // With several steps or no contour lines the table is not rebuilt, and the labels it holds
        // are written as they are.
        if (m_.steps.Count() == 1 && !m_.contourLines.empty())
            CollectLabelledSegments(m_.contourLines, m_.contourLabels,
                                    [](std::int32_t level, std::int32_t k) {
                                        return ContourLabelEntry{level, k, 0};
                                    });
        if (m_.steps.Count() > 1 && !m_.stepIsolines.empty()) {
            // The labels read for steps not chosen now name no iso-line here; they stay in the file for
            // the time those steps are chosen again.
            const std::int32_t chosen = static_cast<std::int32_t>(m_.steps.Count());
            // Set aside before the rebuild, which empties the table. With 3 steps chosen, entries
            // with index 0 to 2 are dropped and collected afresh, while one with index 5 is
            // carried over. Its index is still past the chosen steps at the next save, so it is
            // kept once each time.
            std::vector<IsolineLabelEntry> unchosen;
            for (const IsolineLabelEntry& e : m_.isolineLabels)
                if (e.stepIndex >= chosen) unchosen.push_back(e);
            const ResultsModel& m = m_;
            CollectLabelledSegments(
                m_.stepIsolines, m_.isolineLabels, [&m](std::int32_t index, std::int32_t k) {
                    // The TIMECONVALUES lines carry this step number and not the index. An index
                    // past the chosen steps gets 0, which keeps the lookup inside the table.
                    const std::int32_t number = static_cast<std::size_t>(index) < m.steps.Count()
                                                    ? m.steps[static_cast<std::size_t>(index)].stepNumber
                                                    : 0;
                    return IsolineLabelEntry{index, k, number};
                });
            for (const IsolineLabelEntry& e : unchosen) {
                const std::size_t count = m_.isolineLabels.Count();
                if (!ResizeGlobalArray(m_.isolineLabels, static_cast<long>(count + 1))) break;
                m_.isolineLabels[count] = e;
            }
        }
        // Each section's count goes before its entries, so the tables must have their final size
        // by now.
        if (!Put(FormatLine("%s %5d", "CONVALUES", static_cast<int>(m_.contourLabels.Count())))) return false;
        for (const ContourLabelEntry& e : m_.contourLabels)
            if (!Put(FormatLine("%5d %5d", e.level, e.segment))) return false;
        if (!Put(FormatLine("%s %5d", "TIMECONVALUES", static_cast<int>(m_.isolineLabels.Count()))))
            return false;
        for (const IsolineLabelEntry& e : m_.isolineLabels)
            if (!Put(FormatLine("%5d %5d", e.stepNumber, e.segment))) return false;
        // The labels read and not yet placed, then those on the current flux sections. They are written
        // from a copy so that saving twice does not list the current labels twice.
        pellora::RecordTable<FluxLabelPosition> flux = m_.fluxLabels;
        CollectFluxLabelPositions(m_, flux);
        if (!Put(FormatLine("%s %5d", "FLUXVALUES", static_cast<int>(flux.Count())))) return false;
        for (const FluxLabelPosition& e : flux)
            if (!Put(FormatLine("%5d %5d %+12.4e", e.section, e.segment, double{e.fraction}))) return false;
        return true;
    }

    // Unlike the label stage, this one leaves the model as it is and only formats values from it
    // and from the page settings.
    bool WriteVectorMaterialsGrid() {
        const VectorScale& s = m_.vectorScale;
        if (!Put("VECTOR") || !Put(FormatLine("%5d %+12.4e %+12.4e", s.unit, double{s.maximumArrowLength},
                                              double{s.maximumVelocity})))
            return false;
        if (!Put(FormatLine("%-10s %5d", "MATERIAL", static_cast<int>(m_.materials.Count())))) return false;
        for (const ContourMaterial& material : m_.materials)
            if (material.number != 0 && !Put(FormatLine(" %5d %5d", material.number, material.hidden)))
                return false;
        return Put("GRID") && Put(GridLineText(p_.grid));
    }

    bool WriteObjectsAndColours() {
        const SketchObjects& objects = TheSketchObjects();
        // These writers put out whole sections to the same file themselves, so their order here is
        // their order in the file.
        if (!WriteAxesSection(file_, p_.axes) || !WriteSketchTextSection(file_, objects) ||
            !WriteSketchLineSection(file_, objects) || !WriteSketchCircleSection(file_, objects) ||
            !WriteSketchArcSection(file_, objects) || !WritePictureSection(file_, objects))
            return false;
        // The keyword fills its ten-column field exactly and has no count after it, unlike the
        // label sections; one red, green and blue line follows for each custom colour.
        if (!Put(FormatLine("%-10s", "CUSTCOLORS"))) return false;
        for (std::uint32_t colour : p_.customColours)
            if (!Put(FormatLine(" %5d %5d %5d", RedOf(colour), GreenOf(colour), BlueOf(colour))))
                return false;
        return WriteCustomStringsSection(file_, TheCustomStrings()) == 1;
    }

    bool WriteFlowPaths() {
        // Counted in a pass of its own because the number stands before the points. Both loops
        // must use the same test: three starts with the second inactive give a count of 2 and two
        // lines.
        int active = 0;
        for (const FlowPathStart& p : m_.flowPaths)
            if (p.active) ++active;
        if (!Put(FormatLine("%s %5d", "FLOWPATH", active))) return false;
        for (const FlowPathStart& p : m_.flowPaths)
            if (p.active && !Put(FormatLine("%+12.4e %+12.4e", double{p.x}, double{p.y}))) return false;
        return true;
    }

private:
    // Turns the line writer's result into a bool for the && chains; any result other than 1 counts
    // as a failure.
    bool Put(const std::string& line) { return WriteTextLine(file_, line) == 1; }

    int file_;
    ResultsModel& m_;
    const PageSettings& p_;
};

}  // namespace

int WriteContourFile(int file) {
    ContourFileWriter writer(file, TheResultsModel(), ThePageSettings());
    // A failure returns 0 but takes nothing back: lines already written stay in the file, and so
    // do the changes made to the model. Opening and closing the file is left to the caller.
    const bool ok = writer.WriteHeader() && writer.WriteContour() && writer.WriteLabels() &&
                    writer.WriteVectorMaterialsGrid() && writer.WriteObjectsAndColours() &&
                    writer.WriteFlowPaths();
    return ok ? 1 : 0;
}

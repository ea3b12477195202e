/*
 * Reads settings files section by section into a working copy and hands that copy to the model
 * only when the end of the file is reached without a fault. ReadContourFileAt opens the file and
 * ReadContourFile chooses the path: the program's own file goes through ContourFileReader, with
 * the sections it does not take passed to the shared object sections, and a page file goes to
 * ReadPageFileSettings. Sections are taken in file order, and the version from FILEINFO steers the
 * ones after it. ApplySavedContourLabels is a later step, useful only once the contour pieces
 * exist.
 */
#include <unistd.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>

#include "drawing/GridLine.h"
#include "drawing/PageDefaults.h"
#include "drawing/PageFileObjects.h"
#include "drawing/PageFileReader.h"
#include "drawing/PageFontSize.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SettingsFields.h"
#include "framework/DataFileLines.h"
#include "framework/LineFile.h"
#include "framework/ProjectFiles.h"
#include "framework/RunningProgram.h"
#include "framework/TextBuffers.h"
#include "results/ContourSettingsFile.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"

namespace {

// Holds until a FILEINFO section is read. Since ReadVersion never gives less than kLowestVersion,
// a section sees either 2.0 or at least 5.1, and the branches for older layouts run only when no
// FILEINFO came before.
constexpr float kVersionWithoutFileInfo = 2.0f;
constexpr float kLowestVersion = 5.1f;
constexpr float kFontSizesVersion = 3.0f;           // from this version FONTVIEW has its sizes line
constexpr float kColourLineVersion = 4.0f;          // from this version CONTOUR has its colour line
constexpr float kNewParameterCodesVersion = 5.04f;  // before it, contour codes were numbered from 0
constexpr int kOldCodeCount = 14;                   // old codes 0 to 13 ...
constexpr int kOldCodeOffset = 6;                   // ... are today's 6 to 19
constexpr int kFadeMethod = 2;
constexpr int kMaxMaterials = 255;  // material numbers are bytes
constexpr std::int32_t kPressureIsoline = 7;
constexpr std::int32_t kTemperatureIsoline = 22;
// The longest list a settings file may give; more labels or paths than any picture can show.
constexpr int kMaxListEntries = 1000000;

// Converting a double beyond the float range is undefined, so this is tested before the cast. A
// NaN fails too, through isfinite.
bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

bool StartsWith(const std::string& line, const char* keyword) {
    return StartsWithKeyword(line, keyword, std::strlen(keyword));
}

// Everything one read of the own file may change, taken whole into the model when it succeeds.
struct ContourFileState {
    PageSettings page;
    ContourViewFlags view{};
    ContourSettings contour{};
    VectorScale vectorScale{};
    float contourLabelSize = 0.0f, fluxLabelSize = 0.0f;
    pellora::RecordTable<ContourLabelEntry> contourLabels;
    pellora::RecordTable<IsolineLabelEntry> isolineLabels;
    pellora::RecordTable<FluxLabelPosition> fluxLabels;
    pellora::RecordTable<FlowPathStart> flowPaths;
    // Unset means that the file had no MATERIAL section, and Apply then leaves the model's
    // materials alone; an empty table would instead replace them.
    std::optional<pellora::RecordTable<ContourMaterial>> materials;  // when the file has MATERIAL
    std::int32_t contourStep = 0;
    std::int32_t contourCountRead = 0;

    // Starts from what is held now, so a section the file leaves out keeps its present values. The
    // materials are not copied; they stay unset until ReadMaterials fills them.
    static ContourFileState Capture(const ResultsModel& m, const PageSettings& page) {
        ContourFileState s;
        s.page = page;
        s.view = m.view;
        s.contour = m.contour;
        s.vectorScale = m.vectorScale;
        s.contourLabelSize = m.contourLabelSize;
        s.fluxLabelSize = m.fluxLabelSize;
        s.contourLabels = m.contourLabels;
        s.isolineLabels = m.isolineLabels;
        s.fluxLabels = m.fluxLabels;
        s.flowPaths = m.flowPaths;
        s.contourStep = m.contourStep;
        s.contourCountRead = m.contourCountRead;
        return s;
    }

    // Moves the tables out, so a state can be applied only once. No value is tested here: every
    // check has to be done while reading.
    void Apply(ResultsModel& m, PageSettings& pageSettings) {
        pageSettings = page;
        m.view = view;
        m.contour = contour;
        m.vectorScale = vectorScale;
        m.contourLabelSize = contourLabelSize;
        m.fluxLabelSize = fluxLabelSize;
        m.contourLabels = std::move(contourLabels);
        m.isolineLabels = std::move(isolineLabels);
        m.fluxLabels = std::move(fluxLabels);
        m.flowPaths = std::move(flowPaths);
        if (materials) m.materials = std::move(*materials);
        m.contourStep = contourStep;
        m.contourCountRead = contourCountRead;
    }
};

// A line of numbers read into a table entry by entry.
template <class T>
bool Append(pellora::RecordTable<T>& table, const T& entry) {
    const std::size_t count = table.Count();
    if (!ResizeGlobalArray(table, static_cast<long>(count + 1))) return false;
    table[count] = entry;
    return true;
}

class ContourFileReader {
public:
    // Keeps references only, so the line source, the state and the model must outlive the reader.
    // The model is read for its steps and materials and never changed here.
    ContourFileReader(DataFileLineSource& lines, ContourFileState& s, const ResultsModel& m)
        : lines_(lines), s_(s), m_(m) {}

    float version = kVersionWithoutFileInfo;

    // Takes the section that `line` opens. `taken` says whether it was one of the own file's.
    bool ReadSection(const std::string& line, bool& taken) {
        // Each reader called below consumes the lines that belong to its section, so the next line
        // asked for is again a possible keyword. A line that fits nothing is no fault: taken is
        // false, the result true, and the caller tries the object sections.
        taken = true;
        if (StartsWith(line, "FILEINFO")) return ReadVersion();
        if (StartsWith(line, "WINDOW")) return ReadWindow();
        if (StartsWith(line, "VIEW")) return ReadView();
        if (StartsWith(line, "FONTVIEW")) return ReadFontView();
        if (StartsWith(line, "ZOOM")) return ReadZoom();
        if (StartsWith(line, "CONTOUR")) return ReadContour();
        // Needs contours from a CONTOUR section before it or from the state held. When ReadContour
        // has dropped them, as for another step, the keyword is not taken and the labels held stay
        // as they are.
        if (StartsWith(line, "CONVALUES") && s_.contour.contourCount > 0) return ReadContourLabels(line);
        if (StartsWith(line, "TIMECONVALUES")) return ReadIsolineLabels(line);
        if (StartsWith(line, "FLUXVALUES")) return ReadFluxLabels(line);
        if (StartsWith(line, "VECTOR")) return ReadVector();
        if (StartsWith(line, "MATERIAL")) return ReadMaterials(line);
        if (StartsWith(line, "GRID")) return ReadGrid();
        if (StartsWith(line, "CUSTCOLORS")) return ReadCustomColours();
        if (StartsWith(line, "FLOWPATH")) return ReadFlowPaths(line);
        taken = false;
        return true;
    }

private:
    bool Bad() { return lines_.Fail(DataFileFault::BadValue); }
    bool OutOfRange() { return lines_.Fail(DataFileFault::OutOfRange); }

    // The count on a keyword line ("FLUXVALUES     3").
    bool Count(const std::string& keywordLine, int maximum, int& count) {
        // The keyword itself is skipped, so "FLUXVALUES 3" gives 3. Only the upper limit is
        // tested: a negative count passes, and the list readers then run no loop and end with an
        // empty list.
        if (ScanFields(keywordLine, "%*s %d", &count) != 1) return Bad();
        if (count > maximum) return OutOfRange();
        return true;
    }

    // The number of the first chosen step, or 0 when none is chosen.
    std::int32_t FirstStepNumber() const { return m_.steps.Count() > 0 ? m_.steps[0].stepNumber : 0; }

    bool ReadVersion() {
        std::string line;
        if (!lines_.Require(line)) return false;
        float read = 0.0f;
        if (ScanFields(line, "%*s %f", &read) != 1 || !std::isfinite(read)) return Bad();
        // Anything below 5.1 is raised to it: 4.0 is read as 5.1, while 5.20 stays.
        version = VersionAtLeast(read, kLowestVersion) ? read : kLowestVersion;
        return true;
    }

    bool ReadWindow() {
        std::string line;
        if (!lines_.Require(line)) return false;
        int x = 0, y = 0;
        if (ScanFields(line, "%d %d", &x, &y) != 2) return Bad();
        if (!IsScrollWithinPageLimit(x, y)) return OutOfRange();
        s_.page.mapping.scrollX = x;
        s_.page.mapping.scrollY = y;
        return true;
    }

    // Switches that came after the first files turn on when a shorter line leaves them out.
    bool ReadView() {
        std::string line;
        if (!lines_.Require(line)) return false;
        for (ContourViewFlag on : {kShowDefineSketchObjects, kShowInfiniteSymbols, kShowInfiniteElements,
                                   kShowFlowPaths, kShowBoundaryConditions})
            s_.view[on] = 1;
        // The scan below fills v[0] to v[20], so the array needs at least 21 places; the format
        // and the arguments have to grow together with the flags.
        std::array<int, kContourViewFlagCount> v{};
        const int n =
            ScanFields(line, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &v[0], &v[1],
                       &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13],
                       &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20]);
        for (int k = 0; k < n; ++k) {
            if (k == kIsolineParameter) {
                // This slot is a parameter code, not a switch. A code other than 7 or 22 is passed
                // over and the held one stays, without ending the read.
                if (v[k] == kPressureIsoline || v[k] == kTemperatureIsoline) s_.view[k] = v[k];
            } else {
                s_.view[k] = v[k] != 0 ? 1 : 0;
            }
        }
        return true;
    }

    bool ReadFontView() {
        std::string line;
        if (!lines_.Require(line)) return false;
        TrimLeft(line);
        LogFont& font = s_.page.font.font;
        SetFaceName(font, line);
        if (!lines_.Require(line)) return false;
        // The present values are the starting point, so fields missing from the line stay
        // unchanged; for that reason the scan result is not tested.
        int weight = font.weight, italic = font.italic, charSet = font.charSet, pitch = font.pitchAndFamily;
        ScanFields(line, "%d %d %d %d", &weight, &italic, &charSet, &pitch);
        SetFontStyle(font, weight, italic, charSet, pitch);
        if (VersionAbove(version, kFontSizesVersion)) {
            if (!lines_.Require(line)) return false;
            // A short line leaves the later sizes at their present values. All five are checked
            // before any is stored, and the sign is ignored, so only the magnitude is limited.
            float sizes[5] = {s_.page.font.nodeNumberSize, s_.page.font.elementNumberSize,
                              s_.contourLabelSize, s_.fluxLabelSize, s_.page.font.axesSize};
            ScanFields(line, "%f %f %f %f %f", &sizes[0], &sizes[1], &sizes[2], &sizes[3], &sizes[4]);
            // Beyond the largest sketch text size the label widths overflow when they are measured.
            for (float size : sizes)
                if (!std::isfinite(size) || std::fabs(size) > kLargestFontPoints) return OutOfRange();
            s_.page.font.nodeNumberSize = sizes[0];
            s_.page.font.elementNumberSize = sizes[1];
            s_.contourLabelSize = sizes[2];
            s_.fluxLabelSize = sizes[3];
            s_.page.font.axesSize = sizes[4];
        }
        s_.page.sketchTextFont = font;
        return true;
    }

    bool ReadZoom() {
        std::string line;
        if (!lines_.Require(line)) return false;
        float zoom = 0.0f;
        if (ScanFields(line, "%f", &zoom) != 1) return Bad();
        if (!IsPositiveFinite(zoom)) return OutOfRange();
        s_.page.mapping.zoom = zoom;
        return true;
    }

    bool ReadContour() {
        ContourSettings& c = s_.contour;
        s_.contourStep = FirstStepNumber();
        std::string line;
        if (!lines_.Require(line)) return false;
        // The step is preset to the first chosen one, because the fifth field may be missing: four
        // values are enough, and the contours then count as saved for that step.
        int count = 0, code = 0, step = s_.contourStep;
        float start = 0.0f, increment = 0.0f;
        if (ScanFields(line, "%d %f %f %d %d", &count, &start, &increment, &code, &step) < 4) return Bad();
        if (count < 0 || !std::isfinite(start) || !std::isfinite(increment)) return OutOfRange();
        // Files without a FILEINFO before this section use the old numbering: 0 becomes 6 and 13
        // becomes 19, while 14 or -1 falls back to 6.
        if (version < kNewParameterCodesVersion)
            code = code >= 0 && code < kOldCodeCount ? code + kOldCodeOffset : kOldCodeOffset;
        // A code that is not in the list leaves the present parameter in force, although the
        // count, start and increment below are still taken.
        for (const ResultParameter& p : ContourParameters())
            if (p.code == code) {
                c.parameter = code;
                break;
            }
        c.contourCount = count;
        c.startValue = start;
        c.increment = increment;
        s_.contourCountRead = count;
        // With one chosen step the saved contours must belong to it. If step 5 is chosen and the
        // file says 3, contourCount becomes 0 and contourStep 5, while contourCountRead keeps the
        // file's count. With several steps, or none, the file's step is taken as it is.
        if (m_.steps.Count() == 1 && step != FirstStepNumber()) {
            // The contours were saved for another step: they and their labels are not restored.
            c.contourCount = 0;
            s_.contourStep = FirstStepNumber();
        } else {
            s_.contourStep = step;
        }
        if (VersionAtLeast(version, kColourLineVersion)) {
            if (!lines_.Require(line)) return false;
            int v[8] = {255, 255, 255, 255, 255, 0, c.coloursPerInterval, c.colourRampMethod};
            ScanFields(line, "%d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                       &v[7]);
            for (int k = 0; k < 6; ++k)
                if (v[k] < 0 || v[k] > 255) return OutOfRange();
            c.startColour = PaletteRgb(v[0], v[1], v[2]);
            c.endColour = PaletteRgb(v[3], v[4], v[5]);
            c.coloursPerInterval = v[6];
            c.colourRampMethod = v[7];
        } else {
            // Before colours were kept: white to yellow, faded, one colour per interval; the levels ran
            // downwards from the starting value.
            c.startColour = PaletteRgb(255, 255, 255);
            c.endColour = PaletteRgb(255, 255, 0);
            c.colourRampMethod = kFadeMethod;
            c.coloursPerInterval = 1;
            // Turns falling levels into rising ones over the same span: start 100, increment -10
            // and 5 contours become start 50 and increment 10.
            if (c.increment < 0.0f) {
                c.startValue = c.startValue + static_cast<float>(c.contourCount) * c.increment;
                c.increment = -c.increment;
            }
        }
        return true;
    }

    bool ReadContourLabels(const std::string& keywordLine) {
        int count = 0;
        if (!Count(keywordLine, kMaxListEntries, count)) return false;
        if (version < kColourLineVersion) return true;  // the entries are passed over as stray lines
        // Filled apart and moved in at the end, so the labels held are replaced as a whole. Level
        // and segment are not checked here; ApplySavedContourLabels tests them against the pieces
        // that exist when it runs.
        pellora::RecordTable<ContourLabelEntry> labels;
        if (!ResizeGlobalArray(labels, 0)) return lines_.FailReported();
        for (int k = 0; k < count; ++k) {
            std::string line;
            if (!lines_.Require(line)) return false;
            ContourLabelEntry e{};
            if (ScanFields(line, "%d %d", &e.level, &e.segment) != 2) return Bad();
            if (!Append(labels, e)) return lines_.FailReported();
        }
        s_.contourLabels = std::move(labels);
        return true;
    }

    bool ReadIsolineLabels(const std::string& keywordLine) {
        int count = 0;
        if (!Count(keywordLine, kMaxListEntries, count)) return false;
        pellora::RecordTable<IsolineLabelEntry> labels;
        if (!ResizeGlobalArray(labels, 0)) return lines_.FailReported();
        // Doubles as the index for a step that is not chosen, being one past the last. With steps
        // 2, 5 and 9 chosen, step 5 gets index 1 and step 7 gets index 3, which names no iso-line
        // list.
        const std::int32_t chosen = static_cast<std::int32_t>(m_.steps.Count());
        for (int k = 0; k < count; ++k) {
            std::string line;
            if (!lines_.Require(line)) return false;
            IsolineLabelEntry e{};
            if (ScanFields(line, "%d %d", &e.stepNumber, &e.segment) != 2) return Bad();
            e.stepIndex = chosen;  // a step that is not chosen: the label names no iso-line
            for (std::int32_t i = 0; i < chosen; ++i)
                if (m_.steps[static_cast<std::size_t>(i)].stepNumber == e.stepNumber) {
                    e.stepIndex = i;
                    break;
                }
            if (!Append(labels, e)) return lines_.FailReported();
        }
        s_.isolineLabels = std::move(labels);
        return true;
    }

    bool ReadFluxLabels(const std::string& keywordLine) {
        int count = 0;
        if (!Count(keywordLine, kMaxListEntries, count)) return false;
        pellora::RecordTable<FluxLabelPosition> labels;
        if (!ResizeGlobalArray(labels, 0)) return lines_.FailReported();
        for (int k = 0; k < count; ++k) {
            std::string line;
            if (!lines_.Require(line)) return false;
            FluxLabelPosition e{};
            if (ScanFields(line, "%d %d %f", &e.section, &e.segment, &e.fraction) != 3) return Bad();
            if (!std::isfinite(e.fraction)) return OutOfRange();
            if (!Append(labels, e)) return lines_.FailReported();
        }
        s_.fluxLabels = std::move(labels);
        return true;
    }

    bool ReadVector() {
        std::string line;
        if (!lines_.Require(line)) return false;
        int unit = 0;
        // Read as doubles so that a value such as 1e39, too large for a float, can be told apart
        // and refused before it is narrowed.
        double length = 0.0, velocity = 0.0;
        if (ScanFields(line, "%d %lf %lf", &unit, &length, &velocity) != 3) return Bad();
        // The scale is kept in floats: a value beyond them would be saved as one that cannot be read.
        if (!FitsFloat(length) || !FitsFloat(velocity)) return OutOfRange();
        if (length < 0.0 || velocity < 0.0) return OutOfRange();  // an arrow has no negative length
        s_.vectorScale.unit = unit;
        s_.vectorScale.maximumArrowLength = static_cast<float>(length);
        s_.vectorScale.maximumVelocity = static_cast<float>(velocity);
        return true;
    }

    // The hidden flag of every material; the data file gives the rest of each record. With the mesh
    // read, a file that counts other materials belongs to another problem.
    bool ReadMaterials(const std::string& keywordLine) {
        int count = 0;
        if (!Count(keywordLine, kMaxMaterials, count)) return false;
        const std::size_t meshMaterials = m_.materials.Count();
        // Count lets negative numbers through, so they are caught here before the resize. Without
        // a mesh any count up to 255 is accepted, 0 included.
        if (count < 0 || (meshMaterials > 0 && static_cast<std::size_t>(count) != meshMaterials))
            return OutOfRange();
        // Starts from a copy of the model's records, so only number and hidden change and the rest
        // of each record survives.
        pellora::RecordTable<ContourMaterial> materials = m_.materials;
        if (!ResizeGlobalArray(materials, count)) return lines_.FailReported();
        for (int k = 0; k < count; ++k) {
            std::string line;
            if (!lines_.Require(line)) return false;
            int number = 0, hidden = 0;
            if (ScanFields(line, "%d %d", &number, &hidden) != 2) return Bad();
            if (number < 1 || number > count) return OutOfRange();
            ContourMaterial& material = materials[static_cast<std::size_t>(number - 1)];
            material.number = static_cast<std::uint8_t>(number);
            material.hidden = hidden != 0 ? 1 : 0;
            // The entry with the highest number ends the section, even before count lines are
            // read. With count 5, lines for 2 and 5 are enough; the others keep the flags they
            // had.
            if (number == count) break;
        }
        s_.materials = std::move(materials);
        return true;
    }

    bool ReadGrid() {
        std::string line;
        if (!lines_.Require(line)) return false;
        const DataFileFault fault = ScanGridLine(line, s_.page.grid);
        return fault == DataFileFault::None || lines_.Fail(fault);
    }

    bool ReadCustomColours() {
        std::string line;
        // Needs one line for each colour slot. A fault midway leaves earlier slots changed, but
        // only in the working copy, which ReadOwnFile then drops.
        for (std::uint32_t& colour : s_.page.customColours) {
            if (!lines_.Require(line)) return false;
            int red = 0, green = 0, blue = 0;
            if (ScanFields(line, "%d %d %d", &red, &green, &blue) != 3) return Bad();
            if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
                return OutOfRange();
            colour = PaletteRgb(red, green, blue);
        }
        return true;
    }

    bool ReadFlowPaths(const std::string& keywordLine) {
        int count = 0;
        if (!Count(keywordLine, kMaxListEntries, count)) return false;
        pellora::RecordTable<FlowPathStart> paths;
        if (!ResizeGlobalArray(paths, 0)) return lines_.FailReported();
        for (int k = 0; k < count; ++k) {
            std::string line;
            if (!lines_.Require(line)) return false;
            FlowPathStart p{};
            if (ScanFields(line, "%f %f", &p.x, &p.y) != 2) return Bad();
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return OutOfRange();
            p.active = 1;
            if (!Append(paths, p)) return lines_.FailReported();
        }
        s_.flowPaths = std::move(paths);
        return true;
    }

    DataFileLineSource& lines_;
    ContourFileState& s_;
    const ResultsModel& m_;
};

// Hands each line of the file to `take` until the end of the file. False when a line cannot be read
// or `take` fails.
template <class Take>
bool ForEachLine(DataFileLineSource& lines, Take take) {
    std::string line;
    for (;;) {
        // Above 0 is a line, 0 the end and below 0 a failure. The sections draw their own lines
        // from the same source while take runs, so this loop sees only what they leave.
        const int result = lines.Next(line);
        if (result == 0) return true;
        if (result < 0 || !take(line)) return false;
    }
}

int ReadOwnFile(int file, const std::string& fileName) {
    ResultsModel& m = TheResultsModel();
    PageSettings& page = ThePageSettings();
    ContourFileState state = ContourFileState::Capture(m, page);
    // The font is the exception to keeping what is held: without a FONTVIEW section the reset
    // values apply. The order matters, as the label sizes are copied from the axes size just
    // reset.
    ResetPageFont(state.page.font);
    state.contourLabelSize = state.fluxLabelSize = state.page.font.axesSize;
    state.page.sketchTextFont = state.page.font.font;

    DataFileLineSource lines(file);
    ContourFileReader reader(lines, state, m);
    PageFileObjectSections& objects = TheObjectSections();
    const PageFileReadMode mode = PageFileReadMode::ContourView;
    objects.BeginRead(mode, kResultsOwnObjects, state.page);
    // The own sections come first; what they do not take goes to the object sections with the
    // version known so far. A 0 from there ends the read, as does a false from the reader.
    const bool ok = ForEachLine(lines, [&](std::string& line) {
        TrimLeft(line);
        bool taken = false;
        if (!reader.ReadSection(line, taken)) return false;
        return taken || objects.ReadSection(lines, line, mode, reader.version, kResultsOwnObjects) != 0;
    });
    // Called on success and on failure alike, with the result, so that the BeginRead above is
    // closed before the message or the model update.
    objects.EndRead(ok);
    if (!ok) {
        lines.ShowFailure(MainWindowOwner(), kContourFileUnreadableMessage, fileName);
        return 0;
    }
    state.Apply(m, page);
    return 1;
}

}  // namespace

int ReadContourFile(int file, PageFileReadMode mode, const std::string& fileName) {
    if (mode == PageFileReadMode::ContourView) return ReadOwnFile(file, fileName);
    if (ReadPageFileSettings(file, mode, kDefineProgramObjects, ThePageSettings(), TheObjectSections()) != 1)
        return 0;
    if (mode == PageFileReadMode::Full) {
        // The model-definition program's own view switches mean nothing here.
        ContourViewFlags& view = TheResultsModel().view;
        view[kShowInfiniteSymbols] = 1;
        view[kShowBoundaryConditions] = 1;
    }
    return 1;
}

int ReadContourFileAt(const std::string& path, PageFileReadMode mode, bool& opened) {
    const int file = OpenProjectFile(path, nullptr, OF_READ);
    opened = file >= 0;
    if (!opened) return 0;
    ResetLineReader();
    const int read = ReadContourFile(file, mode, path);
    // Emptied again before the close, because the system may give the same descriptor number to
    // the next file opened.
    ReadLine(file, "clearbuf");
    ::close(file);
    return read;
}

// Only sets flags and never clears any. It has to run after the contour lines and step iso-lines
// have been computed; on empty lists it marks nothing.
void ApplySavedContourLabels() {
    ResultsModel& m = TheResultsModel();
    const auto mark = [](ContourLineList& list, std::int32_t level, std::int32_t segment) {
        // Saved labels can name pieces that are gone, so both indexes are tested, the sign first,
        // since a negative value would turn into a huge size_t.
        if (level < 0 || static_cast<std::size_t>(level) >= list.size()) return;
        pellora::RecordTable<ContourSegment>& pieces = list[static_cast<std::size_t>(level)];
        if (segment < 0 || static_cast<std::size_t>(segment) >= pieces.Count()) return;
        pieces[static_cast<std::size_t>(segment)].labelFlag = 1;
    };
    if (m.steps.Count() == 1)
        for (const ContourLabelEntry& e : m.contourLabels) mark(m.contourLines, e.level, e.segment);
    if (m.steps.Count() > 1)
        for (const IsolineLabelEntry& e : m.isolineLabels) mark(m.stepIsolines, e.stepIndex, e.segment);
}

/*
 * Writes the whole model as text: a fixed sequence of sections, each a keyword line followed by
 * its data lines. WriteModelDataFile refuses an unallocated model, switches to the C locale and
 * runs one DataFileWriter, whose section methods are chained so that the first line that fails
 * ends the write. Numbered tables go out with their highest record number as the count and without
 * their empty slots. Record tables are locked while their rows are formatted, and the blocks
 * inside a record are locked within that. Many of the floats go through helpers that add digits
 * until the text reads back as the same value.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "curves/CFuncFredXing.h"
#include "framework/CLocaleScope.h"
#include "framework/FormatLine.h"
#include "framework/GlobalLockGuard.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "framework/TextScan.h"
#include "framework/UnitTexts.h"
#include "model/AnalysisCodes.h"
#include "model/ModelDataFile.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"

namespace {

// Used when the program's string table gives no positive number for the version.
constexpr float kDefaultFormatVersion = 5.20f;
// Both widths are minimums: PaddedText fills a shorter text up to them and leaves a longer one
// whole.
constexpr int kTitleWidth = 80;
constexpr int kStampWidth = 24;

// A text field of a record as one line's worth of text: up to its terminator (or the end of the
// field), with line breaks turned into blanks so that a text can never split its line in two.
std::string FieldText(const char* field, std::size_t size) {
    std::string text(field, strnlen(field, size));
    // Each break character is replaced by one blank, so the length stays the same and a CR LF pair
    // becomes two blanks.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// The text followed by blanks up to `width` characters; the text is UTF-8 here and one byte per
// character in the file, so characters are counted, not bytes.
std::string PaddedText(const std::string& text, int width) {
    int characters = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "é" is the two
    // bytes C3 A9 but counts as one, so a width of 80 adds 79 blanks to it.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    std::string padded = text;
    if (characters < width) padded.append(static_cast<std::size_t>(width - characters), ' ');
    return padded;
}

// A boundary function's code as the file's base type and option flag: the "no outflow" and "head at
// elevation" variants are their base type with the option set.
void WrittenBoundaryType(BoundaryFunctionType code, int& type, int& option) {
    switch (code) {
        case BoundaryFunctionType::HeadNoOutflow:
            type = 1;
            option = 1;
            break;
        case BoundaryFunctionType::UnitFluxHeadAtElevation:
            type = 3;
            option = 1;
            break;
        case BoundaryFunctionType::HeadVolumeNoOutflow:
            type = 6;
            option = 1;
            break;
        // Any other code is its own base type and is written as its number with the option off.
        default:
            type = static_cast<int>(code);
            option = 0;
            break;
    }
}

// The records a block really holds of those a count claims: a count beyond the block would read
// memory that is not there.
template <class T>
std::size_t AvailableRecords(std::int32_t count, const RecordBlock<T>& block) {
    // This has to come before the cast below: a negative count turned into std::size_t would
    // become huge, and the minimum would then be the block's full capacity.
    if (count <= 0 || !block) return 0;
    return std::min<std::size_t>(static_cast<std::size_t>(count), block.capacity);
}

// The count a numbered section is written with: its highest record number. The reader takes lines up
// to the one of that number, so empty slots after it must not count.
template <class T>
std::size_t HighestNumber(pellora::RecordTable<T>& table) {
    GlobalLockGuard<T> records(table);
    // Stays 0 for a table without a numbered record, and the reader then expects no lines at all.
    // Slots numbered 0 are unused and cannot raise it.
    std::size_t highest = 0;
    for (std::size_t i = 0; i < table.Count(); ++i)
        if (records[i].number > 0) highest = std::max(highest, static_cast<std::size_t>(records[i].number));
    return highest;
}

// Widening a float to double is exact, so the formatted digits are those of the stored value.
double D(float value) {
    return static_cast<double>(value);
}

// Whether a text reads back as the value.
bool ReadsBackAs(const std::string& text, float value) {
    float back = 0.0f;
    // Exact equality is intended, since the question is whether the file gives back the same
    // float. A NaN equals nothing, itself included, so it is reported as not reading back.
    return ScanText(text.c_str(), "%f", &back) == 1 && back == value;
}

// A node's gas value: six decimals, as the line has always given it, unless those lose the value (a small
// flux); then the fewest significant digits that read back as it.
std::string GasValueText(float value) {
    std::string text = FormatLine("%f", D(value));
    // For 0.0000012, "%f" gives 0.000001, which is another float; one digit gives 1e-06, also
    // wrong; two give 1.2e-06, which matches and ends the loop. Nine significant digits identify
    // any finite float, so the limit is enough, and it also stops the loop for a NaN. The
    // precision is digits - 1 because %e puts one digit before the point.
    for (int digits = 1; digits <= 9 && !ReadsBackAs(text, value); ++digits)
        text = FormatLine("%.*e", digits - 1, D(value));
    return text;
}

// A node's coordinate, head or initial head: five significant digits in a field of twelve, as the line
// has always given it, unless those lose the value (a node a few millimetres from another at a large
// elevation, the head of such a node); then the fewest digits that read back as it.
std::string CoordinateText(float value) {
    return ReadBackText(value, 5);
}

// Ties a kind's table in the model to its keyword in the file. A new kind needs a row below and a
// case in FunctionHeader: with a row missing, the fixed-size array would end in a zeroed entry
// with a null keyword.
struct FunctionSection {
    FunctionKind kind;
    const char* keyword;
};

// File order of the function sections.
constexpr FunctionSection kFunctionSections[kFunctionKindCount] = {
    {FunctionKind::Conductivity, "KFUNCTION"},
    {FunctionKind::WaterContent, "SFUNCTION"},
    {FunctionKind::GrainSize, "GFUNCTION"},
    {FunctionKind::Boundary, "BFUNCTION"},
    {FunctionKind::Modifier, "MFUNCTION"},
    {FunctionKind::ThermalConductivity, "TKFUNCTION"},
    {FunctionKind::SpecificHeat, "TSFUNCTION"},
    {FunctionKind::LeafAreaIndex, "LAIFUNCTION"},
    {FunctionKind::PlantMoistureLimiting, "PMLFUNCTION"},
    {FunctionKind::RootDepth, "RDFUNCTION"},
};

// Holds the file handle and a reference to the model, not a copy, so what a section method changes
// (WriteTime clears steps) stays changed in the program.
class DataFileWriter {
public:
    DataFileWriter(int file, DefineModelStore& model) : file_(file), m_(model) {}

    bool WriteAll() {
        // The && chain stops at the first section that fails. What was written up to then stays in
        // the file, so a false result means the file is incomplete.
        return WriteHeader() && WriteAnalysis() && WriteTime() && WriteMaterials() && WriteFunctions() &&
               WriteNodes() && WriteElements() && WritePole() && WriteFluxSections() && WriteDensity() &&
               WriteWaterTable() && WriteEdges() && WriteMaterialColours() && WriteSolveInfo() &&
               WriteClimate();
    }

private:
    // Only a result of 1 from WriteLine counts as success; every section method passes a false
    // from here straight up.
    bool Put(const std::string& line) { return WriteLine(file_, line) == 1; }

    bool Keyword(const char* keyword, std::size_t count) {
        // The widths are minimums, so a longer keyword or count moves the columns but loses
        // nothing: PMLFUNCTION has eleven characters and is still followed by a blank, which keeps
        // the line readable as "%*s %d".
        return Put(FormatLine(" %-10s %5d", keyword, static_cast<int>(count)));
    }

    bool WriteHeader() {
        const AnalysisSettings& a = m_.analysis;
        // FILEINFO and TITLE stand alone on their lines with the data below them, while the two
        // stamps follow their keywords on the same line. The title and comment lines are written
        // even when empty, so two lines come after TITLE in every file.
        return Put(" FILEINFO") &&
               Put(FormatLine(" %s %#2.2f", DataFileProductTag().c_str(), D(DataFileFormatVersion()))) &&
               Put(" TITLE") && Put(" " + PaddedText(FieldText(a.title, sizeof a.title), kTitleWidth)) &&
               Put(" " + PaddedText(FieldText(a.comments, sizeof a.comments), kTitleWidth)) &&
               Put(" DATESTAMP " + PaddedText(FieldText(a.dateStamp, sizeof a.dateStamp), kStampWidth)) &&
               Put(" TIMESTAMP " + PaddedText(FieldText(a.timeStamp, sizeof a.timeStamp), kStampWidth));
    }

    // Writes three sections, ANALYSIS, RUNOFF and CONVERGE. None has a count, because each has
    // exactly one data line.
    bool WriteAnalysis() {
        const AnalysisSettings& a = m_.analysis;
        const ConvergenceSettings& c = m_.convergence;
        // The unit system matters here for the conductivity unit text in the ANALYSIS line.
        // Without the hook, joules, metres and seconds are assumed.
        int unitSystem = ModelHooks().unitSystem ? ModelHooks().unitSystem() : kUnitsJoulesMetresSeconds;
        // The order of the values is the format. The fourth one is the constant 1 and does not
        // come from the model; flags kept as other types are reduced to 0 or 1 before they are
        // formatted.
        return Put(" ANALYSIS") &&
               Put(FormatLine(" %5d %5d %+12.4e %5d %5d %+12.4e %+12.4e %u %i %u %s %5d",
                              CodeOfAnalysisType(a.analysisType), CodeOfAnalysisView(a.analysisView),
                              D(a.waterUnitWeight), 1, a.sortOrder ? 1 : 0, D(a.phaseChangeTemperature),
                              D(a.latentHeat), a.groundFreezing ? 1u : 0u, a.gaussRegions,
                              a.vegetation ? 1u : 0u, GetConductivityUnitText(unitSystem).c_str(),
                              a.gasDiffusion)) &&
               Put(" RUNOFF") && Put(FormatLine(" %d", a.runoff ? 1 : 0)) && Put(" CONVERGE") &&
               Put(FormatLine(" %5d %+12.4e %+12.4e %+12.4e %+12.4e %5d %+12.4e %5d %5d", c.maxIterations,
                              D(c.tolerance), D(c.maxKChange), D(c.kChangeRate), D(c.minKChange),
                              c.solverMaxIterations, D(c.solverTolerance), c.maxReviews, c.iterativeSolver));
    }

    bool WriteTime() {
        TimeSettings& t = m_.time;
        // A steady-state analysis has no time steps, in the file and from now on in the model.
        if (m_.analysis.analysisType == kSteadyStateAnalysis) t.steps.SetCount(0);
        // Must be taken after the reset above: a steady-state run then writes a TIME line with 0
        // steps and no step lines, instead of announcing steps that do not follow. The reset holds
        // even if a later section fails to write.
        std::size_t count = t.steps.Count();
        // Keyword() does not fit here, because the time settings follow the step count on the same
        // line.
        if (!Put(FormatLine(" %-10s %5d %+12.4e %+12.4e %+12.4e %+12.4e %5d %5d %5d %1d %+12.4e %1d %+12.4e",
                            "TIME", static_cast<int>(count), D(t.startTime), D(t.initialIncrement),
                            D(t.maxIncrement), D(t.expansionFactor), t.generateCount, t.saveStart,
                            t.saveMultiple, t.adaptive, D(t.maxHeadChange), t.adaptiveMethod,
                            D(t.minIncrement))))
            return false;
        GlobalLockGuard<TimeStep> steps(t.steps);
        for (std::size_t i = 0; i < count; ++i) {
            const TimeStep& step = steps[i];
            // A step is numbered by its place in the table, from 1. The elapsed time starts from
            // six digits and the increment from five, as a running total needs more digits to show
            // the same small step.
            if (!Put(FormatLine(" %5d %s %s %5d", static_cast<int>(i + 1),
                                ReadBackText(step.increment, 5).c_str(),
                                ReadBackText(step.elapsed, 6).c_str(), step.save ? 1 : 0)))
                return false;
        }
        return true;
    }

    bool WriteMaterials() {
        std::size_t count = m_.materials.Count();
        // The keyword carries the highest number while the loop goes through every slot, so the
        // two can differ: records 1, 2 and 5 give a count of 5 but three lines. HighestNumber has
        // released its own lock before the table is locked here.
        if (!Keyword("MATERIAL", HighestNumber(m_.materials))) return false;
        GlobalLockGuard<MaterialRecord> materials(m_.materials);
        for (std::size_t i = 0; i < count; ++i) {
            const MaterialRecord& r = materials[i];
            if (r.number == 0) continue;
            if (!Put(FormatLine(" %5d %5d %5d %5d %5d %+12.4e %+12.4e %+12.4e", r.number,
                                r.conductivityFunction, r.waterContentFunction, r.thermalConductivityFunction,
                                r.specificHeatFunction, D(r.kRatio), D(r.kDirection), D(r.gasDecayTime))))
                return false;
        }
        return true;
    }

    // The header line of one function, laid out by kind; `points` is the number of point lines.
    static std::string FunctionHeader(FunctionKind kind, const FunctionCurve& f, int points) {
        // The kind... fields are shared by several kinds, so a field's place in the line depends
        // on the kind. Conductivity and water content agree in their first seven values, but the
        // eighth is kindByteA for one and kindByteB for the other.
        const FunctionEstimation& e = f.estimation;
        double fit = D(f.curveFit);
        double seg = D(f.curveSegments);
        switch (kind) {
            case FunctionKind::Conductivity:
                return FormatLine(" %5d %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e %5d %12.4e %5d %5d", f.number,
                                  points, fit, seg, e.kindIntA, D(e.kindRealA), D(e.kindRealB), e.kindByteA,
                                  D(f.kindRealG), f.kindIntF, e.kindIntB);
            case FunctionKind::WaterContent: {
                // A function without a curve model is written with id 0 and no parameters.
                int modelId = f.curveModel ? f.curveModel->GetModelId() : 0;
                std::string parameters = f.curveModel ? f.curveModel->FormatParameters() : std::string();
                // The parameters come last because their length varies with the model. They pass
                // through FieldText so that a line break in them cannot split the header line.
                return FormatLine(
                    " %5d %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e %5d %5d "
                    "%+12.4e %+12.4e %+12.4e %1.4f %d %s",
                    f.number, points, fit, seg, e.kindIntA, D(e.kindRealA), D(e.kindRealB), e.kindByteB,
                    D(f.kindRealG), D(f.kindRealH), f.kindIntF, e.kindIntC, D(e.kindRealC), D(e.kindRealD),
                    D(e.kindRealE), D(e.kindRealF), modelId,
                    FieldText(parameters.c_str(), parameters.size()).c_str());
            }
            case FunctionKind::GrainSize:
                return FormatLine(" %5d %5d %+12.4e %+12.4e ", f.number, points, fit, seg);
            // Here the type and the option come before the fit and the segments, unlike in the
            // other kinds. HeadNoOutflow, for example, is written as type 1, option 1.
            case FunctionKind::Boundary: {
                int type = 0;
                int option = 0;
                WrittenBoundaryType(f.boundaryType, type, option);
                return FormatLine(" %5d %5d %5d %5d %+12.4e %+12.4e %5d %5d", f.number, points, type, option,
                                  fit, seg, f.kindIntD, f.kindIntE);
            }
            case FunctionKind::Modifier:
                return FormatLine(" %5d %5d %+12.4e %+12.4e %5d", f.number, points, fit, seg, f.kindIntF);
            case FunctionKind::ThermalConductivity:
            case FunctionKind::SpecificHeat:
                return FormatLine(" %5d %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e %5d %12.4e %12.4e", f.number,
                                  points, fit, seg, e.kindIntA, D(e.kindRealA), D(e.kindRealB), e.kindByteA,
                                  D(f.kindRealG), D(e.kindRealC));
            // Takes kindRealC and kindRealE, where the kinds above have kindRealA and kindRealB in
            // these places.
            case FunctionKind::LeafAreaIndex:
                return FormatLine(" %5d %5d %+12.4e %+12.4e %5d %+12.4e %+12.4e", f.number, points, fit, seg,
                                  e.kindIntA, D(e.kindRealC), D(e.kindRealE));
            case FunctionKind::PlantMoistureLimiting:
                return FormatLine(" %5d %5d %+12.4e %+12.4e %5d", f.number, points, fit, seg, e.kindIntA);
            case FunctionKind::RootDepth:
                return FormatLine(" %5d %5d %+12.4e %+12.4e %5d %f %f %d", f.number, points, fit, seg,
                                  e.kindIntA, D(e.kindRealA), D(e.kindRealB), f.kindIntG);
        }
        // Every kind listed in kFunctionSections has a case above, so this is reached only for a
        // value outside them.
        return std::string();
    }

    bool WriteFunctions() {
        for (const FunctionSection& section : kFunctionSections) {
            FunctionTable& table = m_.Functions(section.kind);
            std::size_t count = table.Count();
            if (!Keyword(section.keyword, HighestNumber(table))) return false;
            GlobalLockGuard<FunctionCurve> functions(table);
            for (std::size_t i = 0; i < count; ++i) {
                const FunctionCurve& f = functions[i];
                if (f.number == 0) continue;
                // The header and the point loop below use this same number, so the header
                // announces exactly the lines that follow. A pointCount of 30 over a block of 20
                // is written as 20 points.
                std::size_t points = AvailableRecords(f.pointCount, f.points);
                // The description has a line of its own even when it is empty; without it the
                // first point line would stand in its place.
                if (!Put(FunctionHeader(section.kind, f, static_cast<int>(points))) ||
                    !Put(" " + FieldText(f.description, sizeof f.description)))
                    return false;
                // The points live in a separate block of each function, locked inside the table's
                // lock and released before the next function.
                GlobalLockGuard<CurvePoint> block(f.points.records);
                // Points closer than five digits tell apart (a second in months of seconds) keep theirs.
                for (std::size_t k = 0; k < points; ++k)
                    if (!Put(" " + ReadBackText(block[k].x) + " " + ReadBackText(block[k].y))) return false;
            }
        }
        return true;
    }

    bool WriteNodes() {
        std::size_t count = m_.nodes.Count();
        if (!Keyword("NODE", HighestNumber(m_.nodes))) return false;
        // The concentration of a hydraulic condition only means something to a density-dependent run.
        bool densityDependent = CodeOfAnalysisType(m_.analysis.analysisType) == 4;
        GlobalLockGuard<DefineNode> nodes(m_.nodes);
        for (std::size_t i = 0; i < count; ++i) {
            const DefineNode& n = nodes[i];
            if (n.number == 0) continue;
            // One line holds the node's hydraulic, thermal, climate and plant, initial and gas
            // values in fixed places. A run that is not density-dependent gets 0 in the
            // concentration place, so the later values do not shift, and the model keeps its own
            // concentration. The coordinates, the hydraulic value and the initial value share
            // CoordinateText, so that a head at a node's elevation is written with the same digits
            // as that elevation.
            if (!Put(FormatLine(" %5d %s %s %s %s %1d %02d %1d %02d %1d %+12.4e %+12.4e %1d %02d "
                                "%02d %1d %02d %02d %02d %1d %s %f %d %2d %2d %s %d %+12.4e",
                                n.number, CoordinateText(n.x).c_str(), CoordinateText(n.y).c_str(),
                                CoordinateText(n.z).c_str(), CoordinateText(n.hydraulicValue).c_str(),
                                static_cast<int>(n.hydraulicType), n.hydraulicFunction, n.review,
                                n.hydraulicModifier, n.coverLayer,
                                densityDependent ? D(n.concentration) : 0.0, D(n.thermalValue),
                                static_cast<int>(n.thermalType), n.thermalFunction, n.thermalModifier,
                                n.climateDataSet, n.laiFunction, n.rdFunction, n.pmlFunction,
                                static_cast<int>(n.initialType), CoordinateText(n.initialValue).c_str(),
                                D(n.laiScale), static_cast<int>(n.gasType), n.gasFunction, n.gasModifier,
                                GasValueText(n.gasValue).c_str(), n.gasInitialType, D(n.gasInitialValue))))
                return false;
        }
        return true;
    }

    bool WriteElements() {
        std::size_t count = m_.elements.Count();
        if (!Keyword("ELEMENT", HighestNumber(m_.elements))) return false;
        GlobalLockGuard<DefineElement> elements(m_.elements);
        for (std::size_t i = 0; i < count; ++i) {
            const DefineElement& e = elements[i];
            if (e.number == 0) continue;
            // All eight node places are written for every element, whatever its shape, which keeps
            // the material in the tenth place.
            if (!Put(FormatLine(" %5d %5d %5d %5d %5d %5d %5d %5d %5d %5d %5d %s %3d %3d %1d", e.number,
                                e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3], e.nodes[4], e.nodes[5],
                                e.nodes[6], e.nodes[7], e.material, e.integrationOrder,
                                ReadBackText(e.thickness).c_str(), static_cast<int>(e.xInfinity),
                                static_cast<int>(e.yInfinity), e.reserved)))
                return false;
        }
        return true;
    }

    bool WritePole() {
        const InfiniteElementPole& pole = m_.pole;
        // The model holds a single pole, so any positive poleCount is written as 1. For a count of
        // 0 the keyword line stands alone.
        bool present = pole.poleCount > 0;
        return Keyword("POLE", present ? 1 : 0) &&
               (!present || Put(" " + CoordinateText(pole.x) + " " + CoordinateText(pole.y)));
    }

    // A section of numbered lines made of segments (flux sections, water-table lines).
    template <class Line, class Header>
    bool WriteSegmentLines(const char* keyword, pellora::RecordTable<Line>& table, Header header) {
        using Segment = std::remove_pointer_t<decltype(Line::segments.records)>;
        std::size_t count = table.Count();
        if (!Keyword(keyword, HighestNumber(table))) return false;
        GlobalLockGuard<Line> lines(table);
        for (std::size_t i = 0; i < count; ++i) {
            const Line& line = lines[i];
            if (line.number == 0) continue;
            // Limited to the block before the header is made, so the header and the segment lines
            // agree in number.
            std::size_t segments = AvailableRecords(line.segmentCount, line.segments);
            if (!Put(header(line, static_cast<int>(segments)))) return false;
            GlobalLockGuard<Segment> block(line.segments.records);
            // Each segment line begins with the number of the line it belongs to, not its own:
            // section 2 with three segments is a header and three lines that all start with 2.
            for (std::size_t k = 0; k < segments; ++k)
                if (!Put(FormatLine(" %5d %s %s %s %s", line.number, CoordinateText(block[k].x1).c_str(),
                                    CoordinateText(block[k].y1).c_str(), CoordinateText(block[k].x2).c_str(),
                                    CoordinateText(block[k].y2).c_str())))
                    return false;
        }
        return true;
    }

    bool WriteFluxSections() {
        // A flux section needs just its number and segment count in the header; the segment lines
        // are the shared layout.
        return WriteSegmentLines("FLUX", m_.fluxSections, [](const FluxSection& s, int segments) {
            return FormatLine(" %5d %5d", s.number, segments);
        });
    }

    bool WriteDensity() {
        // No count is given, because exactly one line with both densities follows. That line needs
        // no blank of its own in the format: a value such as +1.0000e+00 has eleven characters and
        // is padded to twelve.
        return Put(FormatLine(" %-10s", "DENSITY")) &&
               Put(FormatLine("%+12.4e %+12.4e", D(m_.analysis.density1), D(m_.analysis.density2)));
    }

    bool WriteWaterTable() {
        // Differs from the flux sections only in the header, which also carries the line's limit
        // of negative pressure head.
        return WriteSegmentLines("WATERTABLE", m_.waterTableLines, [](const WaterTableLine& l, int segments) {
            return FormatLine(" %5d %5d %+12.4e", l.number, segments, D(l.maxNegativePressureHead));
        });
    }

    // Decides which edges are worth a line. The others hold no water or gas flux condition, and
    // the edge table itself can be built again from the elements.
    static bool CarriesCondition(const DefineEdge& edge) {
        return edge.hasWaterFlux != 0 || edge.hasGasFlux != 0;
    }

    bool WriteEdges() {
        std::size_t rows = m_.edges.Count();
        GlobalLockGuard<DefineEdge> edges(m_.edges);
        // The keyword line comes before the rows, so they are counted in a first pass under the
        // same lock. Both passes use CarriesCondition, which keeps the count equal to the lines:
        // 40 edges of which 3 carry a condition give a count of 3. Unlike in the numbered tables,
        // this is a true number of lines.
        std::size_t count = 0;
        for (std::size_t i = 0; i < rows; ++i)
            if (CarriesCondition(edges[i])) ++count;
        if (!Keyword("qBOUNDARY", count)) return false;
        for (std::size_t i = 0; i < rows; ++i) {
            const DefineEdge& e = edges[i];
            if (!CarriesCondition(e)) continue;
            // An edge is identified by its two nodes and two elements, since its row number is not
            // written. Both fluxes are written even if just one applies; the flag after each group
            // tells which.
            if (!Put(FormatLine(" %5d %5d %5d %5d %+12.4e %5d %5d %d %+12.4e %5d %5d %d", e.node1, e.node2,
                                e.element1, e.element2, D(e.waterFlux), e.waterFunction, e.waterModifier,
                                e.hasWaterFlux, D(e.gasFlux), e.gasFunction, e.gasModifier, e.hasGasFlux)))
                return false;
        }
        return true;
    }

    bool WriteMaterialColours() {
        std::size_t count = m_.materials.Count();
        // Uses the same count and skips the same empty slots as WriteMaterials, so the colour
        // lines match the material lines by number.
        if (!Keyword("MATLCOLOR", HighestNumber(m_.materials))) return false;
        GlobalLockGuard<MaterialRecord> materials(m_.materials);
        for (std::size_t i = 0; i < count; ++i) {
            const MaterialRecord& r = materials[i];
            if (r.number == 0) continue;
            std::uint32_t c = r.colour;
            // Red, green and blue are taken from the lowest byte up, and the top byte is dropped:
            // 0x00FF8040 is written as 64 128 255.
            if (!Put(FormatLine(" %5d %5d %5d %5d", r.number, static_cast<int>(c & 0xFF),
                                static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF))))
                return false;
        }
        return true;
    }

    bool WriteSolveInfo() {
        if (!Put(FormatLine(" %-10s", "SOLVEINFO"))) return false;
        // Only a transient run has a start step and a reference to initial conditions; other runs
        // write 0 for the step.
        if (m_.analysis.analysisType == kTransientAnalysis) {
            if (!Put(FormatLine(" %5d", m_.analysis.startStep))) return false;
            // A reference that could not be written must fail the file, or it would be reported as
            // saved with lines missing.
            if (ModelHooks().writeInitialConditionsReference)
                return ModelHooks().writeInitialConditionsReference(file_);
        } else {
            if (!Put(FormatLine(" %5d", 0))) return false;
        }
        // Two blank lines and -1 take the place of the reference when none is written.
        return Put(FormatLine("   %s", "")) && Put(FormatLine("   %s", "")) && Put(FormatLine("   %d", -1));
    }

    bool WriteClimate() {
        const ClimateDataSet& c = m_.climate;
        std::size_t count = c.days.Count();
        // The section is written even without climate days. Its keyword line carries a constant 1
        // and the description, not the number of days; that number ends the fourth line, after the
        // start date.
        if (!Put(FormatLine(" %-8s 1 %s", "CLIMATE",
                            FieldText(c.description, sizeof c.description).c_str())) ||
            !Put(FormatLine(" %+12.4e %i %i %i", D(c.latitude), c.energySource, c.distributionPattern,
                            c.rainfallPeriod)) ||
            !Put(FormatLine(" %+12.4e %+12.4e", D(c.maxSnowTemperature), D(c.minRainTemperature))) ||
            !Put(FormatLine(" %2d %2d %2d %5d", c.startMonth, c.startDay, c.startYear,
                            static_cast<int>(count))) ||
            !Put(FormatLine(" %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e", D(c.offsets[0]),
                            D(c.offsets[1]), D(c.offsets[2]), D(c.offsets[3]), D(c.scales[0]), D(c.scales[1]),
                            D(c.scales[2]))))
            return false;
        GlobalLockGuard<ClimateDay> days(m_.climate.days);
        for (std::size_t i = 0; i < count; ++i) {
            const ClimateDay& d = days[i];
            // This order fixes both the value columns and the digits of the flag group after them,
            // so the two must change together.
            const float values[7] = {d.maxTemperature, d.minTemperature, d.maxHumidity, d.minHumidity,
                                     d.windSpeed,      d.precipitation,  d.energy};
            int present[7];
            // An exact comparison with the marker value tells a missing reading from a real one.
            // The digits are written without blanks: a day that lacks only the wind speed, the
            // fifth value, ends in 1111011, and the marker itself still fills the fifth column.
            for (int k = 0; k < 7; ++k) present[k] = values[k] != kMissingClimateValue ? 1 : 0;
            if (!Put(FormatLine(
                    "%5d %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %+12.4e %1d%1d%1d%1d%1d%1d%1d",
                    d.day, D(values[0]), D(values[1]), D(values[2]), D(values[3]), D(values[4]), D(values[5]),
                    D(values[6]), present[0], present[1], present[2], present[3], present[4], present[5],
                    present[6])))
                return false;
        }
        return true;
    }

    // Borrowed from the caller; this class neither opens nor closes it.
    int file_;
    DefineModelStore& m_;
};

}  // namespace

float DataFileFormatVersion() {
    std::string text = LoadProgramString(1001);
    float version = 0.0f;
    // Written as !(version > 0) so that a NaN is refused as well as zero and negative numbers;
    // "version <= 0" would let a NaN through.
    if (text.empty() || ScanText(text.c_str(), "%f", &version) != 1 || !(version > 0.0f))
        return kDefaultFormatVersion;
    return version;
}

std::string DataFileProductTag() {
    std::string tag = LoadProgramString(1571);
    // The tag comes before the version on the line after FILEINFO, so an empty one would leave the
    // version as the first word there.
    return tag.empty() ? std::string("PELLORA") : tag;
}

int WriteModelDataFile(int file) {
    DefineModelStore& model = Model();
    // Checked before anything is written, so a model without its tables leaves the file untouched.
    // This is the one failure that shows a message here; a failed line just makes the result 0.
    if (!model.allocated) {
        ShowStringMessage(MainWindowOwner(), kStringCannotAccessMemory);
        return 0;
    }
    // The whole file in the C locale: texts that other code formats (a curve's parameters) must keep
    // '.' as the decimal point too.
    CLocaleScope cLocale;
    return DataFileWriter(file, model).WriteAll() ? 1 : 0;
}

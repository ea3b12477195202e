/*
 * Reads the program's own data file into the model, section by section, in the layout of the
 * file's version. Dispatch matches each line against the section keywords, and the chosen method
 * takes the keyword line's count and pulls its rows from the shared line source. The version from
 * FILEINFO decides which columns are expected, so that section has to come before those that
 * depend on it. Whatever needs several sections at once, or reaches outside the model, waits in
 * members until Finish, which runs after the last line. Any method that gives false ends the
 * reading, and the settings outside the model are then left alone.
 */
#include "model/DataFileReader.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/DataFileMeshRows.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "framework/UnitTexts.h"
#include "model/AnalysisCodes.h"
#include "model/ClimateSectionReader.h"
#include "model/DataFileSectionReader.h"
#include "model/FunctionSectionReader.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/ModelTransaction.h"
#include "model/StartStep.h"
#include "model/TableMemory.h"
#include "platform/core/FileLookup.h"

namespace {

// The version of the last file that was read successfully; 5.20 stands in until there is one. It
// lives outside the reader because a reader lasts for one file.
float lastReadVersion = 5.20f;

constexpr float kVersionBeforeFileInfo = 2.0f;  // files older than the FILEINFO section
constexpr float kVersionOfEmptyFile = 5.1f;
constexpr std::size_t kTitleCharacters = 79;
constexpr std::size_t kStampCharacters = 23;
constexpr int kMaxByteCount = 255;  // material and function counts are bytes

// The unit system of the ANALYSIS line's conductivity unit text, compared without regard to ASCII case
// (strcasecmp would follow the desktop's LC_CTYPE); -1 for a text that names none.
int UnitSystemOfText(const char* text) {
    for (int system = kUnitsJoulesMetresSeconds; system <= kUnitsBtuFeetHours; ++system) {
        const std::string& unit = GetConductivityUnitText(system);
        // An empty unit text is passed over, since it would otherwise match an ANALYSIS line that
        // has no unit and hide the missing field.
        if (!unit.empty() && pellora::EqualsIgnoringCase(text, unit)) return system;
    }
    return -1;
}

// A colour of the drawing palette from its red, green and blue components.
std::uint32_t PaletteColour(int red, int green, int blue) {
    // Red is the lowest byte, then green, then blue, under a high byte of 2, as in a Windows
    // palette colour: 255, 128, 0 gives 0x020080FF. Each component must be 0 to 255, or its bits
    // would run into the next one; the caller checks that.
    return 0x02000000u | static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}

template <class Segment>
using SegmentBlock = RecordBlock<Segment>;

class ModelDataFileReader : public DataFileSectionReader {
public:
    using DataFileSectionReader::DataFileSectionReader;

    int Read() {
        // ReadSections returns after the last line or at the first fault, so Finish can count on
        // complete sections.
        if (!ReadSections([this](const std::string& line) { return Dispatch(line); })) return 0;
        return Finish();
    }

private:
    // The first match wins. "TIME " is compared with its blank, so a longer word that begins with
    // TIME is not taken for it.
    bool Dispatch(const std::string& line) {
        if (Is(line, "FILEINFO", 8)) return ReadFileInfo();
        if (Is(line, "TITLE", 5)) return ReadTitle();
        if (Is(line, "ANALYSIS", 8)) return ReadAnalysis();
        if (Is(line, "RUNOFF", 6)) return ReadRunoff();
        if (Is(line, "CONVERGE", 8)) return ReadConverge();
        if (Is(line, "TIME ", 5)) return ReadTime(line);
        if (Is(line, "MATERIAL", 8)) return ReadMaterials(line);
        static const FunctionKind kKinds[kFunctionKindCount] = {
            FunctionKind::Conductivity, FunctionKind::WaterContent,  FunctionKind::GrainSize,
            FunctionKind::Boundary,     FunctionKind::Modifier,      FunctionKind::ThermalConductivity,
            FunctionKind::SpecificHeat, FunctionKind::LeafAreaIndex, FunctionKind::PlantMoistureLimiting,
            FunctionKind::RootDepth};
        // All ten function kinds share one reader; the keyword alone tells which table the rows go
        // to.
        for (FunctionKind kind : kKinds)
            if (Is(line, FunctionSectionKeyword(kind), kFunctionKeywordLength))
                return ReadFunctions(line, kind);
        if (Is(line, "NODE", 4)) return ReadNodes(line);
        if (Is(line, "ELEMENT", 7)) return ReadElements(line);
        if (Is(line, "POLE", 4)) return ReadPole(line);
        if (Is(line, "FLUX", 4)) return ReadFluxSections(line);
        if (Is(line, "WATERTABLE", 10)) return ReadWaterTable(line);
        if (Is(line, "DENSITY", 7)) return ReadDensity();
        if (Is(line, "qBOUNDARY", 9)) return ReadEdges(line);
        if (Is(line, "MATLCOLOR", 9)) return ReadMaterialColours(line);
        if (Is(line, "SOLVEINFO", 9)) return ReadSolveInfo();
        int setNumber = 0;
        char description[80];
        // The climate line is recognised by its own function and not by Is, so the mark that a
        // section was found is set here. The wanted number 0 accepts any data set.
        if (ReadClimateHeader(line, 0, setNumber, description)) anySection_ = true;
        // Gives 1 for a line that is no climate line as well, so a line with an unknown keyword
        // ends up here and is skipped without a fault.
        return ReadClimateData(src_, line, m_.climate) == 1;
    }

    bool ReadFileInfo() {
        std::string line;
        if (!src_.Require(line)) return false;
        float version = 0.0f;
        if (ScanFields(line, "%*s %f", &version) != 1) return Fail(DataFileFault::BadValue);
        // The finite test is needed besides the sign test because a NaN is not <= 0 and would
        // pass; later version comparisons could then not be relied on.
        if (!std::isfinite(version) || version <= 0.0f) return Fail(DataFileFault::OutOfRange);
        version_ = version;
        return true;
    }

    bool ReadTitle() {
        AnalysisSettings& a = m_.analysis;
        std::string line;
        if (!src_.Require(line)) return false;
        CopyTrimmedText(a.title, sizeof a.title, line, kTitleCharacters);
        if (!src_.Require(line)) return false;
        CopyTrimmedText(a.comments, sizeof a.comments, line, kTitleCharacters);
        char* stamps[2] = {a.dateStamp, a.timeStamp};
        for (char* stamp : stamps) {
            if (!src_.Require(line)) return false;
            // From version 5 on a stamp line begins with a keyword that ends in STAMP. Everything
            // up to its end is removed: "TIMESTAMP 10:15" leaves " 10:15", which the copy then
            // trims. Older files have the bare text.
            if (VersionAtLeast(version_, 5.0f)) {
                std::size_t keyword = line.find("STAMP");
                if (keyword != std::string::npos) line.erase(0, keyword + 5);
            }
            // The size of dateStamp is used for both stamps, so timeStamp must not become the
            // smaller of the two.
            CopyTrimmedText(stamp, sizeof a.dateStamp, line, kStampCharacters);
        }
        return true;
    }

    bool ReadAnalysis() {
        AnalysisSettings& a = m_.analysis;
        std::string line;
        if (!src_.Require(line)) return false;
        // The present settings are the starting values, turned into the file's codes first,
        // because the scan overwrites just the fields it finds and the result is turned back
        // below.
        int type = CodeOfAnalysisType(a.analysisType);
        int view = CodeOfAnalysisView(a.analysisView);
        int fourth = 1;
        int sortOrder = 0;
        unsigned freezing = a.groundFreezing;
        unsigned vegetation = a.vegetation;
        char unit[64] = "";
        // The number of fields is not checked here. The unit is the eleventh, so a line that ends
        // before it leaves `unit` empty and fails at the unit check; the twelfth, gas diffusion,
        // may be missing and then keeps its value. The width 63 leaves room for the closing zero
        // in the 64 characters.
        ScanFields(line, "%d %d %f %d %d %f %f %u %i %u %63s %d", &type, &view, &a.waterUnitWeight, &fourth,
                   &sortOrder, &a.phaseChangeTemperature, &a.latentHeat, &freezing, &a.gaussRegions,
                   &vegetation, unit, &a.gasDiffusion);
        // The flags are stored as 0 or 1, whatever nonzero number the file has.
        a.groundFreezing = freezing != 0 ? 1 : 0;
        a.vegetation = vegetation != 0 ? 1 : 0;
        a.sortOrder = sortOrder != 0 ? 1 : 0;
        int system = UnitSystemOfText(unit);
        if (system < 0) return Fail(DataFileFault::UnknownUnit);
        // Kept for Finish, because the unit system belongs to the program and must not change when
        // a later section fails.
        unitSystem_ = system;
        a.analysisType = AnalysisTypeOfCode(type);
        a.analysisView = AnalysisViewOfCode(view);
        a.thirdIdentifier = 367;
        return true;
    }

    bool ReadRunoff() {
        std::string line;
        if (!src_.Require(line)) return false;
        int runoff = 0;
        if (ScanFields(line, "%d", &runoff) != 1) return Fail(DataFileFault::BadValue);
        m_.analysis.runoff = runoff != 0 ? 1 : 0;
        return true;
    }

    bool ReadConverge() {
        ConvergenceSettings& c = m_.convergence;
        std::string line;
        if (!src_.Require(line)) return false;
        if (VersionAtLeast(version_, 5.0f)) {
            // Set before the scan, so a line without the ninth value turns the iterative solver
            // on, while a ninth value of 0 can still turn it off.
            c.iterativeSolver = 1;
            if (ScanFields(line, "%d %f %f %f %f %d %f %d %d", &c.maxIterations, &c.tolerance, &c.maxKChange,
                           &c.kChangeRate, &c.minKChange, &c.solverMaxIterations, &c.solverTolerance,
                           &c.maxReviews, &c.iterativeSolver) < 1)
                return Fail(DataFileFault::BadValue);
            return true;
        }
        // The second value of the old layout is not kept: the tolerance of the model stays as it
        // was.
        float unused = 0.0f;
        int got = ScanFields(line, "%d %f %f %f %f", &c.maxIterations, &unused, &c.maxKChange, &c.kChangeRate,
                             &c.minKChange);
        if (got < 1) return Fail(DataFileFault::BadValue);
        // Old lines may end after three values; both remaining settings then get fixed values.
        // With four values the growth rate comes from the line and minKChange keeps what it had.
        if (got <= 3) {
            c.kChangeRate = 1.1f;
            c.minKChange = 0.0001f;
        }
        return true;
    }

    bool ReadTime(const std::string& keywordLine) {
        TimeSettings& t = m_.time;
        int count = 0;
        // The time settings stand on the keyword line itself, behind the count. The count alone is
        // required, and settings missing from the end of the line keep their values.
        if (ScanFields(keywordLine, "%*s %d %f %f %f %f %d %d %d %d %f %d %f", &count, &t.startTime,
                       &t.initialIncrement, &t.maxIncrement, &t.expansionFactor, &t.generateCount,
                       &t.saveStart, &t.saveMultiple, &t.adaptive, &t.maxHeadChange, &t.adaptiveMethod,
                       &t.minIncrement) < 1)
            return Fail(DataFileFault::BadValue);
        if (count < 0) return Fail(DataFileFault::OutOfRange);
        if (count == 0) InitTimeSettings(t);
        if (!Renew(t.steps)) return false;
        // The steps are gathered in a vector that grows with the lines really read. No upper limit
        // is set for the count, so a huge count in a short file ends at the missing line and not
        // in one huge allocation.
        std::vector<TimeStep> steps;
        std::string line;
        for (int i = 0; i < count; ++i) {
            if (!src_.Require(line)) return false;
            int number = 0;
            int save = 0;
            TimeStep step{};
            // The step number is read but not used: steps are stored in the order of their lines.
            // A missing fourth value means the step is not saved, as does any value other than 1.
            if (ScanFields(line, "%d %f %f %d", &number, &step.increment, &step.elapsed, &save) < 3)
                return Fail(DataFileFault::BadValue);
            step.save = save == 1 ? 1 : 0;
            try {
                steps.push_back(step);
            } catch (const std::bad_alloc&) {
                // Turned into a recorded fault here, so that running out of memory ends like any
                // other failed read and does not leave the reader as an exception.
                return NoMemory();
            }
        }
        if (!AllocateTable(t.steps, steps.size())) return NoMemory();
        for (std::size_t i = 0; i < steps.size(); ++i) t.steps[i] = steps[i];
        t.steps.SetCount(steps.size());
        return true;
    }

    bool ReadMaterials(const std::string& keywordLine) {
        // Above version 5.12 a row has an eighth value, the gas decay time. For older files it is
        // set to 0, even if the line happens to have an eighth number.
        const bool withDecay = VersionAbove(version_, 5.12f);
        const auto material = [&](const std::string& line, int count, MaterialRecord& r) {
            int number = 0, k = 0, s = 0, tk = 0, ts = 0;
            int got = ScanFields(line, "%d %d %d %d %d %f %f %f", &number, &k, &s, &tk, &ts, &r.kRatio,
                                 &r.kDirection, &r.gasDecayTime);
            if (got < (withDecay ? 8 : 7)) return Fail(DataFileFault::BadValue);
            if (!withDecay) r.gasDecayTime = 0.0f;
            if (!CheckNumber(number, count)) return false;
            // Function numbers are bytes in the record, so they are checked before the casts; 257
            // would otherwise silently point to function 1.
            if (!FitsByte(k) || !FitsByte(s) || !FitsByte(tk) || !FitsByte(ts))
                return Fail(DataFileFault::OutOfRange);
            r.number = static_cast<std::uint8_t>(number);
            r.conductivityFunction = static_cast<std::uint8_t>(k);
            r.waterContentFunction = static_cast<std::uint8_t>(s);
            r.thermalConductivityFunction = static_cast<std::uint8_t>(tk);
            r.specificHeatFunction = static_cast<std::uint8_t>(ts);
            // A default that a later MATLCOLOR section can replace.
            r.colour = DefaultMaterialColour(number);
            return true;
        };
        return ReadRecordSection(keywordLine, kMaxByteCount, m_.materials, material);
    }

    bool ReadFunctions(const std::string& keywordLine, FunctionKind kind) {
        int count = 0;
        if (!KeywordCount(keywordLine, kMaxByteCount, count)) return false;
        FunctionTable& table = m_.Functions(kind);
        // The curves own memory blocks that must be released before the table is renewed, or they
        // would be lost. The loop runs to the capacity and not to the count, because a slot beyond
        // the count may still hold a block.
        for (std::size_t i = 0; i < table.Capacity(); ++i) ReleaseFunctionBlocks(table[i]);
        if (!Renew(table)) return false;
        return ReadFunctionSection(src_, kind, table, count, version_) == 1;
    }

    bool ParseNode(const std::string& line, DefineNode& n) {
        NodeRow<float> row;
        const bool columns = VersionAtLeast(version_, kNodeColumnsVersion);
        // The file's version picks the layout, separate columns or the older packed row. Both fill
        // the same NodeRow, so everything below is the same for old and new files.
        if (!(columns ? ScanNodeRow(line, row) : ScanPackedNodeRow(line, row)).Gives(3))
            return Fail(DataFileFault::BadValue);
        // All the values that end up in byte fields or enumerations are checked before `n` is
        // touched, so a refused row leaves the record as it was.
        for (int value : {row.thermalType, row.thermalFunction, row.thermalModifier, row.climateDataSet,
                          row.laiFunction, row.rootDepthFunction, row.pmlFunction, row.initialType, row.gasType,
                          row.gasFunction, row.gasModifier, row.gasInitialType, row.hydraulicType,
                          row.hydraulicFunction, row.review, row.hydraulicModifier})
            if (!FitsByte(value)) return Fail(DataFileFault::OutOfRange);
        n = DefineNode{};
        n.number = row.number;
        n.x = row.x;
        n.y = row.y;
        n.z = row.z;
        n.hydraulicValue = row.hydraulicValue;
        n.hydraulicType = static_cast<HydraulicBoundaryType>(row.hydraulicType);
        n.hydraulicFunction = static_cast<std::uint8_t>(row.hydraulicFunction);
        n.review = static_cast<std::uint8_t>(row.review);
        n.hydraulicModifier = static_cast<std::uint8_t>(row.hydraulicModifier);
        n.coverLayer = row.coverCode;
        n.concentration = row.concentration;
        n.thermalValue = row.thermalValue;
        n.thermalType = static_cast<ThermalBoundaryType>(row.thermalType);
        n.thermalFunction = static_cast<std::uint8_t>(row.thermalFunction);
        n.thermalModifier = static_cast<std::uint8_t>(row.thermalModifier);
        n.climateDataSet = static_cast<std::uint8_t>(row.climateDataSet);
        n.laiFunction = static_cast<std::uint8_t>(row.laiFunction);
        n.rdFunction = static_cast<std::uint8_t>(row.rootDepthFunction);
        n.pmlFunction = static_cast<std::uint8_t>(row.pmlFunction);
        n.initialType = static_cast<InitialConditionType>(row.initialType);
        n.initialValue = row.initialValue;
        n.laiScale = row.laiScale;
        n.gasType = static_cast<GasBoundaryType>(row.gasType);
        n.gasFunction = static_cast<std::uint8_t>(row.gasFunction);
        n.gasModifier = static_cast<std::uint8_t>(row.gasModifier);
        n.gasValue = row.gasValue;
        n.gasInitialType = static_cast<std::uint8_t>(row.gasInitialType);
        n.gasInitialValue = row.gasInitialValue;
        return true;
    }

    bool ReadNodes(const std::string& keywordLine) {
        const auto node = [&](const std::string& line, int count, DefineNode& n) {
            // Number 0 is let through as an unused row; any other number has to pass the check
            // against the section's count.
            return ParseNode(line, n) && (n.number == 0 || CheckNumber(n.number, count));
        };
        return ReadRecordSection(keywordLine, kMaxDataFileRecords, m_.nodes, node);
    }

    bool ReadElements(const std::string& keywordLine) {
        // poleCount is not taken from the file but counted from the elements, so it has to start
        // at 0 for each ELEMENT section.
        m_.pole.poleCount = 0;
        const auto element = [&](const std::string& line, int count, DefineElement& e) {
            ElementRow<float> row;
            if (!ScanElementRow(line, row).Gives(kElementRowColumns)) return Fail(DataFileFault::BadValue);
            const int material = row.material, order = row.integrationPoints, xInfinity = row.xInfinity,
                      yInfinity = row.yInfinity;
            e.number = row.number;
            for (int k = 0; k < kElementNodeSlots; ++k) e.nodes[k] = row.nodes[k];
            e.thickness = row.thickness;
            e.reserved = row.coverLayer;
            // An unused row ends here: its material, order and directions are neither checked nor
            // stored, and it does not count for the pole.
            if (e.number == 0) return true;
            if (!CheckNumber(e.number, count)) return false;
            for (std::int32_t node : e.nodes)
                if (node < 0) return Fail(DataFileFault::OutOfRange);
            if (!FitsByte(material) || !FitsByte(order) || xInfinity < -1 || xInfinity > 1 ||
                yInfinity < -1 || yInfinity > 1)
                return Fail(DataFileFault::OutOfRange);
            e.material = static_cast<std::uint8_t>(material);
            e.integrationOrder = static_cast<std::uint8_t>(order);
            e.xInfinity = static_cast<InfinityDirection>(xInfinity);
            e.yInfinity = static_cast<InfinityDirection>(yInfinity);
            // Counts elements, not directions: an element that is infinite in both x and y adds 1.
            if (xInfinity != 0 || yInfinity != 0) ++m_.pole.poleCount;
            return true;
        };
        return ReadRecordSection(keywordLine, kMaxDataFileRecords, m_.elements, element);
    }

    bool ReadPole(const std::string& keywordLine) {
        int count = 0;
        if (ScanFields(keywordLine, "%*s %d", &count) != 1) return Fail(DataFileFault::BadValue);
        // With a count below 1 no coordinate line follows, so reading one would swallow the next
        // section's keyword line. The count itself is not stored.
        if (count < 1) return true;
        std::string line;
        if (!src_.Require(line)) return false;
        if (ScanFields(line, "%f %f", &m_.pole.x, &m_.pole.y) != 2) return Fail(DataFileFault::BadValue);
        return true;
    }

    // Reads `segmentCount` lines "number x1 y1 x2 y2" into a new block (at least one segment).
    template <class Segment>
    bool ReadSegments(int segmentCount, SegmentBlock<Segment>& block) {
        // The old block goes first; callers have already set their segment count to 0, so a
        // failure further down does not leave a count that points into freed memory.
        FreeRecordBlock(block);
        std::vector<Segment> segments;
        std::string line;
        for (int k = 0; k < segmentCount; ++k) {
            if (!src_.Require(line)) return false;
            Segment s{};
            // The leading number of a segment is skipped; its place in the block follows from the
            // order of the lines.
            if (ScanFields(line, "%*d %f %f %f %f", &s.x1, &s.y1, &s.x2, &s.y2) != 4)
                return Fail(DataFileFault::BadValue);
            try {
                segments.push_back(s);
            } catch (const std::bad_alloc&) {
                return NoMemory();
            }
        }
        if (!AllocateRecordBlock(block, segments.size())) return NoMemory();
        for (std::size_t k = 0; k < segments.size(); ++k) block[k] = segments[k];
        return true;
    }

    template <class Line>
    bool RenewSegmentLines(pellora::RecordTable<Line>& table) {
        // Each record owns its segment block, and Renew deals with the table, so the blocks are
        // freed here over the whole capacity. Resetting the count together with the block keeps
        // the two in step.
        for (std::size_t i = 0; i < table.Capacity(); ++i) {
            FreeRecordBlock(table[i].segments);
            table[i].segmentCount = 0;
        }
        return Renew(table);
    }

    bool ReadFluxSections(const std::string& keywordLine) {
        int count = 0;
        if (!KeywordCount(keywordLine, kMaxDataFileRecords, count)) return false;
        FluxSectionTable& sections = m_.fluxSections;
        if (!RenewSegmentLines(sections)) return false;
        // The row function reads more than the line it is given: for a line "1 3" it also takes
        // the three segment lines that follow, so the next line handed to it is the next section's
        // header.
        bool read = ReadNumberedLines(count, [&](const std::string& line, int& number) {
            int segmentCount = 0;
            if (ScanFields(line, "%d %d", &number, &segmentCount) != 2) return Fail(DataFileFault::BadValue);
            if (!CheckNumber(number, count)) return false;
            if (segmentCount < 0) return Fail(DataFileFault::OutOfRange);
            if (!Reserve(sections, number)) return false;
            FluxSection& s = sections[static_cast<std::size_t>(number - 1)];
            s.number = number;
            s.segmentCount = 0;
            if (!ReadSegments(segmentCount, s.segments)) return false;
            // Set after the segments are in place, so the count does not promise more than the
            // block holds.
            s.segmentCount = segmentCount;
            return true;
        });
        if (!read) return false;
        // The table's count follows the keyword line and is set once all rows have been read.
        sections.SetCount(static_cast<std::size_t>(count));
        return true;
    }

    bool ReadWaterTable(const std::string& keywordLine) {
        int count = 0;
        if (!KeywordCount(keywordLine, kMaxDataFileRecords, count)) return false;
        WaterTableLineTable& lines = m_.waterTableLines;
        if (!RenewSegmentLines(lines)) return false;
        // Built like the flux sections, with a third required value on the header line: the
        // largest negative pressure head.
        bool read = ReadNumberedLines(count, [&](const std::string& line, int& number) {
            int segmentCount = 0;
            float maxNegative = 0.0f;
            if (ScanFields(line, "%d %d %f", &number, &segmentCount, &maxNegative) != 3)
                return Fail(DataFileFault::BadValue);
            if (!CheckNumber(number, count)) return false;
            if (segmentCount < 0) return Fail(DataFileFault::OutOfRange);
            if (!Reserve(lines, number)) return false;
            WaterTableLine& l = lines[static_cast<std::size_t>(number - 1)];
            l.number = number;
            l.maxNegativePressureHead = maxNegative;
            l.segmentCount = 0;
            if (!ReadSegments(segmentCount, l.segments)) return false;
            l.segmentCount = segmentCount;
            return true;
        });
        if (!read) return false;
        lines.SetCount(static_cast<std::size_t>(count));
        return true;
    }

    bool ReadDensity() {
        std::string line;
        if (!src_.Require(line)) return false;
        if (ScanFields(line, "%f %f", &m_.analysis.density1, &m_.analysis.density2) != 2)
            return Fail(DataFileFault::BadValue);
        return true;
    }

    bool ReadEdges(const std::string& keywordLine) {
        int count = 0;
        if (ScanFields(keywordLine, "%*s %d", &count) != 1) return Fail(DataFileFault::BadValue);
        if (count < 0) return Fail(DataFileFault::OutOfRange);
        // The rows below carry values for edges and do not create any, so the edges have to be
        // built first from the nodes and elements already read. This section must therefore come
        // after NODE and ELEMENT.
        if (!BuildEdges(0, true)) return false;
        // Tells Finish not to build the edges again, which would put the values read here at risk.
        edgesRead_ = true;
        // From version 5.13 on a row has twelve values, with a water flag and the gas boundary;
        // before that seven. For the old rows the starting values below apply: water flux present,
        // gas flux absent.
        bool withGas = VersionAtLeast(version_, 5.13f);
        std::string line;
        for (int i = 0; i < count; ++i) {
            if (!src_.Require(line)) return false;
            int node1 = 0, node2 = 0, element1 = 0, element2 = 0;
            float waterFlux = 0.0f, gasFlux = 0.0f;
            int waterFunction = 0, waterModifier = 0, hasWater = 1, gasFunction = 0, gasModifier = 0,
                hasGas = 0;
            if (withGas) {
                if (ScanFields(line, "%d %d %d %d %f %d %d %d %f %d %d %d", &node1, &node2, &element1,
                               &element2, &waterFlux, &waterFunction, &waterModifier, &hasWater, &gasFlux,
                               &gasFunction, &gasModifier, &hasGas) != 12)
                    return Fail(DataFileFault::BadValue);
            } else if (ScanFields(line, "%d %d %d %d %f %d %d", &node1, &node2, &element1, &element2,
                                  &waterFlux, &waterFunction, &waterModifier) != 7) {
                return Fail(DataFileFault::BadValue);
            }
            for (int value : {waterFunction, waterModifier, gasFunction, gasModifier, hasGas})
                if (!FitsByte(value)) return Fail(DataFileFault::OutOfRange);
            std::size_t index = 0;
            // A pair of nodes that forms no edge is skipped and not treated as a fault; the values
            // of that row are dropped.
            if (!ModelHooks().findEdge(node1, node2, &index)) continue;  // a side the mesh does not have
            DefineEdge& edge = m_.edges[index];
            edge.waterFlux = waterFlux;
            edge.waterFunction = static_cast<std::uint8_t>(waterFunction);
            edge.waterModifier = static_cast<std::uint8_t>(waterModifier);
            edge.hasWaterFlux = hasWater;
            edge.gasFlux = gasFlux;
            edge.gasFunction = static_cast<std::uint8_t>(gasFunction);
            edge.gasModifier = static_cast<std::uint8_t>(gasModifier);
            edge.hasGasFlux = static_cast<std::uint8_t>(hasGas);
        }
        return true;
    }

    // Colours of the materials that exist; a count above the material count (colours of materials
    // the file does not define) leaves those lines without effect.
    bool ReadMaterialColours(const std::string& keywordLine) {
        int count = 0;
        if (!KeywordCount(keywordLine, kMaxByteCount, count)) return false;
        MaterialTable& materials = m_.materials;
        return ReadNumberedLines(count, [&](const std::string& line, int& number) {
            int red = 0, green = 0, blue = 0;
            if (ScanFields(line, "%d %d %d %d", &number, &red, &green, &blue) != 4)
                return Fail(DataFileFault::BadValue);
            if (!CheckNumber(number, count)) return false;
            if (!FitsByte(red) || !FitsByte(green) || !FitsByte(blue)) return Fail(DataFileFault::OutOfRange);
            // The colours must come after MATERIAL, since reading a material row sets its default
            // colour again. A number beyond the table is ignored rather than making the table
            // grow.
            if (static_cast<std::size_t>(number) <= materials.Count())
                materials[static_cast<std::size_t>(number - 1)].colour = PaletteColour(red, green, blue);
            return true;
        });
    }

    bool ReadSolveInfo() {
        std::string line;
        if (!src_.Require(line)) return false;
        int startStep = 0;
        if (ScanFields(line, "%d", &startStep) != 1) return Fail(DataFileFault::BadValue);
        if (startStep < 0) return Fail(DataFileFault::OutOfRange);
        m_.analysis.startStep = startStep;
        ModelLifecycleHooks& hooks = ModelHooks();
        if (hooks.readInitialConditionsReference) {
            // The hook reads straight from the file and past the line source, so the lines it
            // takes have to be added to the count by hand. Without that, a later fault message
            // would name a line three too low.
            if (!hooks.readInitialConditionsReference(src_.File())) return Fail(DataFileFault::Truncated);
            src_.CountLinesReadElsewhere(kReferenceLines);
            // The reference is just read here; it takes effect when Finish commits it, after all
            // steps that can fail.
            referenceRead_ = true;
            return true;
        }
        // Without the hook the three lines are still required and passed over, so that the next
        // line is a keyword line again.
        for (int i = 0; i < kReferenceLines; ++i)
            if (!src_.Require(line)) return false;
        return true;
    }

    int Finish() {
        DefineModelStore& m = m_;
        // An empty file would otherwise keep version 2.0 and be treated as an old one, with notes
        // to the user and a reset start step. At 5.1 none of the version steps below applies.
        if (src_.LinesRead() == 0) version_ = kVersionOfEmptyFile;

        // Files before version 3 kept the type of a boundary condition in its function only.
        if (!VersionAtLeast(version_, 3.0f)) AdoptBoundaryFunctionTypes();

        // The last step that can fail. Everything that shows messages or changes the program's
        // state comes after it, so a refused file does neither.
        if (!edgesRead_ && !BuildEdges(1, true)) return 0;

        ShowVersionNotes();
        if (!VersionAtLeast(version_, 5.0f)) ResetStartStep(m.analysis);

        lastReadVersion = version_;
        ModelLifecycleHooks& hooks = ModelHooks();
        if (referenceRead_ && hooks.commitInitialConditionsReference)
            hooks.commitInitialConditionsReference();
        // Still -1 when the file had no ANALYSIS section; the program then keeps its units.
        if (unitSystem_ >= 0) {
            if (hooks.setUnitSystem) hooks.setUnitSystem(unitSystem_);
            // The engineering unit is derived from the unit system: feet for BTU, feet and hours,
            // metres for all the others.
            if (hooks.setEngineeringUnit)
                hooks.setEngineeringUnit(unitSystem_ == kUnitsBtuFeetHours ? EngineeringUnit::Feet
                                                                           : EngineeringUnit::Metres);
        }
        // Done at the end because TIME and ANALYSIS may come in either order, and adaptive
        // stepping has no use in a steady-state analysis.
        if (m.analysis.analysisType == kSteadyStateAnalysis) m.time.adaptive = 0;
        return 1;
    }

    void AdoptBoundaryFunctionTypes() {
        const FunctionTable& boundary = m_.Functions(FunctionKind::Boundary);
        for (DefineNode& node : m_.nodes) {
            int f = node.hydraulicFunction;
            // Passes over nodes without a function, with a number beyond the table, or whose slot
            // is empty (number 0). The range test comes first because it protects the index f - 1.
            if (f < 1 || static_cast<std::size_t>(f) > boundary.Count() || boundary[f - 1].number == 0)
                continue;
            int type = static_cast<int>(boundary[f - 1].boundaryType);
            // A function type outside the known range leaves the node's own type alone, so no
            // undefined value is cast into the enumeration.
            if (type < 1 || type > static_cast<int>(HydraulicBoundaryType::PressureHead)) continue;
            node.hydraulicType = static_cast<HydraulicBoundaryType>(type);
            // For these types the modifier is cleared; with the other types the node keeps it. A
            // node with function 2, whose type is 1, gets type 1 and modifier 0.
            if (type == 1 || type == 4 || type == 6 || type == 7 || type == 8) node.hydraulicModifier = 0;
        }
    }

    bool HasFunctions(FunctionKind kind) const {
        // Looks at the numbers and not at the table's count, because the table can contain slots
        // without a function, which have number 0.
        for (const FunctionCurve& f : m_.Functions(kind))
            if (f.number != 0) return true;
        return false;
    }

    void ShowVersionNotes() {
        std::string caption = LoadProgramString(kStringDefineCaption);
        // A 2.0 file with functions of these kinds brings up both notes, a 3.5 file just the one
        // about numbering, and a 4.0 file none.
        if (!VersionAtLeast(version_, 3.0f) &&
            (HasFunctions(FunctionKind::Conductivity) || HasFunctions(FunctionKind::WaterContent) ||
             HasFunctions(FunctionKind::Modifier) || HasFunctions(FunctionKind::Boundary)))
            ShowCaptionedMessage(MainWindowOwner(), pellora::MB_OK | pellora::MB_ICONINFORMATION,
                                 caption.c_str(), LoadProgramString(kStringEarlierFunctions).c_str());
        if (!VersionAtLeast(version_, 4.0f))
            ShowCaptionedMessage(MainWindowOwner(), pellora::MB_OK | pellora::MB_ICONINFORMATION,
                                 caption.c_str(), LoadProgramString(kStringEarlierNumbering).c_str());
    }

    static constexpr int kReferenceLines = 3;

    // A file without FILEINFO keeps this starting value and is read by the rules for the oldest
    // layout.
    float version_ = kVersionBeforeFileInfo;
    bool edgesRead_ = false;
    bool referenceRead_ = false;
    int unitSystem_ = -1;
};

}  // namespace

// The reader works inside ReadModelAtomically, so a failed read does not leave the model half
// filled.
int ReadModelDataFile(int file) {
    return ReadModelAtomically<ModelDataFileReader>(file);
}

float LastReadFileVersion() {
    return lastReadVersion;
}

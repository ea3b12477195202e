/*
 * Reads the mesh sections of a model data file and installs them in the results model in two
 * stages. MeshReader picks a method by the keyword that opens a line, and that method takes the
 * rows that follow into a MeshRead. At the end of the file the whole is checked for a mesh and for
 * element nodes that exist, and only then moved into the model, where the element sides are built
 * from it. The version steers how TITLE, NODE and qBOUNDARY rows are read, so FILEINFO has to come
 * before them, and MATLCOLOR has to follow MATERIAL.
 */
#include "results/DataFileMesh.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "framework/DataFileMeshRows.h"
#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/TextBuffers.h"
#include "results/ElementGeometry.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"

namespace {

// Without a FILEINFO section the version stays 2.0, below the thresholds that follow, so the stamp
// lines are kept whole and qBOUNDARY rows have seven columns.
constexpr float kNoFileInfoVersion = 2.0f;
constexpr float kLowestVersion = 5.1f;       // an older FILEINFO version is read as this
constexpr float kStampVersion = 5.0f;        // from this version on the stamps follow "STAMP"
constexpr float kGasEdgeVersion = 5.13f;     // from this version on qBOUNDARY rows carry the gas columns
constexpr std::size_t kTitleCharacters = 79;
constexpr std::size_t kStampCharacters = 23;
constexpr int kMaxMaterials = 255;    // material numbers are bytes
constexpr int kPressureHeadType = 8;  // kept as the head type 1
constexpr std::int32_t kGroundSurfaceCode = 99;

// One qBOUNDARY row, matched to its element side later by the pair of nodes. The functions and
// modifiers stay 32 bits wide here so that their range can be tested before they are narrowed for
// the edge.
struct EdgeBoundaryRow {
    std::int32_t node1, node2;
    float hydraulicValue;
    std::int32_t hydraulicFunction, hydraulicModifier, hydraulicFlag;
    float gasValue;
    std::int32_t gasFunction, gasModifier, gasFlag;
};

// What a read gives, held apart from the model until the whole file has been read.
struct MeshRead {
    float version = kNoFileInfoVersion;
    std::string title1, title2, dateStamp, timeStamp;
    pellora::RecordTable<ContourMaterial> materials;
    pellora::RecordTable<ContourNode> nodes;
    pellora::RecordTable<ContourElement> elements;
    pellora::RecordTable<ContourFluxSection> fluxSections;
    // Holds one table per flux section, at the same index as the section in fluxSections.
    std::vector<pellora::RecordTable<ContourFluxSegment>> fluxSegments;
    std::int32_t coverLayers = 0;
    float poleX = 0.0f, poleY = 0.0f;
    std::int32_t infiniteElements = 0;
    // Tells a qBOUNDARY section with no rows from a missing one: only a missing one lets the sides
    // take their data from the nodes.
    bool boundaryRead = false;
    std::vector<EdgeBoundaryRow> boundary;
};

bool FitsSignedByte(int value) {
    return value >= -128 && value <= 127;
}

// The text cut to `characters` characters and trimmed at both ends.
std::string FieldText(const std::string& text, std::size_t characters) {
    // Room for 79 characters of up to four bytes each and the closing zero: 4 * 79 + 1 = 317 of
    // the 320 bytes.
    char field[4 * 80];
    CopyTrimmedText(field, sizeof field, text, characters);
    return field;
}

// Each section method is entered with its keyword line already read and takes just its own rows,
// so that the next line ReadAll sees is a new section or one to pass over. A false return ends the
// read, with the fault held by the line source. Both references must outlive the reader.
class MeshReader {
public:
    MeshReader(DataFileLineSource& lines, MeshRead& read) : lines_(lines), r_(read) {
        struct stat status {};
        // The size in bytes is the ceiling for record counts. It stays 0 when the file cannot be
        // queried, and then RecordCount accepts no count above 0.
        if (::fstat(lines.File(), &status) == 0) fileSize_ = static_cast<long long>(status.st_size);
    }

    bool ReadAll() {
        std::string line;
        int result;
        // Next gives 1 for a line and 0 at the end of the file; another value is a failure, which
        // the final comparison turns into false. A line that opens with none of the keywords is
        // passed over.
        while ((result = lines_.Next(line)) == 1) {
            TrimLeft(line);
            bool ok = true;
            if (Is(line, "FILEINFO"))
                ok = ReadFileInfo();
            else if (Is(line, "TITLE"))
                ok = ReadTitle();
            else if (Is(line, "MATERIAL"))
                ok = ReadMaterials(line);
            else if (Is(line, "NODE"))
                ok = ReadNodes(line);
            else if (Is(line, "ELEMENT"))
                ok = ReadElements(line);
            else if (Is(line, "POLE"))
                ok = ReadPole(line);
            else if (Is(line, "FLUX"))
                ok = ReadFluxSections(line);
            else if (Is(line, "qBOUNDARY"))
                ok = ReadEdgeBoundaries(line);
            else if (Is(line, "MATLCOLOR"))
                ok = ReadMaterialColours(line);
            if (!ok) return false;
        }
        return result == 0;
    }

private:
    static bool Is(const std::string& line, const char* keyword) {
        return StartsWithKeyword(line, keyword, std::char_traits<char>::length(keyword));
    }

    bool Fail(DataFileFault fault) { return lines_.Fail(fault); }

    // The count of a keyword line: at least 0 and no more than `most`.
    bool Count(const std::string& line, long long most, int& count) {
        count = 0;
        // The keyword itself is skipped and does not count as a field, so one conversion means the
        // number was there: "NODE 120" gives 120, and "NODE" alone is a bad value.
        if (ScanFields(line, "%*s %d", &count) != 1) return Fail(DataFileFault::BadValue);
        if (count < 0 || count > most) return Fail(DataFileFault::OutOfRange);
        return true;
    }
    // A count of records that each need a row of the file: more than the file has bytes cannot be.
    bool RecordCount(const std::string& line, int& count) { return Count(line, fileSize_, count); }

    // A row's number: false (with the fault) above the count; `skip` for a number below 1.
    bool Number(int number, int count, bool& skip) {
        // With a count of 10, number 10 is taken, 0 and -3 are skipped and 11 is a fault. Callers
        // index with number - 1, so they must leave the row when skip is set.
        skip = number < 1;
        if (number > count) return Fail(DataFileFault::NumberAboveCount);
        return true;
    }

    template <class T>
    bool Fresh(pellora::RecordTable<T>& table, int count) {
        // The table gets a new block for the section, which is how a repeated section drops its
        // earlier rows.
        if (AllocGlobalArray(table, count)) {
            table.SetCount(static_cast<std::size_t>(count));
            return true;
        }
        return lines_.FailReported();
    }

    bool ReadFileInfo() {
        std::string line;
        if (!lines_.Require(line)) return false;
        float version = 0.0f;
        // The version is the second field of the line after the keyword. An unreadable one, or an
        // older one such as 4.2, becomes 5.1, so after FILEINFO the version is at least 5.1.
        r_.version = ScanFinite(line, "%*s %f", &version) == 1 ? version : kLowestVersion;
        if (!VersionAtLeast(r_.version, kLowestVersion)) r_.version = kLowestVersion;
        return true;
    }

    bool ReadTitle() {
        std::string lines[4];
        for (std::string& line : lines)
            if (!lines_.Require(line)) return false;
        r_.title1 = FieldText(lines[0], kTitleCharacters);
        r_.title2 = FieldText(lines[1], kTitleCharacters);
        for (int k = 2; k < 4; ++k) {
            std::string& stamp = lines[k];
            const std::size_t at = stamp.find("STAMP");
            // Five is the length of "STAMP": a line "TIMESTAMP 10:30" is left as " 10:30", and
            // FieldText trims the blank. Without FILEINFO the version is 2.0 and the line is kept
            // whole, even when it contains the word.
            if (VersionAtLeast(r_.version, kStampVersion) && at != std::string::npos) stamp.erase(0, at + 5);
        }
        r_.dateStamp = FieldText(lines[2], kStampCharacters);
        r_.timeStamp = FieldText(lines[3], kStampCharacters);
        return true;
    }

    bool ReadMaterials(const std::string& keywordLine) {
        int count = 0;
        // Material numbers are bytes: more materials could not be told apart.
        if (!Count(keywordLine, kMaxMaterials, count) || !Fresh(r_.materials, count)) return false;
        std::string line;
        // The loop ends at the row numbered count, not after count rows, so rows may come with
        // gaps or repeats, and a repeated number replaces the earlier record. With a count of 0 no
        // row is read. The node, element, flux section and colour loops work the same way.
        for (int number = 0; number < count;) {
            if (!lines_.Require(line)) return false;
            int k = 0, theta = 0;
            float ratio = 0.0f, direction = 0.0f;
            if (ScanFinite(line, "%d %d %d %*d %*d %f %f", &number, &k, &theta, &ratio, &direction) != 5)
                return Fail(DataFileFault::BadValue);
            bool skip = false;
            if (!Number(number, count, skip)) return false;
            if (skip) continue;
            if (!FitsByte(k) || !FitsByte(theta)) return Fail(DataFileFault::OutOfRange);
            ContourMaterial& material = r_.materials[static_cast<std::size_t>(number - 1)];
            material = ContourMaterial{};
            material.number = static_cast<std::uint8_t>(number);
            material.conductivityFunction = static_cast<std::uint8_t>(k);
            material.waterContentFunction = static_cast<std::uint8_t>(theta);
            material.kRatio = ratio;
            material.kDirection = direction;
            // Default colours go round the table: material 1 takes entry 0, and so does material
            // kDrawingColourCount + 1. A MATLCOLOR section read afterwards replaces them.
            material.colour =
                MaterialColourTable[static_cast<std::size_t>((number - 1) % kDrawingColourCount)];
        }
        return true;
    }

    // A node row: of a file of version 4 and later, the 28 columns, of which the results program keeps
    // 1 to 11, 13, 16 and 23 and those after column 8 may be missing; of an older file, the whole
    // packed row.
    bool ScanNode(const std::string& line, bool columns, ContourNode& node, int& number) {
        NodeRow<float> row;
        const RowScan scan = columns ? ScanNodeRow(line, row) : ScanPackedNodeRow(line, row);
        if (!scan.Gives(columns ? 8 : kPackedNodeRowColumns)) return Fail(DataFileFault::BadValue);
        // This range test comes before the row's number is looked at, so a row that would be
        // skipped can still end the read.
        for (int value : {row.hydraulicType, row.hydraulicFunction, row.review, row.hydraulicModifier,
                          row.thermalType, row.climateDataSet, row.gasType})
            if (!FitsByte(value)) return Fail(DataFileFault::OutOfRange);
        number = row.number;
        node.x = row.x;
        node.y = row.y;
        node.z = row.z;
        node.hydraulicValue = row.hydraulicValue;
        node.coverCode = row.coverCode;
        node.concentration = row.concentration;
        node.hydraulicType =
            static_cast<std::uint8_t>(row.hydraulicType == kPressureHeadType ? 1 : row.hydraulicType);
        node.hydraulicFunction = static_cast<std::uint8_t>(row.hydraulicFunction);
        node.reviewCode = static_cast<std::uint8_t>(row.review);
        node.hydraulicModifier = static_cast<std::uint8_t>(row.hydraulicModifier);
        node.thermalType = static_cast<std::uint8_t>(row.thermalType);
        node.climateDataSet = static_cast<std::uint8_t>(row.climateDataSet);
        node.gasType = static_cast<std::uint8_t>(row.gasType);
        return true;
    }

    bool ReadNodes(const std::string& keywordLine) {
        r_.coverLayers = 0;
        int count = 0;
        if (!RecordCount(keywordLine, count) || !Fresh(r_.nodes, count)) return false;
        const bool columns = VersionAtLeast(r_.version, kNodeColumnsVersion);
        std::string line;
        for (int number = 0; number < count;) {
            if (!lines_.Require(line)) return false;
            ContourNode node{};
            if (!ScanNode(line, columns, node, number)) return false;
            bool skip = false;
            if (!Number(number, count, skip)) return false;
            if (skip) continue;
            node.number = number;
            // Layers are numbered below the ground surface's 99, as the solver counts them.
            if (node.coverCode >= 1 && node.coverCode < kGroundSurfaceCode)
                r_.coverLayers = std::max(r_.coverLayers, node.coverCode);
            // Stored whole, so a repeated node number keeps nothing of the earlier row.
            // CheckElementNodes later takes a record whose number is 0 as a missing node.
            r_.nodes[static_cast<std::size_t>(number - 1)] = node;
        }
        return true;
    }

    bool ReadElements(const std::string& keywordLine) {
        int count = 0;
        if (!RecordCount(keywordLine, count) || !Fresh(r_.elements, count)) return false;
        r_.infiniteElements = 0;
        std::string line;
        for (int number = 0; number < count;) {
            if (!lines_.Require(line)) return false;
            // The thickness may be missing.
            ElementRow<float> row;
            if (!ScanElementRow(line, row).Gives(kElementRowColumns - 1)) return Fail(DataFileFault::BadValue);
            number = row.number;
            const std::int32_t* n = row.nodes;
            const int material = row.material, points = row.integrationPoints, xInfinity = row.xInfinity,
                      yInfinity = row.yInfinity;
            bool skip = false;
            if (!Number(number, count, skip)) return false;
            if (skip) continue;
            // The integration rules there are: 1 and 3 points in triangles, 4 and 9 in quadrilaterals.
            if (points != 1 && points != 3 && points != 4 && points != 9)
                return Fail(DataFileFault::OutOfRange);
            // Node numbers may be 0 here, for an unused place among the eight, but not negative.
            // Whether a number has a node behind it is left to CheckElementNodes, as the NODE
            // section may come later in the file.
            if (!FitsByte(material) || !FitsSignedByte(xInfinity) || !FitsSignedByte(yInfinity) ||
                std::any_of(n, n + 8, [](int v) { return v < 0; }))
                return Fail(DataFileFault::OutOfRange);
            ContourElement& e = r_.elements[static_cast<std::size_t>(number - 1)];
            e = ContourElement{};
            e.number = number;
            std::copy(n, n + 8, e.nodes);
            e.material = static_cast<std::uint8_t>(material);
            e.pointCount = static_cast<std::uint8_t>(points);
            e.xInfinity = static_cast<std::int8_t>(xInfinity);
            e.yInfinity = static_cast<std::int8_t>(yInfinity);
            e.lastWord = row.coverLayer;
            if (xInfinity != 0 || yInfinity != 0) ++r_.infiniteElements;
        }
        return true;
    }

    bool ReadPole(const std::string& keywordLine) {
        int count = 0;
        if (ScanFields(keywordLine, "%*s %d", &count) != 1) return Fail(DataFileFault::BadValue);
        // A count below 1 means that no coordinate row follows, so none is taken; reading one
        // anyway would swallow the keyword line of the next section.
        if (count < 1) return true;
        std::string line;
        if (!lines_.Require(line)) return false;
        if (ScanFinite(line, "%f %f", &r_.poleX, &r_.poleY) != 2) return Fail(DataFileFault::BadValue);
        return true;
    }

    bool ReadFluxSections(const std::string& keywordLine) {
        int count = 0;
        if (!RecordCount(keywordLine, count) || !Fresh(r_.fluxSections, count)) return false;
        // Sized with fluxSections so that one index serves both; the tables inside stay empty
        // until their section's rows are read.
        if (!pellora::GrowsWithinMemory([&] { r_.fluxSegments.assign(static_cast<std::size_t>(count), {}); }))
            return lines_.FailReported();
        std::string line;
        for (int number = 0; number < count;) {
            if (!lines_.Require(line)) return false;
            int segments = 0;
            if (ScanFields(line, "%d %d", &number, &segments) != 2) return Fail(DataFileFault::BadValue);
            if (segments < 0 || segments > fileSize_) return Fail(DataFileFault::OutOfRange);
            bool skip = false;
            if (!Number(number, count, skip)) return false;
            pellora::RecordTable<ContourFluxSegment> table;
            if (!Fresh(table, segments)) return false;
            for (int k = 0; k < segments; ++k) {
                if (!lines_.Require(line)) return false;
                ContourFluxSegment& s = table[static_cast<std::size_t>(k)];
                if (ScanFinite(line, "%*d %lf %lf %lf %lf", &s.x1, &s.y1, &s.x2, &s.y2) != 4)
                    return Fail(DataFileFault::BadValue);
                // The box starts as the segment's two end points in the order given, with no
                // sorting into lowest and highest.
                s.boxX1 = s.x1;
                s.boxY1 = s.y1;
                s.boxX2 = s.x2;
                s.boxY2 = s.y2;
            }
            if (skip) continue;  // its segments are read past
            ContourFluxSection& section = r_.fluxSections[static_cast<std::size_t>(number - 1)];
            section = ContourFluxSection{};
            section.number = number;
            section.segmentCount = segments;
            r_.fluxSegments[static_cast<std::size_t>(number - 1)] = std::move(table);
        }
        return true;
    }

    bool ReadEdgeBoundaries(const std::string& keywordLine) {
        int count = 0;
        if (!RecordCount(keywordLine, count)) return false;
        r_.boundaryRead = true;
        r_.boundary.clear();
        const bool gas = VersionAtLeast(r_.version, kGasEdgeVersion);
        std::string line;
        // These rows carry no number of their own, so exactly count rows are read and each one is
        // kept.
        for (int k = 0; k < count; ++k) {
            if (!lines_.Require(line)) return false;
            EdgeBoundaryRow row{};
            // A seven-column row has no flag column, so this 1 stands; a twelve-column row
            // overwrites it.
            row.hydraulicFlag = 1;
            int elements[2] = {};
            const int read =
                gas ? ScanFinite(line, "%d %d %d %d %f %d %d %d %f %d %d %d", &row.node1, &row.node2,
                                 &elements[0], &elements[1], &row.hydraulicValue, &row.hydraulicFunction,
                                 &row.hydraulicModifier, &row.hydraulicFlag, &row.gasValue, &row.gasFunction,
                                 &row.gasModifier, &row.gasFlag)
                    : ScanFinite(line, "%d %d %d %d %f %d %d", &row.node1, &row.node2, &elements[0],
                                 &elements[1], &row.hydraulicValue, &row.hydraulicFunction,
                                 &row.hydraulicModifier);
            // A partly filled row is refused: the version alone decides between 12 and 7 columns.
            // The two element numbers are needed for the count but are not kept.
            if (read != (gas ? 12 : 7)) return Fail(DataFileFault::BadValue);
            for (int value : {row.hydraulicFunction, row.hydraulicModifier, row.gasFunction, row.gasModifier,
                              row.gasFlag})
                if (!FitsByte(value)) return Fail(DataFileFault::OutOfRange);
            if (!pellora::GrowsWithinMemory([&] { r_.boundary.push_back(row); }))
                return lines_.FailReported();
        }
        return true;
    }

    bool ReadMaterialColours(const std::string& keywordLine) {
        int count = 0;
        if (ScanFields(keywordLine, "%*s %d", &count) != 1) return Fail(DataFileFault::BadValue);
        const int materials = static_cast<int>(r_.materials.Count());
        // The count has to equal that of the materials already read, so a MATLCOLOR section ahead
        // of MATERIAL passes only with a count of 0.
        if (count != materials) return Fail(DataFileFault::OutOfRange);
        std::string line;
        for (int number = 0; number < count;) {
            if (!lines_.Require(line)) return false;
            int red = 0, green = 0, blue = 0;
            if (ScanFields(line, "%d %d %d %d", &number, &red, &green, &blue) != 4)
                return Fail(DataFileFault::BadValue);
            bool skip = false;
            if (!Number(number, count, skip)) return false;
            if (skip) continue;
            // Each component modulo 256.
            r_.materials[static_cast<std::size_t>(number - 1)].colour =
                pellora::PaletteRgb(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                    static_cast<std::uint8_t>(blue));
        }
        return true;
    }

    DataFileLineSource& lines_;
    MeshRead& r_;
    long long fileSize_ = 0;
};

// A file cut short before its mesh reads without a fault, but no run can have made results for it: the
// result files would otherwise take the blame for not matching it.
bool CheckMeshPresent(const MeshRead& r, const std::string& path) {
    if (r.nodes.Count() > 0 && r.elements.Count() > 0) return true;
    ShowFormattedMessage(MainWindowOwner(),
                         r.nodes.Count() > 0 ? kNoElementsInDataFileMessage : kNoNodesInDataFileMessage,
                         path.c_str());
    return false;
}

// An element that names a node the NODE section does not hold would be drawn and averaged from a
// node that is not there.
bool CheckElementNodes(const MeshRead& r, const std::string& path) {
    for (const ContourElement& e : r.elements) {
        // Places in the table that no ELEMENT row filled have no number and no nodes to check.
        if (e.number == 0) continue;
        for (std::int32_t node : e.nodes) {
            if (node == 0) continue;
            // The bound is tested first because the second test indexes the table. With 5 nodes,
            // node 6 fails the first test; node 3 fails the second if no row gave it. ReadElements
            // has refused negative numbers, so the cast keeps the value.
            if (static_cast<std::size_t>(node) > r.nodes.Count() ||
                r.nodes[static_cast<std::size_t>(node - 1)].number == 0) {
                ShowFormattedMessage(MainWindowOwner(), kElementNodeMissingMessage, path.c_str(),
                                     static_cast<int>(e.number), static_cast<int>(node));
                return false;
            }
        }
    }
    return true;
}

// Rows are matched to sides by their node pair, so the sides must already stand in m.edges. When
// two rows name the same side, the later one wins. The narrowing casts keep their values because
// ReadEdgeBoundaries has tested the range.
void ApplyEdgeBoundaries(ResultsModel& m, const std::vector<EdgeBoundaryRow>& rows) {
    for (const EdgeBoundaryRow& row : rows) {
        std::size_t index = 0;
        // A pair that is no element side is passed over.
        if (!ContourFindEdge(row.node1, row.node2, m.edges.Data(), m.edges.Count(), index)) continue;
        ContourEdge& edge = m.edges[index];
        edge.hydraulicValue = row.hydraulicValue;
        edge.hydraulicFunction = static_cast<std::uint8_t>(row.hydraulicFunction);
        edge.hydraulicModifier = static_cast<std::uint8_t>(row.hydraulicModifier);
        edge.hydraulicFlag = row.hydraulicFlag;
        edge.gasValue = row.gasValue;
        edge.gasFunction = static_cast<std::uint8_t>(row.gasFunction);
        edge.gasModifier = static_cast<std::uint8_t>(row.gasModifier);
        edge.gasFlag = static_cast<std::uint8_t>(row.gasFlag);
    }
}

}  // namespace

// Fills a local MeshRead, checks it, makes the result and cover tables, and only then writes to
// the model, so that each return of 0 comes before the first assignment.
int ReadDataFileMesh(DataFileLineSource& lines, const std::string& path) {
    MeshRead read;
    // Every table owns a block even when its section is missing.
    if (!AllocGlobalArray(read.materials, 0) || !AllocGlobalArray(read.nodes, 0) ||
        !AllocGlobalArray(read.elements, 0) || !AllocGlobalArray(read.fluxSections, 0)) {
        lines.FailReported();
        return 0;
    }
    MeshReader reader(lines, read);
    if (!reader.ReadAll()) return 0;
    if (!CheckMeshPresent(read, path) || !CheckElementNodes(read, path)) {
        // The check has already shown its own message, so the failure is recorded as reported.
        lines.FailReported();
        return 0;
    }

    ResultsModel& m = TheResultsModel();
    pellora::RecordTable<NodeResults> results;
    pellora::RecordTable<CoverNode> cover;
    // One more than the highest layer code: 3 gives 4 cover nodes, while no layers give 0 and not
    // 1.
    const std::int32_t coverCount = read.coverLayers > 0 ? read.coverLayers + 1 : 0;
    if (!AllocGlobalArray(results, static_cast<long>(read.nodes.Count())) ||
        !AllocGlobalArray(cover, coverCount)) {
        lines.FailReported();
        return 0;
    }
    results.SetCount(read.nodes.Count());
    cover.SetCount(static_cast<std::size_t>(coverCount));

    m.version = read.version;
    m.title1 = read.title1;
    m.title2 = read.title2;
    m.dateStamp = read.dateStamp;
    m.timeStamp = read.timeStamp;
    m.materials = std::move(read.materials);
    m.nodes = std::move(read.nodes);
    m.nodeResults = std::move(results);
    m.coverNodes = std::move(cover);
    m.elements = std::move(read.elements);
    m.fluxSections = std::move(read.fluxSections);
    m.fluxSegments = std::move(read.fluxSegments);
    m.fluxSegments.resize(m.fluxSections.Count());
    m.poleX = read.poleX;
    m.poleY = read.poleY;
    m.infiniteElementCount = read.infiniteElements;

    // The sides from the elements; their boundary data from qBOUNDARY, or without it from the nodes.
    AllocGlobalArray(m.edges, 0);
    // Runs after the elements and nodes are in the model, because it is handed only a flag and no
    // tables. ApplyEdgeBoundaries then needs the sides built here.
    ContourAddElementEdges(read.boundaryRead ? 0 : 1);
    if (read.boundaryRead) ApplyEdgeBoundaries(m, read.boundary);
    return 1;
}

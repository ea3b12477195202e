/*
 * Fills a freshly reset model from two foreign mesh formats, each with its own reader class on top
 * of the shared section reader. Each reader hands one line at a time to its ReadSection, which
 * picks the section by keyword and lets unknown lines pass, and the section methods then pull
 * their own rows from the same line source. Elements create the materials they name, so the
 * material table can grow while the element table is being filled. Edges are built after the last
 * section, when nodes and elements are both in place. The unit comes last: the old format passes
 * its own to the program, the mesh import takes the program's.
 */
#include "model/DataFileImports.h"

#include "framework/DataFileMeshRows.h"
#include "framework/MessageBox.h"
#include "model/DataFileReader.h"
#include "model/DataFileSectionReader.h"
#include "model/ModelStrings.h"

namespace {

constexpr std::size_t kOldTitleCharacters = 56;
constexpr std::size_t kTitleCharacters = 79;
constexpr int kMaxMaterialNumber = 255;

// What the two import readers add to the shared steps: materials that the elements define.
class ImportReader : public DataFileSectionReader {
public:
    using DataFileSectionReader::DataFileSectionReader;

protected:
    // Makes material `number` exist (the table and its count grow to it) and gives it its number and
    // default colour.
    bool DefineMaterial(int number) {
        // `number` must be 1 to 255: it is stored in a byte, and number - 1 is the index. Both
        // element readers check this or skip 0 before they call. Calling again for the same number
        // is harmless, since it sets the same number and colour again and leaves the other fields
        // alone.
        MaterialTable& materials = m_.materials;
        if (!Reserve(materials, number)) return false;
        if (materials.Count() < static_cast<std::size_t>(number))
            materials.SetCount(static_cast<std::size_t>(number));
        // The reference is taken after Reserve and SetCount because growing the table may move its
        // records.
        MaterialRecord& r = materials[static_cast<std::size_t>(number - 1)];
        r.number = static_cast<std::uint8_t>(number);
        r.colour = DefaultMaterialColour(number);
        return true;
    }
};

// Values may come in sections in the file's order, but the material numbers given to elements that
// name none depend on how many materials exist by then, so SOIL belongs before ELEMENT.
class OldFormatReader : public ImportReader {
public:
    using ImportReader::ImportReader;

    int Read() {
        if (!ReadSections([this](const std::string& line) { return ReadSection(line); })) return 0;
        if (!BuildEdges(0, false)) return 0;
        // The program's unit lies outside the model, so putting the model back after a failure
        // would not undo it. It is therefore set after the last step that can fail, and a file
        // without UNITS leaves it as it is.
        if (unitRead_ && ModelHooks().setEngineeringUnit) ModelHooks().setEngineeringUnit(unit_);
        return 1;
    }

private:
    bool ReadSection(const std::string& line) {
        if (Is(line, "TITLE")) return ReadTitle();
        if (Is(line, "CONTROL")) return ReadControl();
        if (Is(line, "UNITS")) return ReadUnits();
        if (Is(line, "CONVERGE")) return ReadConverge();
        if (Is(line, "SOIL")) return ReadSoil(line);
        if (Is(line, "NODE")) return ReadNodes(line);
        if (Is(line, "ELEMENT")) return ReadElements(line);
        // A line that starts no known section counts as handled, so rows of sections that are not
        // read here are passed over one by one.
        return true;
    }

    // One value on a line of its own.
    bool Integer(int& value) {
        std::string line;
        if (!src_.Require(line)) return false;
        return ScanFields(line, "%d", &value) == 1 || Fail(DataFileFault::BadValue);
    }
    bool Real(float& value) {
        std::string line;
        if (!src_.Require(line)) return false;
        return ScanFields(line, "%f", &value) == 1 || Fail(DataFileFault::BadValue);
    }

    // The keyword line's count, after the keyword and a separator character.
    bool Count(const std::string& line, int max, int& count) {
        // For "NODE , 120" the word and the comma are skipped and count becomes 120. The skipped
        // fields do not count in the scan's result, so 1 means the number was found. Each caller
        // gives its own upper limit.
        count = 0;
        if (ScanFields(line, "%*s %*c %d", &count) != 1) return Fail(DataFileFault::BadValue);
        if (count < 0 || count > max) return Fail(DataFileFault::OutOfRange);
        return true;
    }

    // The 56 characters after the line's leading blanks, without trailing blanks.
    static std::string OldTitle(std::string line) {
        TrimLeft(line);
        if (line.find_first_not_of(" \t") == std::string::npos) return std::string();
        std::size_t end = 0;
        // Counts characters and not bytes: after each lead byte the inner loop takes the UTF-8
        // continuation bytes (binary 10xxxxxx) along, so the cut at 56 cannot fall inside a
        // character. An "é" takes two bytes and counts as one.
        for (std::size_t characters = 0; end < line.size() && characters < kOldTitleCharacters;
             ++characters) {
            ++end;
            while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
        }
        return line.substr(0, end);
    }

    bool ReadTitle() {
        AnalysisSettings& a = m_.analysis;
        std::string line;
        if (!src_.Require(line)) return false;
        CopyTrimmedText(a.title, sizeof a.title, OldTitle(line), kTitleCharacters);
        // The section has four lines: the title, two that are not kept, and the comments. The two
        // in between must still be read, or the wrong line would become the comments.
        for (int skipped = 0; skipped < 2; ++skipped)
            if (!src_.Require(line)) return false;
        if (!src_.Require(line)) return false;
        CopyTrimmedText(a.comments, sizeof a.comments, OldTitle(line), kTitleCharacters);
        return true;
    }

    bool ReadControl() {
        int type = 0;
        int view = 0;
        if (!Integer(type) || !Integer(view)) return false;
        AnalysisSettings& a = m_.analysis;
        // Codes other than the listed ones are not refused: a type other than 1 becomes transient,
        // and a view other than 1 or 2 becomes the plan view.
        a.analysisType = type == 1 ? kSteadyStateAnalysis : kTransientAnalysis;
        a.analysisView = view == 1 ? kTwoDimensionalView : view == 2 ? kAxisymmetricView : kPlanView;
        a.thirdIdentifier = 367;
        return true;
    }

    bool ReadUnits() {
        int units = 0;
        if (!Integer(units)) return false;
        unitRead_ = true;
        unit_ = units == 1 ? EngineeringUnit::Metres : EngineeringUnit::Feet;
        // Unit weight of water in the chosen system: 9.807 kN per cubic metre, or 62.4 pounds per
        // cubic foot. A code other than 1 means feet.
        m_.analysis.waterUnitWeight = units == 1 ? 9.807f : 62.4f;
        return true;
    }

    bool ReadConverge() {
        ConvergenceSettings& c = m_.convergence;
        // Three lines, one value on each. The && chain reads them in file order and stops at the
        // first fault, so the order of the calls is the order in the file.
        return Integer(c.maxIterations) && Real(c.tolerance) && Real(c.maxKChange);
    }

    // Only the material with the highest number is defined; the elements define the ones they use.
    bool ReadSoil(const std::string& keywordLine) {
        int count = 0;
        if (!Count(keywordLine, kMaxMaterialNumber, count)) return false;
        MaterialTable& materials = m_.materials;
        if (!AllocateTable(materials, static_cast<std::size_t>(count))) return NoMemory();
        materials.SetCount(static_cast<std::size_t>(count));
        // Without this return a count of 0 would lead to index -1 below.
        if (count == 0) return true;
        // With "SOIL , 5" the table gets five records and the one at index 4 becomes material 5.
        // Numbers 1 to 4 get their number and colour when an element names them.
        MaterialRecord& r = materials[static_cast<std::size_t>(count - 1)];
        r.number = static_cast<std::uint8_t>(count);
        r.kRatio = 1.0f;
        r.colour = DefaultMaterialColour(count);
        return true;
    }

    bool ReadNodes(const std::string& keywordLine) {
        int count = 0;
        if (!Count(keywordLine, kMaxDataFileRecords, count)) return false;
        NodeTable& nodes = m_.nodes;
        if (!Renew(nodes)) return false;
        std::string line;
        for (int i = 0; i < count; ++i) {
            if (!src_.Require(line)) return false;
            int number = 0;
            int code = 0;
            float x = 0.0f, y = 0.0f, value = 0.0f;
            // Number, x and y are required. The boundary value and its code may be missing from
            // the end of the line; they then stay 0 and the node gets no boundary condition.
            if (ScanFields(line, "%d %*c %f %*c %f %*c %*d %*c %*f %*c %f %*c %d", &number, &x, &y, &value,
                           &code) < 3)
                return Fail(DataFileFault::BadValue);
            if (number == 0) continue;
            // The number is held against the general record limit and not against the section's
            // count, so numbering may have gaps: two rows numbered 1 and 10 give a table of ten
            // nodes. Number 0 marks a row to skip.
            if (number < 0 || number > kMaxDataFileRecords) return Fail(DataFileFault::OutOfRange);
            if (!Reserve(nodes, number)) return false;
            if (nodes.Count() < static_cast<std::size_t>(number))
                nodes.SetCount(static_cast<std::size_t>(number));
            DefineNode& n = nodes[static_cast<std::size_t>(number - 1)];
            // The record is cleared first, so when a number occurs twice the later row replaces
            // the earlier one completely.
            n = DefineNode{};
            n.number = number;
            n.x = x;
            n.y = y;
            n.laiScale = 100.0f;  // as every other node: the full leaf area index
            if (code == 1 || code == 2) {
                n.hydraulicType = code == 1 ? HydraulicBoundaryType::TotalFlux : HydraulicBoundaryType::Head;
                n.hydraulicValue = value;
            }
        }
        return true;
    }

    bool ReadElements(const std::string& keywordLine) {
        int count = 0;
        if (!Count(keywordLine, kMaxDataFileRecords, count)) return false;
        ElementTable& elements = m_.elements;
        if (!Renew(elements)) return false;
        int newMaterial = 0;  // the material of elements that name none, made once for the file
        std::string line;
        for (int i = 0; i < count; ++i) {
            if (!src_.Require(line)) return false;
            int number = 0, material = 0;
            int corners[4] = {};
            float thickness = 0.0f;
            // All seven values are required here, unlike in the node rows; the two whole numbers
            // before the thickness are skipped.
            if (ScanFields(line, "%d %*c %d %*c %d %*c %d %*c %d %*c %d %*c %*d %*c %*d %*c %f", &number,
                           &corners[0], &corners[1], &corners[2], &corners[3], &material, &thickness) != 7)
                return Fail(DataFileFault::BadValue);
            if (material == 0) {
                // With three materials present, the first element without a material gets 4, and
                // the later ones share that 4 even if the table has grown since. With 255 present
                // the new number would be 256, which the range check below refuses.
                if (newMaterial == 0) newMaterial = static_cast<int>(m_.materials.Count()) + 1;
                material = newMaterial;
            }
            if (number == 0) continue;
            if (number < 0 || number > kMaxDataFileRecords || material < 1 || material > kMaxMaterialNumber)
                return Fail(DataFileFault::OutOfRange);
            // Corner 0 is allowed and means that there is no node, as in the fourth place of a
            // triangle.
            for (int corner : corners)
                if (corner < 0) return Fail(DataFileFault::OutOfRange);
            if (!Reserve(elements, number)) return false;
            if (elements.Count() < static_cast<std::size_t>(number))
                elements.SetCount(static_cast<std::size_t>(number));
            DefineElement& e = elements[static_cast<std::size_t>(number - 1)];
            e = DefineElement{};
            e.number = number;
            for (int k = 0; k < 4; ++k) e.nodes[k] = corners[k];
            e.material = static_cast<std::uint8_t>(material);
            // A fourth corner makes a quadrilateral with integration order 4; a triangle gets 1.
            e.integrationOrder = corners[3] != 0 ? 4 : 1;
            e.thickness = thickness;
            if (!DefineMaterial(material)) return false;
            // The record is looked up by index again because DefineMaterial may just have enlarged
            // the table. `e` stays valid, since that call grows the materials and not the
            // elements.
            m_.materials[static_cast<std::size_t>(material - 1)].kRatio = 1.0f;
        }
        return true;
    }

    // Both are held back until Read has finished; unit_ has a meaning once unitRead_ is true.
    bool unitRead_ = false;
    EngineeringUnit unit_ = EngineeringUnit::Metres;
};

// Takes the mesh and the view from the file, but no unit: the unit weight of water follows the
// unit the program is set to.
class SiblingMeshReader : public ImportReader {
public:
    using ImportReader::ImportReader;

    int Read() {
        if (!ReadSections([this](const std::string& line) { return ReadSection(line); })) return 0;
        if (!BuildEdges(0, false)) return 0;
        SetUnitWeight();
        return 1;
    }

private:
    bool ReadSection(const std::string& line) {
        if (Is(line, "NODE")) return ReadNodes(line);
        if (Is(line, "ANALYSIS")) return ReadAnalysis();
        if (Is(line, "ELEMENT")) return ReadElements(line);
        return true;
    }

    bool ReadNodes(const std::string& keywordLine) {
        // The number and the coordinates are all that is taken of a row.
        const auto node = [&](const std::string& line, int count, DefineNode& n) {
            NodeRow<float> row;
            if (ScanNodeRow(line, row).columns < 3) return Fail(DataFileFault::BadValue);
            n.number = row.number;
            n.x = row.x;
            n.y = row.y;
            if (!CheckNumber(n.number, count)) return false;
            n.laiScale = 100.0f;  // as every other node: the full leaf area index
            return true;
        };
        // The row function above captures locals by reference, which is sound because it is used
        // up within this call.
        return ReadRecordSection(keywordLine, kMaxDataFileRecords, m_.nodes, node);
    }

    bool ReadAnalysis() {
        std::string line;
        if (!src_.Require(line)) return false;
        int type = 0;
        int view = 0;
        // Both values must be present, but the type is read just to reach the view behind it; the
        // model's analysis type stays as it was. View 2 is axisymmetric, any other value
        // two-dimensional.
        if (ScanFields(line, "%d %d", &type, &view) != 2) return Fail(DataFileFault::BadValue);
        m_.analysis.analysisView = view == 2 ? kAxisymmetricView : kTwoDimensionalView;
        return true;
    }

    bool ReadElements(const std::string& keywordLine) {
        const auto element = [&](const std::string& line, int count, DefineElement& e) {
            // The word after the thickness, where our rows have the infinity directions, is carried on.
            ElementRow<float> row;
            if (ScanElementRow(line, row).columns < kElementRowColumns) return Fail(DataFileFault::BadValue);
            e.number = row.number;
            for (int k = 0; k < kElementNodeSlots; ++k) e.nodes[k] = row.nodes[k];
            e.thickness = row.thickness;
            e.reserved = row.xInfinity;
            const int material = row.material, order = row.integrationPoints;
            if (!CheckNumber(e.number, count)) return false;
            for (std::int32_t node : e.nodes)
                if (node < 0) return Fail(DataFileFault::OutOfRange);
            // Checked before the casts below, which would otherwise turn 256 into 0 without
            // notice.
            if (!FitsByte(material) || !FitsByte(order)) return Fail(DataFileFault::OutOfRange);
            e.material = static_cast<std::uint8_t>(material);
            e.integrationOrder = static_cast<std::uint8_t>(order);
            // Material 0 is accepted as an element without a material, and must not reach
            // DefineMaterial, where it would give index -1.
            return material == 0 || DefineMaterial(material);
        };
        return ReadRecordSection(keywordLine, kMaxDataFileRecords, m_.elements, element);
    }

    void SetUnitWeight() {
        EngineeringUnit unit =
            ModelHooks().engineeringUnit ? ModelHooks().engineeringUnit() : EngineeringUnit::Metres;
        float& weight = m_.analysis.waterUnitWeight;
        switch (unit) {
            case EngineeringUnit::Metres:
                weight = 9.807f;
                break;
            case EngineeringUnit::Millimetres:
                // The same weight in newtons per cubic millimetre: 9.807 kN is 9807 N, and a cubic
                // metre has 1e9 cubic millimetres.
                weight = 9.807e-6f;
                break;
            case EngineeringUnit::Feet:
                weight = 62.4f;
                break;
            case EngineeringUnit::Inches:
                // 62.4 pounds per cubic foot divided by the 1728 cubic inches in it.
                weight = 0.03611f;
                break;
            // For another unit the weight the model already has is kept.
            default:
                break;
        }
    }
};

}  // namespace

int ReadOldFormatFile(int file) {
    return ReadModelAtomically<OldFormatReader>(file);
}

int ImportSiblingMesh(int file, int importKind) {
    (void)importKind;
    return ReadModelAtomically<SiblingMeshReader>(file);
}

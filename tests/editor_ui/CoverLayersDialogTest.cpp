// The Draw Cover Layers dialog driven by its ids on a ground mesh: rows are checked and listed, Apply
// builds the cover, Cancel takes it back, OK keeps it as one undo step.

#include <QImage>
#include <QListWidget>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/ui/DefineTables.h"
#include "editor_ui/DefineToolTestSupport.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "mesh/CoverLayers.h"
#include "mesh/RegionMesh.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Drives the Draw Cover Layers dialog through its control ids and checks the rows, the mesh and
// the undo history. SetUp meshes a small ground, starts a fresh history and gives the tool two
// points on the ground's top in place of clicks. A test hands Run a function that works the open
// modal dialog and has to close it, because Run returns only after that. Closing also drops the
// picked points, so a test that opens the dialog a second time sets them again. Tables turns the
// model into plain numbers, so that the state before and after can be compared whole.
class CoverLayersDialogTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        SetCoincidenceTolerances(0, 10, 0, 10);
        // Ground 4 wide and 2 high in 4 x 2 elements, and two materials.
        ASSERT_TRUE(MeshGround({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2));
        GiveMaterials(2);
        // The history is emptied and then given the meshed ground as its first state, so that
        // undoing a cover has the bare ground to go back to.
        TheUndoRedo().Reset();
        TheUndoRedo().Commit(0);
        // The two ends of the ground's top, which lies at y = 2.
        CoverLayerTool().points = {{0, 2}, {4, 2}};
        groundElements_ = CountElements();
    }
    void TearDown() override {
        // The history and the tool's points are global and would otherwise reach the next test.
        TheUndoRedo().Reset();
        CoverLayerTool() = {};
        DefineWindowTest::TearDown();
    }
    static int CountElements() {
        int count = 0;
        // A number of 0 marks an unused record, so the size of the table would not do as the
        // count.
        for (const DefineElement& e : Model().elements) count += e.number != 0;
        return count;
    }
    // Runs the dialog with `act`; the dialog's end code.
    int Run(const std::function<void(pellora::Dialog&)>& act) {
        bool seen = false;
        // The function must be registered first: the next call blocks until the dialog has closed.
        WhenDialogShows(IDD_DRAW_COVER_LAYERS, act, &seen);
        const int code = RunDefineModalDialog(IDD_DRAW_COVER_LAYERS);
        // Without this check a dialog that never opened would skip all the checks inside `act`
        // unnoticed.
        EXPECT_TRUE(seen);
        return code;
    }
    // Fills the five fields only; a row enters the list when the test then clicks Copy. The
    // material is a position counted from 0, so 1 is listed as material 2.
    static void Type(pellora::Dialog& d, const char* layer, int materialIndex, const char* y,
                     const char* left, const char* right) {
        d.edit(IDC_COVER_LAYER).setText(layer);
        d.combo(IDC_COVER_MATERIAL).choose(materialIndex);
        d.edit(IDC_COVER_Y_DIVISIONS).setText(y);
        d.edit(IDC_COVER_DEPTH_LEFT).setText(left);
        d.edit(IDC_COVER_DEPTH_RIGHT).setText(right);
    }
    // What the cover changes: every used node's place and cover code, every element's nodes and layer,
    // every side's nodes and elements.
    static std::vector<std::vector<double>> Tables() {
        // Each row starts with 1, 2 or 3 for node, element or side, so rows of different kinds
        // cannot be equal. Unused records are kept too, which means that the order and length of
        // the tables are compared as well.
        std::vector<std::vector<double>> t;
        for (const DefineNode& n : Model().nodes)
            t.push_back({1, double(n.number), n.x, n.y, double(n.coverLayer)});
        for (const DefineElement& e : Model().elements) {
            std::vector<double> row{2, double(e.number), double(e.material), double(e.reserved)};
            for (std::int32_t n : e.nodes) row.push_back(n);
            t.push_back(row);
        }
        for (const DefineEdge& e : Model().edges)
            t.push_back({3, double(e.node1), double(e.node2), double(e.element1), double(e.element2)});
        return t;
    }
    int groundElements_ = 0;
};

// Four rows are typed: the first is refused and the last has the layer number of the second, so
// two rows remain.
TEST_F(CoverLayersDialogTest, RowsAreCheckedListedAndReplacedByTheirLayerNumber) {
    std::vector<std::string> rows, fields;
    std::vector<std::string> messages;
    Run([&](pellora::Dialog& d) {
        // A surface without a cover: no rows, the default row in the fields.
        EXPECT_EQ(d.list(IDC_COVER_LIST).count(), 0);
        fields = {d.edit(IDC_COVER_LAYER).text(), d.combo(IDC_COVER_MATERIAL).text(),
                  d.edit(IDC_COVER_Y_DIVISIONS).text(), d.edit(IDC_COVER_DEPTH_LEFT).text(),
                  d.edit(IDC_COVER_DEPTH_RIGHT).text()};
        // Only the left thickness is bad, so the single message expected below must come from it.
        Type(d, "1", 0, "2", "-1", "1");
        d.button(IDC_COVER_COPY).click();
        EXPECT_EQ(d.list(IDC_COVER_LIST).count(), 0) << "a negative thickness is refused";
        // Read before the valid rows are typed, so that it holds what the refused row caused.
        messages = sink_->Texts();
        Type(d, "1", 0, "2", "0.5", "0.5");
        d.button(IDC_COVER_COPY).click();
        Type(d, "2", 1, "3", "0.25", "0.5");
        d.button(IDC_COVER_COPY).click();
        // Layer 1 again with every other field changed, so that a value left from the earlier row
        // would show.
        Type(d, "1", 1, "4", "0.75", "0.75");
        d.button(IDC_COVER_COPY).click();
        rows = d.list(IDC_COVER_LIST).items();
        EXPECT_TRUE(d.grab().save(
            QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/define-cover-layers.png")));
        // The dialog is modal: without this click Run would not return.
        d.button(pellora::IDCANCEL).click();
    });
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "  1", "2", "1.", "1."}));
    EXPECT_EQ(messages, std::vector<std::string>{"Data value must be a valid floating point number >= 0."});
    // A row is tab-separated: layer, material, an empty column, divisions, left and right
    // thickness. Layer 1 holds the values typed last.
    EXPECT_EQ(rows, (std::vector<std::string>{"1\t2\t\t4\t0.75\t0.75", "2\t2\t\t3\t0.25\t0.5"}));
    // Copy fills the list alone; no element is made without Apply or OK.
    EXPECT_EQ(CountElements(), groundElements_);
}

TEST_F(CoverLayersDialogTest, ApplyBuildsTheCoverCancelTakesItBackAndOkKeepsItAsOneUndoStep) {
    int afterApply = 0;
    Run([&](pellora::Dialog& d) {
        Type(d, "1", 0, "2", "0.5", "0.5");
        d.button(IDC_COVER_COPY).click();
        d.button(IDC_COVER_APPLY).click();
        // Counted while the dialog is still open, because Cancel removes the cover again.
        afterApply = CountElements();
        for (const std::string& text : sink_->Texts()) ADD_FAILURE() << text;
        d.button(pellora::IDCANCEL).click();
    });
    // Two divisions over the 4 elements along the top make 2 x 4 = 8 new elements.
    EXPECT_EQ(afterApply, groundElements_ + 8);
    EXPECT_EQ(CountElements(), groundElements_) << "Cancel puts the model back";

    EXPECT_TRUE(CoverLayerTool().points.empty()) << "closing ends the picks";
    CoverLayerTool().points = {{0, 2}, {4, 2}};
    // Read after the cancelled run, so the difference found later belongs to OK alone.
    const int undoBefore = TheUndoRedo().GetUndoCount();
    EXPECT_EQ(Run([&](pellora::Dialog& d) {
                  Type(d, "1", 1, "2", "0.5", "0.5");
                  d.button(IDC_COVER_COPY).click();
                  d.button(pellora::IDOK).click();
                  if (d.isVisible())
                      d.button(pellora::IDCANCEL).click();  // OK failed: the test fails, not hangs
              }),
              1);
    EXPECT_EQ(CountElements(), groundElements_ + 8);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1);
    EXPECT_TRUE(CoverLayerTool().points.empty());

    // Opened again on the cover, the dialog lists the layer it finds there.
    CoverLayerTool().points = {{0, 2}, {4, 2}};
    std::vector<std::string> rows;
    Run([&](pellora::Dialog& d) {
        rows = d.list(IDC_COVER_LIST).items();
        d.button(pellora::IDCANCEL).click();
    });
    // This row was not typed in this run but read back from the mesh: material 2 from position 1
    // of the combo, two divisions and 0.5 at both ends.
    EXPECT_EQ(rows, std::vector<std::string>{"1\t2\t\t2\t0.5\t0.5"});
    // A single Undo has to take off the whole cover.
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(CountElements(), groundElements_);
}

// Goes further than counting elements: coordinates, cover codes, materials, connections and the
// modified flag must all come back.
TEST_F(CoverLayersDialogTest, ApplyThenCancelLeavesEveryTableAsItWas) {
    const auto before = Tables();
    const int modified = Model().modified;
    bool changed = false;
    Run([&](pellora::Dialog& d) {
        Type(d, "1", 0, "2", "0.5", "0.25");
        d.button(IDC_COVER_COPY).click();
        d.button(IDC_COVER_APPLY).click();
        // If Apply had changed nothing, the equality after Cancel would prove nothing.
        changed = Tables() != before;
        d.button(pellora::IDCANCEL).click();
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(Model().modified, modified);
}

TEST_F(CoverLayersDialogTest, AFailedApplyPutsTheModelBackAndKeepsTheRowsForAnotherTry) {
    // A cover already there, which the failed generation removes on its way.
    CoverLayerTool().points = {{0, 2}, {4, 2}};
    // The generator takes rows in the same tab-separated form as the list and returns 1 on
    // success.
    ASSERT_EQ(GenerateCoverLayers({"1\t1\t\t2\t0.5\t0.5"}), 1);
    CoverLayerTool().points = {{0, 2}, {4, 2}};
    // Taken with layer 1 in place, so going back to the bare ground would not pass.
    const auto before = Tables();
    std::vector<std::string> rows;
    std::vector<std::string> messages;
    bool stillOpen = false;
    Run([&](pellora::Dialog& d) {
        // Layer 2 would be 100000 elements across 0.5: far below the coincidence tolerance.
        Type(d, "2", 0, "100000", "0.5", "0.5");
        // Each element would be 0.5 / 100000 = 0.000005 high. Copy still accepts the row; it is
        // the generation that fails.
        d.button(IDC_COVER_COPY).click();
        d.button(IDC_COVER_APPLY).click();
        // Read before OK tries the same rows again, so the messages come from Apply.
        messages = sink_->Texts();
        EXPECT_EQ(Tables(), before);
        d.button(pellora::IDOK).click();
        stillOpen = d.isVisible();
        rows = d.list(IDC_COVER_LIST).items();
        EXPECT_EQ(Tables(), before);
        d.button(pellora::IDCANCEL).click();
    });
    EXPECT_FALSE(messages.empty()) << "the generator says why";
    EXPECT_TRUE(stillOpen) << "a failed OK keeps the dialog open";
    // The first row was found on the mesh when the dialog opened, the second was typed; both
    // outlast the two failures.
    EXPECT_EQ(rows, (std::vector<std::string>{"1\t1\t\t2\t0.5\t0.5", "2\t1\t\t100000\t0.5\t0.5"}));
    EXPECT_EQ(Tables(), before);
}

// The list orders layer numbers as text, where \"10\" comes before \"2\" and \"2\" before \"9\";
// the generator has to order them as numbers.
TEST_F(CoverLayersDialogTest, LayerTenIsListedBeforeLayerTwoButBuiltAfterLayerNine) {
    std::vector<std::string> rows;
    Run([&](pellora::Dialog& d) {
        Type(d, "9", 0, "2", "0.5", "0.5");
        d.button(IDC_COVER_COPY).click();
        Type(d, "10", 1, "2", "0.3", "0.3");
        d.button(IDC_COVER_COPY).click();
        Type(d, "2", 0, "2", "0.2", "0.2");
        d.button(IDC_COVER_COPY).click();
        rows = d.list(IDC_COVER_LIST).items();
        d.button(pellora::IDOK).click();
        if (d.isVisible()) d.button(pellora::IDCANCEL).click();  // OK failed: the test fails, not hangs
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"10\t2\t\t2\t0.3\t0.3", "2\t1\t\t2\t0.2\t0.2",
                                              "9\t1\t\t2\t0.5\t0.5"}));
    // Bottom up: 2 on the ground, 9 on 2, 10 on 9.
    const std::pair<int, std::pair<float, float>> layers[] = {
        {2, {2.0f, 2.2f}}, {9, {2.2f, 2.7f}}, {10, {2.7f, 3.0f}}};
    // The thicknesses stack up from the ground's top: 2.0 + 0.2 = 2.2, then + 0.5 = 2.7, then +
    // 0.3 = 3.0.
    for (const auto& [layer, range] : layers) {
        int count = 0;
        for (const DefineElement& e : Model().elements) {
            // `reserved` holds the number of the cover layer an element belongs to.
            if (e.number == 0 || e.reserved != layer) continue;
            ++count;
            // The loop ends at a zero node, so an element with three nodes is handled too.
            for (int c = 0; c < 4 && e.nodes[c]; ++c) {
                // Node numbers count from 1, the table from 0.
                const float y = Model().nodes[static_cast<std::size_t>(e.nodes[c] - 1)].y;
                EXPECT_TRUE(y >= range.first - 1e-4f && y <= range.second + 1e-4f) << layer << " " << y;
            }
        }
        // Two divisions over 4 elements along the top, in each layer.
        EXPECT_EQ(count, 8) << layer;
    }
}

TEST_F(CoverLayersDialogTest, EachRowShowsASwatchOfItsMaterialsColour) {
    // Material 1 carries flow in its own colour; material 2 is empty and shows light grey.
    Model().materials[0].conductivityFunction = 1;
    Model().materials[0].colour = pellora::PaletteRgb(200, 30, 40);
    int material1 = 0, grey = 0;
    Run([&](pellora::Dialog& d) {
        Type(d, "1", 0, "2", "0.5", "0.5");
        d.button(IDC_COVER_COPY).click();
        Type(d, "2", 1, "2", "0.5", "0.5");
        d.button(IDC_COVER_COPY).click();
        // The selection is cleared so that its highlight cannot tint the pixels read below.
        d.list(IDC_COVER_LIST).setSelected(-1, false);
        auto* list = qobject_cast<QListWidget*>(d.item(IDC_COVER_LIST));
        ASSERT_NE(list, nullptr);
        const QImage image = list->viewport()->grab().toImage();
        // The swatch starts 45 dialog units from the left; the dialog turns them into pixels for
        // its own font.
        const int swatchLeft = d.mapDialogRect(45, 0, 0, 0).left();
        for (int row = 0; row < 2; ++row) {
            const QRect rect = list->visualItemRect(list->item(row));
            // Samples half a row height to the right of the swatch's left edge, at mid-height. The
            // grabbed image is in device pixels, hence the factor.
            const QColor inside = image.pixelColor(
                QPoint(rect.left() + swatchLeft + rect.height() / 2, rect.center().y()) * image.devicePixelRatio());
            (row == 0 ? material1 : grey) = inside.rgb() & 0xFFFFFF;
        }
        d.button(pellora::IDCANCEL).click();
    });
    // 200, 30 and 40 are C8, 1E and 28 in hexadecimal; the alpha byte was masked off.
    EXPECT_EQ(material1, 0xC81E28) << "the colour of material 1";
    EXPECT_EQ(grey, 0xF2F2F2) << "an empty material";
}

}  // namespace

// The picture list as Modify Pictures edits it: rows from the front, blocks moved up and down with the
// objects layer among them, deletion of own pictures only, the row under a click, re-linking and the
// picture waiting for its placement.

#include "drawing/PictureListEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/PageSettings.h"
#include "drawing/Pictures.h"

namespace {

// A list from the front: the names, "L" standing for the objects layer; names starting with "d" are
// pictures of the other program's file.
SketchObjects ListOf(const std::vector<std::string>& frontToBack) {
    SketchObjects o;
    // A new SketchObjects already holds an entry for the objects layer; without the clear each
    // list would have a second one.
    o.pictures.clear();
    // The vector is stored from back to front, the names are given from front to back, hence the
    // reverse walk. In a list of n entries, row r is index n - 1 - r.
    for (auto name = frontToBack.rbegin(); name != frontToBack.rend(); ++name) {
        PictureNode p;
        p.path = *name;
        if (*name == "L")
            p.kind = PictureKind::ObjectsLayer;
        else
            p.kind = PictureKind::Bitmap;
        // Reads the first character, so a name must not be empty.
        if (name->front() == 'd') p.owner = ObjectOwner::Contour;
        o.pictures.push_back(p);
    }
    return o;
}

// A blank follows each row, the last included, which is why the expected texts end with one.
std::string Rows(const SketchObjects& o) {
    std::string text;
    for (const std::string& row : PictureListRows(o)) text += row + " ";
    return text;
}

TEST(PictureListEdit, RowsRunFromTheFrontAndMapToEntries) {
    const SketchObjects o = ListOf({"a", "L", "b", "c"});
    EXPECT_EQ(Rows(o), "a L b c ");
    EXPECT_EQ(ObjectsLayerRow(o), 1);
    // Four entries: row 0 is index 4 - 1 - 0 = 3. Row 4 and index -1 lie outside and map to -1
    // instead of wrapping.
    EXPECT_EQ(PictureIndexOfRow(o, 0), 3);
    EXPECT_EQ(PictureRowOfIndex(o, 3), 0);
    EXPECT_EQ(PictureIndexOfRow(o, 4), -1);
    EXPECT_EQ(PictureRowOfIndex(o, -1), -1);
}

TEST(PictureListEdit, BlocksMoveOneRowUpOrDownStoppingAtTheEnds) {
    // The returned rows are where the selection has to be afterwards. Moving rows 1 and 2 up in "a
    // L b c" puts a below them, giving "L b a c" and rows 0 and 1. A move that cannot be made
    // returns the rows as they came in, even row 4, which does not exist.
    struct Case {
        const char* name;
        bool up;
        std::vector<int> rows;
        std::string after;
        std::vector<int> selected;
    } cases[] = {
        {"one row up", true, {2}, "a b L c ", {1}},
        {"the objects layer down", false, {1}, "a b L c ", {2}},
        {"a block with the layer up", true, {1, 2}, "L b a c ", {0, 1}},
        {"a block down", false, {0, 1}, "b a L c ", {1, 2}},
        {"up at the top", true, {0, 1}, "a L b c ", {0, 1}},
        {"down at the bottom", false, {2, 3}, "a L b c ", {2, 3}},
        {"not a block", true, {1, 3}, "a L b c ", {1, 3}},
        {"nothing selected", false, {}, "a L b c ", {}},
        {"outside the list", true, {4}, "a L b c ", {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SketchObjects o = ListOf({"a", "L", "b", "c"});
        const std::vector<int> selected =
            c.up ? MovePictureRowsUp(o, c.rows) : MovePictureRowsDown(o, c.rows);
        EXPECT_EQ(Rows(o), c.after);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST(PictureListEdit, OnlyABlockOfOwnPicturesIsDeleted) {
    // Deletion is all or nothing: for rows 2 and 3 the own picture b stays too, because d beside
    // it belongs to the other program. The result's size is the number of pictures removed, 0 for
    // a refusal.
    struct Case {
        const char* name;
        std::vector<std::string> list;
        std::vector<int> rows;
        std::string after;
        std::size_t removed;
    } cases[] = {
        {"the front picture", {"a", "L", "b", "d", "c"}, {0}, "L b d c ", 1},
        {"the back picture", {"a", "L", "b", "d", "c"}, {4}, "a L b d ", 1},
        {"a block of own pictures", {"a", "b", "L", "c"}, {0, 1}, "L c ", 2},
        {"a block with the other program's picture", {"a", "L", "b", "d", "c"}, {2, 3}, "a L b d c ", 0},
        {"the other program's picture", {"a", "L", "b", "d", "c"}, {3}, "a L b d c ", 0},
        {"with the objects layer", {"a", "L", "b"}, {0, 1}, "a L b ", 0},
        {"not a block", {"a", "L", "b", "c"}, {2, 0}, "a L b c ", 0},
        {"nothing selected", {"a", "L"}, {}, "a L ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SketchObjects o = ListOf(c.list);
        EXPECT_EQ(DeletePictureRows(o, c.rows).size(), c.removed);
        EXPECT_EQ(Rows(o), c.after);
    }
}

TEST(PictureListEdit, SelectionChecksTellBlocksTheLayerAndOwnership) {
    const SketchObjects o = ListOf({"a", "L", "d"});
    EXPECT_TRUE(ListSelectionIsContiguous({1, 2, 3}));
    EXPECT_FALSE(ListSelectionIsContiguous({1, 3}));
    // An empty selection is neither a block nor a set of own pictures, so callers need no separate
    // test for it.
    EXPECT_FALSE(ListSelectionIsContiguous({}));
    EXPECT_TRUE(ListSelectionHasObjectsLayer(o, {0, 1}));
    EXPECT_FALSE(ListSelectionHasObjectsLayer(o, {0}));
    EXPECT_TRUE(ListSelectionIsOwnPictures(o, {0}));
    // ListOf gives the layer no foreign owner, so the owner alone does not decide this; the layer
    // must be told apart as well.
    EXPECT_FALSE(ListSelectionIsOwnPictures(o, {1}));
    EXPECT_FALSE(ListSelectionIsOwnPictures(o, {2}));
    EXPECT_FALSE(ListSelectionIsOwnPictures(o, {}));
}

TEST(PictureListEdit, SelectedRowsGetStateTwoAndTheOthersLoseIt) {
    SketchObjects o = ListOf({"a", "L", "b"});
    // Each entry starts with a nonzero state, so the test also sees that the unselected b is reset
    // to 0.
    for (PictureNode& p : o.pictures) p.selected = 1;
    SyncPictureSelection(o, {0, 1});
    EXPECT_EQ(o.pictures[2].selected, 2);  // a
    EXPECT_EQ(o.pictures[0].selected, 0);  // b
}

TEST(PictureListEdit, AClickSelectsTheFrontMostOwnPictureOrElseTheLayer) {
    SketchObjects o = ListOf({"d", "a", "L", "b"});
    for (PictureNode& p : o.pictures) p.x1 = 0, p.y1 = 0, p.x2 = 2, p.y2 = 2;
    o.pictures[0].x2 = 4;  // b reaches further right
    // Rows are d 0, a 1, L 2, b 3. At (1, 1) d lies in front but is not ours, so a is taken. At
    // (3, 1) just b reaches that far. At (5, 1) nothing is hit and the layer's row is returned.
    struct Case {
        double x, y;
        int row;
    } cases[] = {{1, 1, 1}, {3, 1, 3}, {5, 1, 2}};
    for (const Case& c : cases) EXPECT_EQ(PictureRowAt(o, c.x, c.y), c.row) << c.x << " " << c.y;
}

TEST(PictureListEdit, AReLinkedPictureKeepsItsFirstCornerAndTakesItsOwnSize) {
    PageSettings settings;
    settings.mapping.unit = EngineeringUnit::Metres;
    settings.mapping.horizontalScale = settings.mapping.verticalScale = 100.0f;
    SketchObjects o = ListOf({"a", "L", "d"});
    // Index 2 is a, the front row; index 1 is the layer and index 0 is d.
    PictureNode& old = o.pictures[2];
    old.x1 = 3, old.y1 = 4, old.x2 = 30, old.y2 = 40;
    PictureNode replacement;
    replacement.path = "new.bmp";
    // Without an image the picture has no size: nothing changes.
    EXPECT_FALSE(RelinkPicture(o, 2, replacement, settings.mapping));
    EXPECT_EQ(o.pictures[2].path, "a");
    // The objects layer and the other program's pictures are never re-linked.
    EXPECT_FALSE(RelinkPicture(o, 1, replacement, settings.mapping));
    EXPECT_FALSE(RelinkPicture(o, 0, replacement, settings.mapping));
    EXPECT_FALSE(RelinkPicture(o, 7, replacement, settings.mapping));
    // A bitmap of 100 x 50 pixels at 1000 pixels a metre is 0.1 x 0.05 m on paper, 10 x 5 m at 1:100.
    auto image = std::make_shared<PictureImage>();
    // The header fields are enough here: the size comes from the layout, and no pixel data is
    // given.
    image->kind = PictureKind::Bitmap;
    image->layout.width = 100;
    image->layout.height = 50;
    image->layout.pixelsPerMetreX = image->layout.pixelsPerMetreY = 1000;
    replacement.image = image;
    replacement.kind = PictureKind::Bitmap;
    ASSERT_TRUE(RelinkPicture(o, 2, replacement, settings.mapping));
    const PictureNode& relinked = o.pictures[2];
    EXPECT_EQ(relinked.path, "new.bmp");
    EXPECT_FLOAT_EQ(relinked.x1, 3.0f);
    EXPECT_FLOAT_EQ(relinked.y1, 4.0f);
    // The first corner 3, 4 stays and the new size is added: 3 + 10 = 13 and 4 + 5 = 9. The old
    // far corner 30, 40 is dropped, so the picture is not stretched to its predecessor's box.
    EXPECT_FLOAT_EQ(relinked.x2, 13.0f);
    EXPECT_FLOAT_EQ(relinked.y2, 9.0f);
    EXPECT_EQ(relinked.selected, 2);
    // The picture takes over a known place, so it counts as placed and does not wait for a click.
    EXPECT_EQ(relinked.placed, 1);
}

TEST(PictureListEdit, TheWaitingPictureIsFoundAndDropped) {
    SketchObjects o = ListOf({"a", "L", "b", "d"});
    // ListOf leaves placed at its default, which counts as placed.
    EXPECT_EQ(WaitingPictureIndex(o), -1);
    EXPECT_FALSE(DropWaitingPictures(o));
    o.pictures[0].placed = 0;  // d: the other program's, never waiting here
    o.pictures[1].placed = 0;  // b
    // Index 0 is unplaced too but belongs to the other program, so the search goes on to b.
    // Dropping likewise removes b and keeps d.
    EXPECT_EQ(WaitingPictureIndex(o), 1);
    EXPECT_TRUE(DropWaitingPictures(o));
    EXPECT_EQ(Rows(o), "a L d ");
}

}  // namespace

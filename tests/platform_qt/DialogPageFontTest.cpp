// A page placed inside a dialog is drawn with the dialog's font: when the dialog had to shrink its font
// to fit the screen, its pages shrink with it, so that they still fit their place.

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/Dialog.h"
#include "support/QtTestApplication.h"

using namespace pellora;

namespace {

DialogTemplate Template(int id, int cx, int cy, bool child) {
    DialogTemplate t;
    t.id = id;
    t.caption = child ? "Page" : "Host";
    t.cx = cx;
    t.cy = cy;
    t.fontName = "MS Sans Serif";
    t.fontPoints = 8;
    t.style = {child ? "child" : "caption"};
    ControlTemplate button;
    button.kind = ControlKind::Button;
    button.id = 1;
    button.text = "OK";
    button.x = 5, button.y = cy - 20, button.cx = 50, button.cy = 14;
    t.controls = {button};
    return t;
}

TEST(DialogPageFontTest, APageShrinksWithTheDialogThatHoldsIt) {
    struct Case {
        int hostHeight;
        bool shrinks;
    } cases[] = {{2000, true}, {100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostHeight);
        std::unique_ptr<Dialog> host(
            Dialog::Create(Template(980, 200, c.hostHeight, false), nullptr, nullptr, DialogMode::Modeless));
        Dialog* page =
            Dialog::Create(Template(981, 150, 60, true), host.get(), nullptr, DialogMode::Modeless);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(host->font().pointSizeF() < QApplication::font().pointSizeF(), c.shrinks);
        EXPECT_DOUBLE_EQ(page->font().pointSizeF(), host->font().pointSizeF());
        EXPECT_EQ(page->item(1)->geometry(), page->mapDialogRect(5, 40, 50, 14));
    }
    // A page inside a plain window keeps the desktop's font.
    QWidget plain;
    std::unique_ptr<Dialog> page(
        Dialog::Create(Template(982, 150, 60, true), &plain, nullptr, DialogMode::Modeless));
    EXPECT_DOUBLE_EQ(page->font().pointSizeF(), QApplication::font().pointSizeF());
}

}  // namespace

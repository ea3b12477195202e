// The results program's windows keep what they show in sight: every toolbar button on a small
// window, the elapsed times of View Time Increments beside a scroll bar, and Draw Graph's buttons on
// the screen.

#include "results_ui/ContourWindowTestSupport.h"

#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <string>

#include "platform/qt/ListBoxWidget.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourCommandIds.h"

using namespace pellora;
using namespace pellora::test;

namespace {

class ContourLayouts : public ContourWindowTest {
protected:
    void SetUp() override {
        ContourWindowTest::SetUp();
        ASSERT_FALSE(OpenSolvedProblem(true).empty());
        ProcessEventsUntil([] { return !ContourApp().reloadInProgress; });
        ProcessEvents();
    }
    // The bars that hide buttons behind their extension arrow.
    std::vector<std::string> Overflowing() {
        std::vector<std::string> names;
        for (QToolBar* bar : Frame().findChildren<QToolBar*>()) {
            auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
            if (bar->isVisible() && more && more->isVisible())
                names.push_back(bar->windowTitle().toStdString());
        }
        return names;
    }
    int IconSide() {
        QToolBar* bar = Frame().findChild<QToolBar*>();
        return bar ? bar->iconSize().width() : 0;
    }
};

TEST_F(ContourLayouts, EveryToolbarButtonShowsOnASmallWindowAndTheIconsGrowBack) {
    // A window as large as a 1920 by 1080 screen at 200 % allows: 960 by 540 less its frame.
    Frame().showNormal();
    Frame().resize(960, 500);
    ProcessEvents();
    ProcessEvents();
    EXPECT_EQ(Overflowing(), std::vector<std::string>{});
    EXPECT_LT(IconSide(), 19);
    EXPECT_GE(IconSide(), 10);
    Frame().resize(1000, 720);
    ProcessEvents();
    ProcessEvents();
    EXPECT_EQ(Overflowing(), std::vector<std::string>{});
    EXPECT_EQ(IconSide(), 19);
}

TEST_F(ContourLayouts, TheElapsedTimesOfViewTimeIncrementsShowBesideTheScrollBar) {
    std::vector<std::string> cut;
    WhenShown(IDD_TIME_INCREMENTS, [&](Dialog& dialog) {
        for (int id : {IDC_AVAILABLE_LIST, IDC_CHOSEN_LIST}) {
            // More steps than the list shows, each with the widest time.
            for (int k = 10; k < 60; ++k) dialog.list(id).append(std::to_string(k) + "\t8.888888e+88");
            auto* list = qobject_cast<ListBoxWidget*>(dialog.list(id).widget());
            ASSERT_TRUE(list);
            ProcessEvents();
            ASSERT_TRUE(list->verticalScrollBar()->isVisible());
            // The text starts 2 pixels in; the time at the tab stop.
            const int right = 2 + static_cast<int>(list->tabDistance()) +
                              list->fontMetrics().horizontalAdvance("8.888888e+88");
            if (right > list->viewport()->width())
                cut.push_back(std::to_string(id) + ": " + std::to_string(right) + " > " +
                              std::to_string(list->viewport()->width()));
        }
        dialog.button(IDCANCEL).click();
    });
    ASSERT_TRUE(Run(kTimeIncrementsCommand));
    EXPECT_EQ(cut, std::vector<std::string>{});
}

TEST_F(ContourLayouts, DrawGraphsButtonsAreOnTheScreen) {
    ASSERT_TRUE(Run(kGraphCommand));
    Dialog* dialog = ActiveToolDialog();
    ASSERT_NE(dialog, nullptr);
    ProcessEvents();
    const QRect screen = dialog->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << "the dialog is whole on its screen";
    for (int id : {IDC_GRAPH_DRAW, IDC_GRAPH_DATA, static_cast<int>(IDCANCEL)}) {
        QWidget* button = dialog->item(id);
        ASSERT_NE(button, nullptr);
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(global)) << id;
    }
    dialog->button(IDCANCEL).click();
}

}  // namespace

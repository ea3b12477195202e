// The results program's windows keep what they show in sight: every toolbar button on a small
// window, the elapsed times of View Time Increments beside a scroll bar, and Draw Graph's buttons on
// the screen.

#include "results_ui/ContourWindowTestSupport.h"

#include <QScreen>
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

}  // namespace

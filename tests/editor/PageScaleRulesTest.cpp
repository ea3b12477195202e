// The rules of the Page and Scale dialogs: page lengths in both units, the default printer's page, and
// the model extents the page covers at given scales and origin.

#include <gtest/gtest.h>

#include <memory>

#include "editor/PageScaleRules.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"

namespace {

// Tests the arithmetic behind the Page and Scale dialogs without opening a dialog or using a real
// printer. The fixture puts an in-memory profile and a recording message sink in place of the
// installed ones, so a test can write the profile's printer line and read back the messages. The
// scale tests start from one landscape page held in a ScaleWork, which the rule functions change
// in place, so later expectations in a test depend on the calls before them. The profile store and
// the printer page source are installed globally and have to be put back after each test.
class PageScaleRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        profile_ = std::make_shared<pellora::MemoryProfileStore>();
        // Installing a store hands back the one it displaces, which is kept so that TearDown can
        // reinstall it.
        previous_ = pellora::InstallProfileStore(profile_);
        sink_ = std::make_shared<pellora::RecordingMessageSink>();
        scopedSink_ = std::make_unique<pellora::ScopedMessageSink>(sink_);
    }
    void TearDown() override {
        // The source that a test installs may refer to that test's local variables, which are gone
        // by now, so it must not stay installed for the next test.
        InstallPrinterPageSource(nullptr);
        pellora::InstallProfileStore(previous_);
    }
    // A 297 x 210 mm page with the origin at (20, 30) mm, metres, 1:100 both ways.
    static ScaleWork A4Landscape() {
        ScaleWork w;
        w.pageUnit = EngineeringUnit::Millimetres;
        w.pageWidth = 297.0;
        w.pageHeight = 210.0;
        w.originX = 20.0;
        w.originY = 30.0;
        w.unit = EngineeringUnit::Metres;
        w.horizontal = w.vertical = 100.0;
        // The extents are derived last, because they need the page, origin, unit and scales set
        // above.
        ExtentsFromOrigin(w);
        return w;
    }

    std::shared_ptr<pellora::MemoryProfileStore> profile_;
    std::shared_ptr<pellora::ProfileStore> previous_;
    std::shared_ptr<pellora::RecordingMessageSink> sink_;
    std::unique_ptr<pellora::ScopedMessageSink> scopedSink_;
};

TEST_F(PageScaleRulesTest, APageLengthIsKeptInBothUnitsToAThousandth) {
    PageLength width;
    SetPageLength(width, 100.0, EngineeringUnit::Millimetres);
    EXPECT_EQ(ShownText(PageLengthIn(width, EngineeringUnit::Inches)), "3.937");
    const struct {
        double typed;  // inches
        bool taken;
        double millimetres;
    } cases[] = {
        {3.9375, false, 100.0},  // within 0.001 of what is kept: nothing changes
        {3.937, false, 100.0},
        {3.94, true, 100.076},  // 3.94 x 25.4
        {11.0, true, 279.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from a fresh copy of 100 mm, so a length taken in one case does not
        // become the kept length of the next.
        PageLength length = width;
        EXPECT_EQ(TakeTypedPageLength(length, c.typed, EngineeringUnit::Inches), c.taken);
        // A refused entry leaves exactly 100 mm. Retyping the shown 3.937 would otherwise store
        // 99.9998 mm, and the length would drift each time the dialog is confirmed.
        EXPECT_NEAR(length.millimetres, c.millimetres, 1e-9);
    }
}

TEST_F(PageScaleRulesTest, WithoutAPrinterInTheProfileThePageIsTheDefaultSize) {
    const struct {
        EngineeringUnit unit;
        double width, height;
    } cases[] = {{EngineeringUnit::Inches, 11.0, 8.5}, {EngineeringUnit::Millimetres, 297.0, 210.0}};
    // The two defaults are separate sizes, not one size converted: 11 inches would be 279.4 mm,
    // not 297.
    for (const auto& c : cases) {
        PrinterPage printer;
        ASSERT_EQ(DefaultPrinterPageSize(printer, c.unit), 1);
        EXPECT_EQ(printer.width, c.width);
        EXPECT_EQ(printer.height, c.height);
        EXPECT_TRUE(printer.device.empty());
    }
    EXPECT_EQ(sink_->Count(), 0u);
}

TEST_F(PageScaleRulesTest, TheProfilesPrinterGivesItsPageOrNoActivePrinter) {
    // The entry holds name, driver and port separated by commas. The name goes to the page source
    // and the port is returned with the page.
    profile_->WriteString("windows", "device", "Plotter,driver,LPT1:");
    std::string asked;
    InstallPrinterPageSource([&asked](const std::string& device, double& width, double& height) {
        asked = device;
        if (device != "Plotter") return false;
        width = 254.0;
        height = -127.0;  // a page reported downwards counts upwards
        return true;
    });
    PrinterPage printer;
    ASSERT_EQ(DefaultPrinterPageSize(printer, EngineeringUnit::Inches), 1);
    EXPECT_EQ(asked, "Plotter");
    EXPECT_EQ(printer.port, "LPT1:");
    // The source answers in millimetres whatever unit the caller wants: 254 / 25.4 = 10 inches.
    EXPECT_NEAR(printer.width, 10.0, 1e-12);
    EXPECT_NEAR(printer.height, 5.0, 1e-12);

    PrinterPage unknown;
    // A device already filled in takes precedence over the profile's. Had the profile's Plotter
    // been asked for, the call would have succeeded.
    unknown.device = "Gone";
    EXPECT_EQ(DefaultPrinterPageSize(unknown, EngineeringUnit::Inches), 0);
    ASSERT_EQ(sink_->Count(), 1u);
    EXPECT_EQ(sink_->Texts()[0], "No active printer found.");
}

TEST_F(PageScaleRulesTest, TheExtentsFollowTheScalesAndTheOrigin) {
    ScaleWork w = A4Landscape();
    // The origin lies 20 mm in from the left, which at 1:100 is 2 m, so the left edge is at -2.
    // The remaining 277 mm give 27.7 m on the right.
    EXPECT_DOUBLE_EQ(w.minX, -2.0);
    EXPECT_DOUBLE_EQ(w.maxX, 27.7);
    EXPECT_DOUBLE_EQ(w.minY, -3.0);
    EXPECT_DOUBLE_EQ(w.maxY, 18.0);

    // A new scale keeps the minima; the maxima and the origin follow.
    ASSERT_TRUE(ExtentsFromMinimum(w, 200.0, 100.0, -2.0, -3.0));
    // At 1:200 the 297 mm cover 59.4 m, and -2 + 59.4 = 57.4. The 2 m left of the origin now take
    // only 10 mm of paper.
    EXPECT_DOUBLE_EQ(w.maxX, 57.4);
    EXPECT_NEAR(w.originX, 10.0, 1e-9);
    // A scale of 0 leaves everything.
    const ScaleWork before = w;
    // The minima passed here differ from the current ones, which shows that a refused call drops
    // them too.
    EXPECT_FALSE(ExtentsFromMinimum(w, 0.0, 100.0, 5.0, 5.0));
    EXPECT_EQ(w.minX, before.minX);
    EXPECT_EQ(w.originX, before.originX);
}

TEST_F(PageScaleRulesTest, LockedScalesMoveTheModelOnThePage) {
    ScaleWork w = A4Landscape();
    // Moving one side carries the opposite side along, so the width stays 29.7 m and the scale can
    // stay as it is.
    ASSERT_TRUE(KeepExtentWidth(w, Extent::MinimumX, 0.0));
    EXPECT_DOUBLE_EQ(w.maxX, 29.7);
    ASSERT_TRUE(ExtentsFromMinimum(w, w.horizontal, w.vertical, w.minX, w.minY));
    EXPECT_DOUBLE_EQ(w.maxX, 29.7);
    EXPECT_NEAR(w.originX, 0.0, 1e-12);
    EXPECT_EQ(w.horizontal, 100.0);
    // Leaving an extent unchanged changes nothing.
    EXPECT_FALSE(KeepExtentWidth(w, Extent::MaximumY, w.maxY));
    ASSERT_TRUE(KeepExtentWidth(w, Extent::MaximumY, 20.0));
    // The height of 21 m is kept: 20 - 21 = -1.
    EXPECT_DOUBLE_EQ(w.minY, -1.0);
}

TEST_F(PageScaleRulesTest, UnlockedExtentsGiveTheScalesInEitherOrder) {
    const struct {
        const char* what;
        double minX, minY, maxX, maxY;
    } cases[] = {{"in order", 0.0, -3.0, 59.4, 18.0}, {"reversed", 59.4, 18.0, 0.0, -3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScaleWork w = A4Landscape();
        ASSERT_TRUE(ScalesFromExtents(w, c.minX, c.minY, c.maxX, c.maxY));
        // 59.4 m over 0.297 m of paper is 1:200, and 21 m over 0.21 m is 1:100. Reversed entries
        // give the same positive scales.
        EXPECT_DOUBLE_EQ(w.horizontal, 200.0);
        EXPECT_DOUBLE_EQ(w.vertical, 100.0);
        EXPECT_NEAR(w.originX, 0.0, 1e-12);
        EXPECT_NEAR(w.originY, 30.0, 1e-9);
    }
    ScaleWork w = A4Landscape();
    EXPECT_FALSE(ScalesFromExtents(w, w.minX, w.minY, w.maxX, w.maxY)) << "nothing typed";
}

TEST_F(PageScaleRulesTest, EachUnitSystemHasItsConstantsAndUnit) {
    const UnitSystemDefaults imperial = DefaultsOfUnitSystem(kUnitsBtuFeetHours);
    EXPECT_EQ(imperial.unitWeightOfWater, 62.4);
    EXPECT_EQ(imperial.latentHeat, 8975.0);
    EXPECT_EQ(imperial.phaseChangeTemperature, 32.0);
    EXPECT_EQ(imperial.unit, EngineeringUnit::Feet);
    EXPECT_EQ(DefaultsOfUnitSystem(kUnitsKilojoulesMetresDays).latentHeat, 334000.0);
    // The same latent heat in joules is 1000 times the kilojoule value.
    EXPECT_EQ(FormatSignificant(DefaultsOfUnitSystem(kUnitsJoulesMetresSeconds).latentHeat, 5), "3.34e+08");
    // In feet the same page at the same scales covers 1 / 0.3048 as much.
    ScaleWork w = A4Landscape();
    w.unit = EngineeringUnit::Feet;
    ExtentsFromOrigin(w);
    // The tolerance is tight enough to show that the extent itself is rounded to five digits: -2 /
    // 0.3048 is -6.56168 before rounding.
    EXPECT_NEAR(w.minX, -6.5617, 1e-9);
    EXPECT_NEAR(w.maxX, 90.879, 1e-9);  // 27.7 m is 90.879 ft, shown with five digits
}

}  // namespace

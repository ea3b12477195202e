// Custom strings: overrides of the project-label titles, kept by slot in the page files of both
// programs, and the project label built from them.

#include <gtest/gtest.h>

#include <string>

#include "drawing/CustomStrings.h"
#include "drawing/DynText.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using CustomStrings = PageFixture;

constexpr unsigned kComments = 1799;  // slot 61
constexpr unsigned kFileName = 1800;  // slot 62

std::string TextOf(const CCustomStrings& strings, unsigned id) {
    std::string text;
    strings.Lookup(id, text);
    return text;
}

TEST_F(CustomStrings, AnOverrideBackToTheTableTextIsNoLongerWritten) {
    CCustomStrings strings;
    int changes = 0;
    strings.SetChangeObserver([&] { ++changes; });
    std::string text;
    EXPECT_EQ(strings.Lookup(kComments, text), 2);
    EXPECT_EQ(text, "Comments");
    EXPECT_EQ(strings.Lookup(4321, text), 0);
    EXPECT_EQ(text, "");

    strings.SetText(kComments, "Notes");
    strings.SetText(485, "Element ");  // slot 1: written back although this program never shows it
    EXPECT_EQ(strings.Lookup(kComments, text), 1);
    EXPECT_EQ(strings.Format(), "   61,Notes\r\n");
    EXPECT_EQ(changes, 1);  // the element text equals the table's: no override, no change

    strings.SetText(485, "Elt ");
    EXPECT_EQ(strings.Format(), "    1,Elt \r\n   61,Notes\r\n");
    strings.SetText(kComments, "Comments");
    strings.SetText(kComments, "Comments");
    strings.SetText(0, "nothing");
    EXPECT_EQ(strings.Format(), "    1,Elt \r\n");
    EXPECT_EQ(changes, 2);

    // An override keeps its line: a line break would split the section.
    strings.SetText(1803, "Kind of\r\nanalysis");
    EXPECT_EQ(strings.Format(), "    1,Elt \r\n   65,Kind of  analysis\r\n");
    strings.RemoveAll();
    EXPECT_EQ(strings.Format(), "");
}

TEST_F(CustomStrings, TheOwnFileWinsOverTheResultsPrograms) {
    // Own file first: its override stays whatever the results program's file says.
    CCustomStrings strings;
    EXPECT_EQ(strings.ParseLine("   61,Notes", ObjectOwner::Define), 1);
    EXPECT_EQ(strings.ParseLine("   61,Remarks", ObjectOwner::Contour), 1);
    EXPECT_EQ(TextOf(strings, kComments), "Notes");

    // Without an own override the results program's text shows but is not written back...
    CCustomStrings shared;
    EXPECT_EQ(shared.ParseLine("   61,Remarks", ObjectOwner::Contour), 1);
    EXPECT_EQ(TextOf(shared, kComments), "Remarks");
    EXPECT_EQ(shared.Format(), "");
    // ...until the user changes it here.
    shared.SetText(kComments, "Observations");
    EXPECT_EQ(shared.Format(), "   61,Observations\r\n");

    // A slot of the results program's own texts stores nothing here and is never written.
    CCustomStrings foreignSlot;
    EXPECT_EQ(foreignSlot.ParseLine("    5,Contour text", ObjectOwner::Contour), 1);
    EXPECT_EQ(foreignSlot.ParseLine("    5,Contour text", ObjectOwner::Define), 1);
    EXPECT_EQ(foreignSlot.Format(), "");
}

TEST_F(CustomStrings, LinesWithoutASlotOfTheTableAreRefused) {
    const char* lines[] = {
        "    0,Zero", "   -3,Negative",           "   92,Beyond", "Notes", "   61 no comma",
        "",           "99999999999999999999,Huge"};
    for (const char* line : lines) {
        CCustomStrings strings;
        EXPECT_EQ(strings.ParseLine(line, ObjectOwner::Define), 0) << line;
        EXPECT_EQ(strings.Format(), "") << line;
    }
    // Everything after the first comma is the text, blanks and commas included.
    CCustomStrings strings;
    EXPECT_EQ(strings.ParseLine("   71, - , ", ObjectOwner::Define), 1);
    EXPECT_EQ(TextOf(strings, 1900), " - , ");
}

TEST_F(CustomStrings, TheSectionIsItsCountAndItsLines) {
    TheCustomStrings().SetText(kFileName, "Data file");
    TheCustomStrings().SetText(1900, " = ");
    const std::string written = WriteToBytes();
    EXPECT_NE(written.find("\r\nCUSTSTRINGS     2\r\n   62,Data file\r\n   71, = \r\n\r\nCUSTCOLORS"),
              std::string::npos);

    // A count beyond the lines there are: the file ends inside the section.
    ResetPageState();
    EXPECT_EQ(ReadPageFile(Lines({"CUSTSTRINGS     3", "   62,Data file", "   71, = "})), 0);
    EXPECT_EQ(TextOf(TheCustomStrings(), kFileName), "File Name");
    EXPECT_EQ(ReadPageFile(Lines({"CUSTSTRINGS"})), 0);
}

TEST_F(CustomStrings, AProjectLabelShowsTheModelsIdentification) {
    ProjectIdentification id;
    id.title = "Cover trial 3";
    id.comments = "Till over waste rock   ";
    id.dataFilePath = "/projects/mine/cover3.qnd";
    id.savedDate = "March 18, 2024";
    id.savedTime = "10:15:00";
    id.analysisType = ProjectAnalysisType::Transient;
    id.analysisView = ProjectAnalysisView::Axisymmetric;
    InstallProjectIdentificationSource([&] { return id; });

    CDynTextProjID label;
    EXPECT_EQ(label.GetText(),
              "Description: Cover trial 3\r\n"
              "Comments: Till over waste rock   \r\n"
              "File Name: cover3.qnd\r\n"
              "Last Saved Date: March 18, 2024\r\n"
              "Last Saved Time: 10:15:00\r\n"
              "Analysis Type: Transient\r\n"
              "Analysis View: Axisymmetric");

    // Chosen items, a changed title and separator, and a title emptied: the value stands alone.
    label.SetMask(0b1000101);
    TheCustomStrings().SetText(1798, "Project");
    TheCustomStrings().SetText(1900, " - ");
    TheCustomStrings().SetText(1804, "");
    EXPECT_EQ(label.GetText(), "Project - Cover trial 3\r\nFile Name - cover3.qnd\r\nAxisymmetric");
    label.SetMask(0);
    EXPECT_EQ(label.GetText(), "");
    label.SetMask(1 << 1);  // trailing blanks of the last value go
    EXPECT_EQ(label.GetText(), "Comments - Till over waste rock");

    // An untitled model, and the texts of every analysis type and view.
    TheCustomStrings().RemoveAll();
    struct Case {
        ProjectAnalysisType type;
        ProjectAnalysisView view;
        const char* text;
    };
    const Case cases[] = {
        {ProjectAnalysisType::SteadyState, ProjectAnalysisView::TwoDimensional, "Steady-State 2-D"},
        {ProjectAnalysisType::Consolidation, ProjectAnalysisView::Plan, "Consolidation Plan"},
        {ProjectAnalysisType::DensityDependent, ProjectAnalysisView::Plan, "Density-Dependent Plan"},
    };
    id.dataFilePath.clear();
    CDynTextProjID items;
    std::string title, value;
    ASSERT_EQ(items.GetItem(3, title, value), 1);
    EXPECT_EQ(value, "(untitled)");
    for (const Case& c : cases) {
        id.analysisType = c.type;
        id.analysisView = c.view;
        std::string type, view;
        ASSERT_EQ(items.GetItem(6, title, type), 1);
        ASSERT_EQ(items.GetItem(7, title, view), 1);
        EXPECT_EQ(type + " " + view, c.text);
    }
    unsigned labelId = 0;
    EXPECT_EQ(GetProjectIdItem(7, title, value, labelId), 1);
    EXPECT_EQ(labelId, 1804u);
    EXPECT_EQ(GetProjectIdItem(8, title, value, labelId), 0);
    EXPECT_EQ(GetProjectIdItem(0, title, value, labelId), 0);
}

TEST_F(CustomStrings, AProjectLabelKeepsItsItemsAsItsSetting) {
    CDynTextProjID all;
    EXPECT_EQ(all.GetSettingText(), "   -1");
    EXPECT_EQ(all.GetKind(), 2);
    EXPECT_EQ(all.GetTemplateId(), 31410);

    CDynTextProjID some("   21");
    EXPECT_EQ(some.Mask(), 21);
    EXPECT_EQ(some.ParseSetting("no number"), 1);
    EXPECT_EQ(some.Mask(), 21);
    std::unique_ptr<CDynText> copy = some.Clone();
    some.SetMask(3);
    EXPECT_EQ(copy->GetSettingText(), "   21");
    EXPECT_EQ(CDynTextProjID("").Mask(), -1);
}

}  // namespace

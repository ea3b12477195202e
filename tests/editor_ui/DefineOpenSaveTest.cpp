// Opening and saving the model: data file with page file, loose and in a compressed project; a failed
// open or save leaves the model, its path and the good files as they were.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/CustomStrings.h"
#include "drawing/PageSettings.h"
#include "editor/InteractionMode.h"
#include "editor/ModelFiles.h"
#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/ProjectFiles.h"
#include "framework/TempFolder.h"
#include "framework/TemplateFileList.h"
#include "framework/ZipFile.h"
#include "model/ModelStore.h"
#include "model/TableMemory.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names of an archive's members.
std::set<std::string> MembersOf(const std::string& archive) {
    TempFolder into;
    std::string error;
    EXPECT_TRUE(MVX::zipfile::ExtractAll(archive, into.Path(), error)) << error;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(into.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

class DefineOpenSaveTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_FALSE(folder_.Path().empty());
        ASSERT_TRUE(Open());
    }
    // Opens `path` as File Open does after its dialog.
    void OpenFile(const std::string& path) {
        InstallDefineFileChoosers({[path] { return path; }, {}});
        DefineOnCmdMsg(ID_FILE_OPEN);
    }
    void SaveAs(const std::string& path) {
        InstallDefineFileChoosers({{}, [path] { return path; }});
        DefineOnCmdMsg(ID_FILE_SAVE_AS);
    }
    std::string Example(const std::string& name) {
        const std::string copy = folder_.File(name);
        std::filesystem::copy_file(std::string(PELLORA_EXAMPLES) + "/" + name, copy);
        return copy;
    }

    TempFolder folder_;
};

TEST(ModelFilePathsTest, TheDataFilePairsWithItsPageFile) {
    struct Case {
        const char* data;
        const char* read;
        const char* write;
    } cases[] = {
        {"/a/model.qnd", "/a/model.qn2", "/a/model.qn2"},
        {"/a/model.QND", "/a/model.QN2", "/a/model.qn2"},
        {"/a.b/model", "/a.b/mode2", "/a.b/model.qn2"},
        {"/a/model.x.qnd", "/a/model.x.qn2", "/a/model.x.qn2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageFilePathToRead(c.data), c.read) << c.data;
        EXPECT_EQ(PageFilePathToWrite(c.data), c.write) << c.data;
    }
    std::string hidden = ".profile";
    EXPECT_EQ(ReplaceExtension(hidden, "qn2"), 0);
    EXPECT_EQ(hidden, ".profile");
}

TEST_F(DefineOpenSaveTest, EachExampleSavedAndOpenedAgainIsWrittenTheSame) {
    for (const char* name : {"embankment.qnd", "draining-column.qnd", "radon-cover.qnd",
                             "soil-cover-year.qnd", "unsaturated-column.qnd"}) {
        SCOPED_TRACE(name);
        OpenFile(std::string(PELLORA_EXAMPLES) + "/" + name);
        ASSERT_EQ(Model().dataFilePath, std::string(PELLORA_EXAMPLES) + "/" + name);
        const std::string first = folder_.File(std::string("first-") + name);
        SaveAs(first);
        ASSERT_EQ(Model().dataFilePath, first);
        EXPECT_EQ(Model().modified, 0);
        ASSERT_TRUE(std::filesystem::exists(PageFilePathToWrite(first)));
        sink_->Clear();
        OpenFile(first);
        EXPECT_EQ(sink_->Count(), 0u)
            << (sink_->Count() ? sink_->Texts().front() : "");  // the page file is read
        const std::string second = folder_.File(std::string("second-") + name);
        SaveAs(second);
        EXPECT_EQ(ReadAll(first), ReadAll(second));
        EXPECT_EQ(ReadAll(PageFilePathToWrite(first)), ReadAll(PageFilePathToWrite(second)));
    }
}

TEST_F(DefineOpenSaveTest, AMissingPageFileIsReportedOnceAndTheLayoutFitsTheModel) {
    const std::string data = Example("embankment.qnd");
    sink_->Clear();
    OpenFile(data);
    ASSERT_EQ(sink_->Count(), 1u);
    EXPECT_EQ(sink_->Texts().front().rfind("Cannot read DEFINE QN2 file.", 0), 0u);
    EXPECT_GT(Model().nodes.Count(), 0u);
    EXPECT_EQ(Model().dataFilePath, data);
    // The page shows the whole model, and the model fills it along one side at least.
    const PageMapping& page = ThePageSettings().mapping;
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
    for (std::size_t k = 0; k < Model().nodes.Count(); ++k) {
        const DefineNode& node = Model().nodes[k];
        if (node.number == 0) continue;
        left = std::min(left, node.x), right = std::max(right, node.x);
        bottom = std::min(bottom, node.y), top = std::max(top, node.y);
    }
    EXPECT_LE(page.xMinimum, left);
    EXPECT_GE(page.xMaximum, right);
    EXPECT_LE(page.yMinimum, bottom);
    EXPECT_GE(page.yMaximum, top);
    EXPECT_TRUE(page.xMaximum - page.xMinimum < 2 * (right - left) || page.yMaximum - page.yMinimum < 2 * (top - bottom))
        << page.xMinimum << " " << page.xMaximum << " " << page.yMinimum << " " << page.yMaximum;
}

TEST_F(DefineOpenSaveTest, AnOlderFileIsOfferedTheConversionAfterItsVersionNotice) {
    const std::string text = ReadAll(std::string(PELLORA_EXAMPLES) + "/embankment.qnd");
    const std::string stamp = "PELLORA 5.20";
    ASSERT_NE(text.find(stamp), std::string::npos);
    struct Case {
        const char* version;
        std::vector<std::string> starts;  // the boxes after the page-file notice, in order
    } cases[] = {
        {"3.10",
         {"This problem was created by an earlier version", "The file loaded was made by a previous"}},
        {"4.00", {"The file loaded was made by a previous"}},
        {"5.00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::string old = text;
        old.replace(old.find(stamp), stamp.size(), std::string("PELLORA ") + c.version);
        const std::string path = folder_.File(std::string("v") + c.version + ".qnd");
        WriteAll(path, old);
        sink_->Clear();
        sink_->Answer(pellora::IDOK);  // the page-file notice
        sink_->Answer(pellora::IDOK);
        sink_->Answer(pellora::IDNO);  // no conversion
        OpenFile(path);
        EXPECT_EQ(Model().dataFilePath, path);
        std::vector<std::string> texts = sink_->Texts();
        ASSERT_FALSE(texts.empty());
        texts.erase(texts.begin());
        ASSERT_EQ(texts.size(), c.starts.size()) << ::testing::PrintToString(texts);
        for (std::size_t k = 0; k < texts.size(); ++k)
            EXPECT_EQ(texts[k].rfind(c.starts[k], 0), 0u) << texts[k];
    }
}

// A project of an older version without its page file, converted as it opens: the archive holds the
// layout the model is shown with, the one fitted to it when the page file is missing.
TEST_F(DefineOpenSaveTest, AConvertedProjectHoldsTheLayoutItIsShownWith) {
    std::string old = ReadAll(std::string(PELLORA_EXAMPLES) + "/embankment.qnd");
    old.replace(old.find("PELLORA 5.20"), 12, "PELLORA 4.00");
    struct Case {
        const char* name;
        bool pageFile;
    } cases[] = {{"with its page file", true}, {"without a page file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string data = folder.File("dam.qnd");
        WriteAll(data, old);
        if (c.pageFile)
            std::filesystem::copy_file(std::string(PELLORA_EXAMPLES) + "/embankment.qn2",
                                       folder.File("dam.qn2"));
        const std::string archive = folder.File("dam.qnz");
        sink_->Clear();
        if (!c.pageFile) sink_->Answer(pellora::IDOK);  // the page-file notice
        sink_->Answer(pellora::IDYES);                  // convert
        sink_->Answer(pellora::IDYES);                  // replace the plain files
        InstallDefineFileChoosers({[data] { return data; }, [archive] { return archive; }});
        DefineOnCmdMsg(ID_FILE_OPEN);
        ASSERT_TRUE(std::filesystem::exists(archive));
        EXPECT_EQ(Model().modified, 0);
        const std::string shown = folder.File("shown.qnd");
        SaveAs(shown);
        CloseAllArchives();
        TempFolder into;
        std::string error;
        ASSERT_TRUE(MVX::zipfile::ExtractAll(archive, into.Path(), error)) << error;
        EXPECT_EQ(ReadAll(into.File("dam.qn2")), ReadAll(folder.File("shown.qn2")));
    }
}

// Save As into a new project archive takes the convergence log and the results along with the first
// filter entry only; the second leaves them out.
// Only the entry "excluding solution" leaves it out; an archive name typed under the data-file entry keeps
// it.
TEST_F(DefineOpenSaveTest, SaveAsIntoAnArchiveLeavesTheSolutionOutOnlyWhenTheEntrySaysSo) {
    const std::string data = Example("embankment.qnd");
    WriteAll(folder_.File("embankment.qh01"), "heads");
    WriteAll(folder_.File("embankment.qncnv"), "log");
    struct Case {
        int filter;
        std::set<std::string> members;
    } cases[] = {
        {1, {"copy.qnd", "copy.qn2", "copy.qh01", "copy.qncnv"}},
        {2, {"copy.qnd", "copy.qn2"}},
        {3, {"copy.qnd", "copy.qn2", "copy.qh01", "copy.qncnv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        OpenFile(data);
        ASSERT_EQ(Model().dataFilePath, data);
        TempFolder target;
        const std::string archive = target.File("copy.qnz");
        const int filter = c.filter;
        InstallDefineFileChoosers({{}, [archive, filter] { return DefineSaveAsChoice(archive, filter); }});
        DefineOnCmdMsg(ID_FILE_SAVE_AS);
        EXPECT_EQ(Model().dataFilePath, archive);
        CloseAllArchives();
        EXPECT_EQ(MembersOf(archive), c.members);
    }
}

TEST_F(DefineOpenSaveTest, AProjectArchiveKeepsEverythingSavedIntoIt) {
    OpenFile(Example("embankment.qnd"));
    const std::string loose = folder_.File("loose.qnd");
    SaveAs(loose);
    const std::string archive = folder_.File("project.qnz");
    SaveAs(archive);
    ASSERT_TRUE(std::filesystem::exists(archive));
    CloseAllArchives();
    OpenFile(archive);
    ASSERT_EQ(sink_->Count(), 1u) << "only the notice of the example's missing page file";
    const std::string again = folder_.File("again.qnd");
    SaveAs(again);
    EXPECT_EQ(ReadAll(loose), ReadAll(again));
    EXPECT_EQ(ReadAll(PageFilePathToWrite(loose)), ReadAll(PageFilePathToWrite(again)));
}

TEST_F(DefineOpenSaveTest, AFileThatCannotBeOpenedLeavesThePreviousModelAndPath) {
    const std::string good = Example("embankment.qnd");
    OpenFile(good);
    const std::size_t nodes = Model().nodes.Count();
    const std::string text = ReadAll(good);
    const std::string notModel = folder_.File("notes.qnd");
    WriteAll(notModel, "This is a shopping list.\nEggs\n");
    const std::string truncated = folder_.File("truncated.qnd");
    WriteAll(truncated, text.substr(0, text.size() / 2));
    const std::string folderName = folder_.File("folder.qnd");
    std::filesystem::create_directory(folderName);
    for (const std::string& bad : {notModel, truncated, folderName, folder_.File("missing.qnd")}) {
        SCOPED_TRACE(bad);
        sink_->Clear();
        OpenFile(bad);
        EXPECT_GE(sink_->Count(), 1u);
        EXPECT_EQ(Model().dataFilePath, good);
        EXPECT_EQ(Model().nodes.Count(), nodes);
        EXPECT_TRUE(TheDefineFrame()->windowTitle().contains("embankment.qnd"));
    }
    EXPECT_EQ(ReadAll(good), text);
}

// A file that cannot be opened also leaves what a snapshot does not hold and a new model resets: the
// start step, the climate's description and set number, the custom strings, the view options, the grid
// and the page's mapping. Saved before and after the failed opens, the files are the same.
TEST_F(DefineOpenSaveTest, AFileThatCannotBeOpenedLeavesWhatASnapshotDoesNotHold) {
    OpenFile(Example("draining-column.qnd"));
    DefineModelStore& m = Model();
    m.analysis.startStep = 5;
    std::snprintf(m.climate.description, sizeof m.climate.description, "%s", "Wet spring");
    m.climate.setNumber = 3;
    TheCustomStrings().SetText(CustomStringSlotId(0), "Column crest");
    PageSettings& page = ThePageSettings();
    page.view[ViewOption::NodeNumbers] = page.view[ViewOption::NodeNumbers] != 0 ? 0 : 1;
    page.grid = GridSettings{1, 1, 0.25f, 0.5f};
    page.mapping.zoom *= 2.0f;
    page.mapping.scrollX += 17;
    const PageMapping mapping = page.mapping;
    const std::string before = folder_.File("before.qnd");
    SaveAs(before);

    const std::string notModel = folder_.File("notes.qnd");
    WriteAll(notModel, "This is a shopping list.\nEggs\n");
    const std::string truncated = folder_.File("truncated.qnd");
    WriteAll(truncated, ReadAll(before).substr(0, ReadAll(before).size() / 2));
    const std::string folderName = folder_.File("folder.qnd");
    std::filesystem::create_directory(folderName);
    for (const std::string& bad : {notModel, truncated, folderName}) {
        SCOPED_TRACE(bad);
        OpenFile(bad);
        EXPECT_EQ(Model().dataFilePath, before);
        EXPECT_EQ(Model().analysis.startStep, 5);
        EXPECT_EQ(ThePageSettings().mapping.zoom, mapping.zoom);
        EXPECT_EQ(ThePageSettings().mapping.scrollX, mapping.scrollX);
        EXPECT_EQ(ThePageSettings().mapping.offsetX, mapping.offsetX);
    }
    const std::string after = folder_.File("after.qnd");
    SaveAs(after);
    EXPECT_EQ(ReadAll(after), ReadAll(before));
    EXPECT_EQ(ReadAll(PageFilePathToWrite(after)), ReadAll(PageFilePathToWrite(before)));
}

// A file that cannot be read in place of the model, by Open, Import or New from a template, leaves the
// model's undo history as it was: Undo steps back through the model's own states, never to the empty
// model made for the read, and Save never writes that empty model over the model's file.
TEST_F(DefineOpenSaveTest, AFailedReadKeepsTheModelsUndoHistory) {
    const std::string notModel = folder_.File("notes.qnd");
    WriteAll(notModel, "This is a shopping list.\nEggs\n");
    const auto import = [&] {
        InstallDefineFileChoosers({{}, {}, [&notModel](int& filter) {
                                       filter = 1;
                                       return notModel;
                                   }});
        DefineOnCmdMsg(ID_FILE_IMPORT);
    };
    const auto fromTemplate = [&] {
        AddTemplateFile(notModel);  // the first template, after the two lines of defaults
        bool seen = false;
        WhenDialogShows(
            IDD_NEW,
            [](pellora::Dialog& dialog) {
                dialog.list(IDC_NEW_LIST).setCurrentIndex(2);
                dialog.sendCommand(pellora::IDOK);
            },
            &seen);
        DefineOnCmdMsg(ID_FILE_NEW);
        EXPECT_TRUE(seen);
    };
    struct Case {
        const char* name;
        std::function<void()> attempt;
    } cases[] = {
        {"open", [&] { OpenFile(notModel); }},
        {"import", import},
        {"template", fromTemplate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string good = folder_.File(std::string(c.name) + ".qnd");
        std::filesystem::copy_file(std::string(PELLORA_EXAMPLES) + "/embankment.qnd", good);
        Model().modified = 0;
        OpenFile(good);
        ASSERT_EQ(Model().dataFilePath, good);
        const std::size_t nodes = Model().nodes.Count();
        const float x = Model().nodes[0].x;
        Model().nodes[0].x = x + 1.0f;
        Model().modified = 1;
        ASSERT_EQ(TheUndoRedo().Commit(0), 1);

        sink_->Clear();
        sink_->Answer(pellora::IDNO);  // the changes are not saved first
        c.attempt();
        EXPECT_GE(sink_->Count(), 2u);  // the question and the failure
        ASSERT_EQ(Model().dataFilePath, good);
        ASSERT_EQ(Model().nodes.Count(), nodes);
        EXPECT_EQ(Model().modified, 1);
        EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
        EXPECT_EQ(TheUndoRedo().GetRedoCount(), 0);

        DefineOnCmdMsg(ID_EDIT_UNDO);
        EXPECT_EQ(Model().nodes.Count(), nodes);
        EXPECT_EQ(Model().nodes[0].x, x);
        EXPECT_EQ(Model().modified, 0);
        DefineOnCmdMsg(ID_EDIT_REDO);
        EXPECT_EQ(Model().nodes[0].x, x + 1.0f);

        // An edit after the failed read undoes to the model, which Save then writes.
        Model().nodes[1].x += 1.0f;
        Model().modified = 1;
        ASSERT_EQ(TheUndoRedo().Commit(0), 1);
        DefineOnCmdMsg(ID_EDIT_UNDO);
        EXPECT_EQ(Model().nodes.Count(), nodes);
        EXPECT_EQ(Model().nodes[0].x, x + 1.0f);
        EXPECT_EQ(Model().dataFilePath, good);
        DefineOnCmdMsg(ID_FILE_SAVE);
        Model().modified = 0;
        OpenFile(good);
        EXPECT_EQ(Model().nodes.Count(), nodes);
        EXPECT_EQ(Model().nodes[0].x, x + 1.0f);

        // A file that opens starts a history of its own.
        EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);
        EXPECT_EQ(TheUndoRedo().GetRedoCount(), 0);
    }
}

// When memory is too short to keep the model aside while a file is read, nothing is read: the model and
// its path stay, so that Save cannot write an empty model over its file.
TEST_F(DefineOpenSaveTest, AnOpenWithoutMemoryToKeepTheModelLeavesIt) {
    const std::string good = Example("embankment.qnd");
    OpenFile(good);
    const std::size_t nodes = Model().nodes.Count();
    ASSERT_GT(nodes, 0u);
    sink_->Clear();
    InjectAllocationFailure(0);
    OpenFile(Example("draining-column.qnd"));
    InjectAllocationFailure(-1);
    EXPECT_EQ(sink_->Texts(), std::vector<std::string>{"Not enough memory available."});
    EXPECT_EQ(Model().dataFilePath, good);
    EXPECT_EQ(Model().nodes.Count(), nodes);
    EXPECT_TRUE(TheDefineFrame()->windowTitle().contains("embankment.qnd"));
}

// A model is saved only as a data file or a project archive: under the name of the page file the page
// file was written over the data file, and under another product's name the page was read back under
// another name than it was written. Such a name is refused and nothing is written.
TEST_F(DefineOpenSaveTest, SaveAsTakesOnlyADataFileOrProjectArchiveName) {
    const std::string good = Example("embankment.qnd");
    OpenFile(good);
    for (const char* name : {"model.qn2", "model.qn3", "model.qncnv", "model.qh01", "model.zkr"}) {
        SCOPED_TRACE(name);
        sink_->Clear();
        SaveAs(folder_.File(name));
        EXPECT_FALSE(std::filesystem::exists(folder_.File(name)));
        EXPECT_EQ(Model().dataFilePath, good);
        ASSERT_EQ(sink_->Count(), 1u);
        EXPECT_NE(sink_->Texts()[0].find("unknown file type"), std::string::npos) << sink_->Texts()[0];
    }
    for (const char* name : {"saved.QND", "archive.qnz"}) {
        SCOPED_TRACE(name);
        sink_->Clear();
        SaveAs(folder_.File(name));
        EXPECT_EQ(Model().dataFilePath, folder_.File(name));
        EXPECT_EQ(sink_->Count(), 0u);
    }
}

TEST_F(DefineOpenSaveTest, CancelInOpenChangesNothing) {
    const std::string good = Example("embankment.qnd");
    OpenFile(good);
    const std::size_t nodes = Model().nodes.Count();
    // An edit to undo.
    Model().nodes[0].x += 1.0f;
    ASSERT_EQ(TheUndoRedo().Commit(0), 1);
    Model().modified = 0;
    const int undo = TheUndoRedo().GetUndoCount();
    ASSERT_GT(undo, 0);
    sink_->Clear();
    OpenFile("");
    EXPECT_EQ(Model().dataFilePath, good);
    EXPECT_EQ(Model().nodes.Count(), nodes);
    EXPECT_EQ(Model().modified, 0);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undo) << "the undo history is kept";
    EXPECT_EQ(sink_->Count(), 0u);
}

TEST_F(DefineOpenSaveTest, AFailedSaveKeepsTheModelChangedAndTheGoodFilesAsTheyWere) {
    const std::string good = Example("embankment.qnd");
    OpenFile(good);
    const std::string saved = folder_.File("saved.qnd");
    SaveAs(saved);
    const std::string data = ReadAll(saved);
    const std::string page = ReadAll(PageFilePathToWrite(saved));
    const std::string readOnly = folder_.File("locked");
    std::filesystem::create_directory(readOnly);
    std::filesystem::create_directory(folder_.File("taken.qnd"));
    ::chmod(readOnly.c_str(), 0555);
    const bool asRoot = ::geteuid() == 0;  // root writes into a read-only folder all the same
    for (const std::string& target : {folder_.File("taken.qnd"), readOnly + "/model.qnd"}) {
        if (asRoot && target.find("locked") != std::string::npos) continue;
        SCOPED_TRACE(target);
        Model().modified = 1;
        sink_->Clear();
        SaveAs(target);
        EXPECT_GE(sink_->Count(), 1u);
        EXPECT_EQ(Model().modified, 1);
        EXPECT_EQ(Model().dataFilePath, saved);
    }
    ::chmod(readOnly.c_str(), 0755);
    EXPECT_EQ(ReadAll(saved), data);
    EXPECT_EQ(ReadAll(PageFilePathToWrite(saved)), page);
}

// Saving into a project archive the user may not write: a message, the model stays changed, and the
// archive keeps what it held.
TEST_F(DefineOpenSaveTest, ASaveIntoAReadOnlyArchiveLeavesItAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes a read-only archive all the same";
    OpenFile(Example("embankment.qnd"));
    const std::string archive = folder_.File("project.qnz");
    SaveAs(archive);
    ASSERT_EQ(Model().dataFilePath.rfind(folder_.Path(), 0), 0u) << Model().dataFilePath;
    CloseAllArchives();
    const std::string before = ReadAll(archive);
    ::chmod(archive.c_str(), 0444);
    for (const int command : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
        SCOPED_TRACE(command);
        Model().modified = 1;
        sink_->Clear();
        if (command == ID_FILE_SAVE_AS)
            SaveAs(archive);
        else
            DefineOnCmdMsg(command);
        EXPECT_GE(sink_->Count(), 1u);
        EXPECT_EQ(Model().modified, 1);
    }
    CloseAllArchives();
    ::chmod(archive.c_str(), 0644);
    EXPECT_EQ(ReadAll(archive), before);
}

// Closing the window asks about unsaved changes: Cancel keeps the window and the model, No closes
// without saving, Yes saves and closes.
TEST_F(DefineOpenSaveTest, ClosingTheWindowAsksToSaveAChangedModel) {
    const std::string path = Example("embankment.qnd");
    const std::string original = ReadAll(path);
    struct Case {
        int answer;
        bool closes;
        bool saves;
    } cases[] = {
        {pellora::IDCANCEL, false, false}, {pellora::IDNO, true, false}, {pellora::IDYES, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CloseDefineWindows();
        ProcessEvents();
        ASSERT_TRUE(Open());
        OpenFile(path);
        ASSERT_EQ(Model().dataFilePath, path);
        Model().nodes[0].x += 1.0f;
        const float edited = Model().nodes[0].x;
        Model().modified = 1;
        sink_->Clear();
        sink_->Answer(c.answer);
        EXPECT_EQ(TheDefineFrame()->close(), c.closes);
        ProcessEvents();
        ASSERT_EQ(sink_->Count(), 1u);
        EXPECT_EQ(sink_->Texts()[0].rfind("Save current changes", 0), 0u) << sink_->Texts()[0];
        EXPECT_EQ(TheDefineFrame() == nullptr, c.closes);
        EXPECT_EQ(Model().nodes[0].x, edited);
        EXPECT_EQ(Model().modified, c.saves ? 0 : 1);
        EXPECT_EQ(ReadAll(path) != original, c.saves);
    }
}

// Undo after a save gives back a model that differs from the file: opening another file asks first.
TEST_F(DefineOpenSaveTest, UndoAfterASaveLeavesTheModelChanged) {
    const std::string path = Example("embankment.qnd");
    OpenFile(path);
    Model().nodes[0].x += 1.0f;
    Model().modified = 1;
    ASSERT_EQ(TheUndoRedo().Commit(0), 1);
    DefineOnCmdMsg(ID_FILE_SAVE);
    ASSERT_EQ(Model().modified, 0);
    DefineOnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(Model().modified, 1);
    sink_->Clear();
    sink_->Answer(pellora::IDCANCEL);
    OpenFile(Example("draining-column.qnd"));
    EXPECT_EQ(sink_->Count(), 1u);
    EXPECT_EQ(Model().dataFilePath, path);
}

TEST_F(DefineOpenSaveTest, SaveLeavesTheMouseToolRunningAndSaveAsEndsIt) {
    OpenFile(Example("embankment.qnd"));
    ViewInteraction().currentMode = InteractionMode::DrawNodes;
    DefineOnCmdMsg(ID_FILE_SAVE);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawNodes);
    SaveAs(folder_.File("other.qnd"));
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::Idle);
}

}  // namespace

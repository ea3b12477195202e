// Saving the results program's settings (beside the data file, and into compressed projects with and
// without the solution), its answers on the program link, and the offer of new results after a run.

#include "results_ui/ContourWindowTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <QImage>

#include "drawing/PageFileObjects.h"
#include "drawing/SketchObjects.h"
#include "framework/LocalClock.h"
#include "framework/ProjectFiles.h"
#include "framework/ZipFile.h"
#include "platform/core/LinkMessage.h"
#include "platform/core/NamedLock.h"
#include "results/ContourCommandIds.h"
#include "results/ContourSaving.h"
#include "results/ContourSettingsFile.h"
#include "results/SolutionWatch.h"
#include "results/ui/ContourSaveFile.h"
#include "results/ui/MovedPictures.h"

namespace fs = std::filesystem;
using namespace pellora;
using namespace pellora::test;

namespace {

class ContourSaveAndLinkTest : public ContourWindowTest {
protected:
    void TearDown() override {
        InstallSaveAsChooser({});
        ContourWindowTest::TearDown();
    }

    // The members of an archive, extracted into a folder of their own.
    std::vector<std::string> Members(const std::string& archive, const std::string& into) {
        fs::create_directories(into);
        std::string error;
        EXPECT_TRUE(MVX::zipfile::ExtractAll(archive, into, error)) << error;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(into))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static LinkMessage Registered(const char* text) {
        LinkMessage message;
        message.message = RegisterLinkMessage(text);
        message.awaitsReply = true;
        return message;
    }

    // The view line of a settings file.
    static std::string ViewLine(const std::string& path) {
        const std::vector<std::string> lines = FileLines(path);
        const auto at = std::find(lines.begin(), lines.end(), "VIEW");
        return at == lines.end() || at + 1 == lines.end() ? std::string() : *(at + 1);
    }
};

}  // namespace

TEST_F(ContourSaveAndLinkTest, SaveKeepsTheSettingsBesideTheDataFileForTheNextOpen) {
    const std::string data = OpenSolvedProblem(false);
    const std::string settings = data.substr(0, data.size() - 4) + ".qn3";
    ASSERT_FALSE(fs::exists(settings));
    ASSERT_TRUE(Run(kViewNodeNumbersCommand));
    EXPECT_TRUE(TheResultsModel().view[kShowNodeNumbers]);
    TheResultsModel().contourModified = true;
    const auto clock = InstallLocalClock([] { return LocalDateTime{2026, 3, 7, 9, 5, 2}; });
    ASSERT_TRUE(Run(kSaveCommand));
    InstallLocalClock(clock);
    EXPECT_EQ(ContourLastSaved().date, "26/03/07");
    EXPECT_EQ(ContourLastSaved().time, "09:05:02");
    EXPECT_FALSE(TheResultsModel().contourModified);
    ASSERT_TRUE(fs::exists(settings));
    EXPECT_EQ(FileLines(settings).at(1), "VORN 5.20");

    // The next run of the program shows the problem as it was saved.
    ContourCommandLine line;
    line.dataFile = data;
    ASSERT_TRUE(Reopen(line));
    ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen(); }));
    EXPECT_TRUE(TheResultsModel().view[kShowNodeNumbers]);
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

// Save As into a compressed project: with the solution every file goes, without it only the data,
// page and settings files; the program then works on the new project and its settings member.
TEST_F(ContourSaveAndLinkTest, SaveAsIntoACompressedProjectWithAndWithoutTheSolution) {
    const std::string data = OpenSolvedProblem(false);
    struct Case {
        const char* name;
        int entry;
        bool solution;
    };
    for (const Case& c : {Case{"with.qnz", 1, true}, Case{"without.qnz", 2, false}}) {
        SCOPED_TRACE(c.name);
        const std::string target = folder_.File(c.name);
        InstallSaveAsChooser([&] { return SaveAsChoice{target, c.entry}; });
        TheResultsModel().view[kShowVectors] = 0;
        TheResultsModel().contourModified = true;
        ASSERT_EQ(SaveContourFileWithFlags(kSaveAsFlag), 1) << ::testing::PrintToString(Shown());
        EXPECT_FALSE(TheResultsModel().contourModified);
        const std::string title = std::string(c.name).substr(0, std::string(c.name).size() - 4);
        EXPECT_EQ(ContourApp().currentFileName, folder_.File(title + ".qnd"));
        const std::vector<std::string> members = Members(target, folder_.File(std::string("x-") + title));
        EXPECT_NE(std::find(members.begin(), members.end(), title + ".qnd"), members.end());
        EXPECT_NE(std::find(members.begin(), members.end(), title + ".qn3"), members.end());
        const bool results = std::any_of(members.begin(), members.end(), [](const std::string& n) {
            return n.find(".qh") != std::string::npos;
        });
        EXPECT_EQ(results, c.solution) << ::testing::PrintToString(members);
        // The settings member in the archive is the one just written.
        EXPECT_EQ(Numbers(ViewLine(folder_.File(std::string("x-") + title + "/" + title + ".qn3")))
                      .at(kShowVectors),
                  0);
    }

    // A plain Save now goes into the archive, where another program finds it.
    TheResultsModel().view[kShowVectors] = 1;
    TheResultsModel().contourModified = true;
    ASSERT_TRUE(Run(kSaveCommand));
    const std::vector<std::string> members = Members(folder_.File("without.qnz"), folder_.File("x-again"));
    EXPECT_EQ(Numbers(ViewLine(folder_.File("x-again/without.qn3"))).at(kShowVectors), 1);
    EXPECT_TRUE(fs::exists(data));  // the original project is untouched
}

TEST_F(ContourSaveAndLinkTest, ACancelledSaveAsChangesNothing) {
    const std::string data = OpenSolvedProblem(false);
    InstallSaveAsChooser([] { return SaveAsChoice{}; });
    TheResultsModel().contourModified = true;
    EXPECT_EQ(SaveContourFileWithFlags(kSaveAsFlag), 0);
    EXPECT_EQ(ContourApp().currentFileName, data);
    EXPECT_TRUE(TheResultsModel().contourModified);
    EXPECT_FALSE(fs::exists(data.substr(0, data.size() - 4) + ".qn3"));
}

// A settings file that cannot be written (a folder holds its name) leaves the changes unsaved: Save says
// so, and every close that the user answers with Yes is refused until a save succeeds.
TEST_F(ContourSaveAndLinkTest, AFailedSaveKeepsTheChangesAndRefusesTheClose) {
    const std::string data = OpenSolvedProblem(false);
    ProcessEvents();  // the opening's last events, which reset the model's settings
    const std::string settings = data.substr(0, data.size() - 4) + ".qn3";
    ASSERT_TRUE(fs::create_directory(settings));
    // The texts shown, each up to its first full stop or colon.
    const auto shown = [this] {
        std::vector<std::string> heads;
        for (const std::string& text : Shown()) heads.push_back(text.substr(0, text.find_first_of(".:")));
        return heads;
    };
    const std::vector<std::string> failed{"Cannot open file"};
    const std::vector<std::string> askedAndFailed{"Save current changes", "Cannot open file"};
    const LastSavedStamps before = ContourLastSaved();
    const auto clock = InstallLocalClock([] { return LocalDateTime{2031, 1, 2, 3, 4, 5}; });
    TheResultsModel().contourModified = true;
    Sink().Clear();
    EXPECT_TRUE(Run(kSaveCommand));
    EXPECT_TRUE(TheResultsModel().contourModified);
    EXPECT_EQ(shown(), failed);
    Sink().Clear();
    EXPECT_EQ(SaveContourFileWithFlags(0), 0);
    EXPECT_TRUE(TheResultsModel().contourModified);
    EXPECT_EQ(shown(), failed);
    EXPECT_EQ(ContourLastSaved().date, before.date);
    EXPECT_EQ(ContourLastSaved().time, before.time);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Sink().Clear();
        Sink().Answer(IDYES);
        EXPECT_FALSE(Frame().QueryClose());
        EXPECT_EQ(shown(), askedAndFailed);
        EXPECT_TRUE(TheResultsModel().contourModified);
    }

    // The solver's news reaching a maximised window saves and reloads; changes that could not be saved
    // are kept instead of being reloaded away.
    Frame().showMaximized();
    ProcessEvents();
    Sink().Clear();
    EXPECT_EQ(ContourDispatchLinkMessage(Registered("PELLORA SOLVE-CONTOUR Problem Refresh Message")), 3);
    ProcessEvents();
    EXPECT_TRUE(TheResultsModel().contourModified);
    EXPECT_FALSE(ContourApp().reloadInProgress);
    EXPECT_EQ(shown(), failed);
    Frame().showNormal();
    ProcessEvents();

    // With the way clear the same answer saves, and the window may close.
    fs::remove(settings);
    Sink().Clear();
    Sink().Answer(IDYES);
    EXPECT_TRUE(Frame().QueryClose());
    InstallLocalClock(clock);
    EXPECT_FALSE(TheResultsModel().contourModified);
    EXPECT_TRUE(fs::is_regular_file(settings));
    EXPECT_EQ(ContourLastSaved().date, "31/01/02");
    EXPECT_EQ(ContourLastSaved().time, "03:04:05");
}

TEST_F(ContourSaveAndLinkTest, SaveAsAPlainDataFileMovesThePathAndWritesOnlyTheSettings) {
    OpenSolvedProblem(false);
    const std::string target = folder_.File("elsewhere.qnd");
    InstallSaveAsChooser([&] { return SaveAsChoice{target, 3}; });
    ASSERT_EQ(SaveContourFileWithFlags(kSaveAsFlag), 1);
    EXPECT_EQ(ContourApp().currentFileName, target);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::exists(folder_.File("elsewhere.qn3")));
}

// A Save As whose settings cannot be written leaves the program on the project it had: its path, the
// title, and the file a later Save writes. The message says why.
TEST_F(ContourSaveAndLinkTest, AFailedSaveAsLeavesTheProgramOnItsProjectAndSaysWhy) {
    const std::string data = OpenSolvedProblem(false);
    ProcessEvents();
    const std::string title = Frame().windowTitle().toStdString();
    struct Case {
        const char* target;
        int entry;
        const char* folder;  // what a folder stands in the place of
    } cases[] = {
        {"elsewhere.qnd", 3, "elsewhere.qn3"},  // the settings file of a plain target
        {"packed.qnz", 1, "packed.qn3"},        // the archive is copied, its settings member refused
        {"dirtarget.qnz", 1, "dirtarget.qnz"},  // the copy fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        CloseAllArchives();
        ASSERT_TRUE(fs::create_directory(folder_.File(c.folder)));
        InstallSaveAsChooser([&] { return SaveAsChoice{folder_.File(c.target), c.entry}; });
        TheResultsModel().contourModified = true;
        Sink().Clear();
        EXPECT_EQ(SaveContourFileWithFlags(kSaveAsFlag), 0);
        EXPECT_EQ(ContourApp().currentFileName, data);
        EXPECT_EQ(TheResultsModel().dataFilePath, data);
        EXPECT_EQ(Frame().windowTitle().toStdString(), title);
        EXPECT_TRUE(TheResultsModel().contourModified);
        ASSERT_FALSE(Shown().empty());
        // "Cannot open file." and a reason.
        const std::string bare = "Cannot open file.";
        const std::string shown = Shown().back();
        EXPECT_EQ(shown.rfind(bare, 0), 0u) << shown;
        EXPECT_NE(shown.find_first_not_of(" \n", bare.size()), std::string::npos) << shown;
        ContourApp().currentFileName = data;  // the next case starts where a working program would be
        TheResultsModel().dataFilePath = data;
    }

    // A plain Save writes the settings of the project the program stayed on.
    const std::string settings = data.substr(0, data.size() - 4) + ".qn3";
    ASSERT_TRUE(Run(kSaveCommand));
    EXPECT_FALSE(TheResultsModel().contourModified);
    EXPECT_TRUE(fs::is_regular_file(settings));
}

// A settings member that its archive refuses to take back gives the archive's reason.
TEST_F(ContourSaveAndLinkTest, ASettingsMemberTheArchiveRefusesSaysWhy) {
    OpenSolvedProblem(false);
    ProcessEvents();
    const std::string target = folder_.File("packed.qnz");
    InstallSaveAsChooser([&] { return SaveAsChoice{target, 1}; });
    ASSERT_EQ(SaveContourFileWithFlags(kSaveAsFlag), 1) << ::testing::PrintToString(Shown());
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TheResultsModel().contourModified = true;
    Sink().Clear();
    EXPECT_EQ(SaveContourFileWithFlags(0), 0);
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(TheResultsModel().contourModified);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown().front().find("readonly"), std::string::npos) << Shown().front();
    EXPECT_EQ(ContourApp().currentFileName, folder_.File("packed.qnd"));
}

TEST_F(ContourSaveAndLinkTest, TheLinkAnswersTheDefinitionProgram) {
    const std::string data = OpenSolvedProblem(false);
    ContourApp().launcherWindow = 12345;  // as if started by the definition program
    const LinkMessage query = Registered("Message to linked contour to test if file is not saved");
    TheResultsModel().contourModified = false;
    EXPECT_EQ(ContourDispatchLinkMessage(query), 2);
    ASSERT_TRUE(Run(kViewVectorsCommand));  // a view switch marks the settings changed
    EXPECT_EQ(ContourDispatchLinkMessage(query), 1);

    // The definition program saved: the changes are saved first, then both files' objects are read.
    std::ofstream(data.substr(0, data.size() - 4) + ".qn2")
        << "FILEINFO\nPELLORA 5.20\nPAGE\nIN\n 10 8\n 1 1\nENGINEERING\nM\n 200 200 1\nJ/s/m/C\n"
           "LINE 1\n1 0 0 1 1 0 0 1 1\n";
    EXPECT_EQ(ContourDispatchLinkMessage(Registered("Signal that DEFINE has saved changes.")), 3);
    EXPECT_FALSE(TheResultsModel().contourModified);
    EXPECT_TRUE(fs::exists(data.substr(0, data.size() - 4) + ".qn3"));
    ASSERT_EQ(TheSketchObjects().lines.size(), 1u);
    EXPECT_EQ(TheSketchObjects().lines[0].owner, ObjectOwner::Contour);  // the other program's

    // A damaged page file is reported with its path; the answer is still 3.
    std::ofstream(data.substr(0, data.size() - 4) + ".qn2") << "LINE 2\n1 0 0\n";
    Sink().Clear();
    EXPECT_EQ(ContourDispatchLinkMessage(Registered("Signal that DEFINE has saved changes.")), 3);
    const std::vector<std::string> shown = Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& t) {
        return t.rfind("Error reading sketch data from file", 0) == 0 && t.find(".qn2") != std::string::npos;
    })) << ::testing::PrintToString(shown);
    EXPECT_EQ(ContourDispatchLinkMessage(Registered("Some other message")), 0);

    // A new file in the definition program: the changes are dropped without a question.
    TheResultsModel().contourModified = true;
    Sink().Clear();
    EXPECT_EQ(ContourDispatchLinkMessage(Registered("A new file is opened.")), 3);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(ProblemOpen());
    EXPECT_FALSE(TheResultsModel().contourModified);
}

TEST_F(ContourSaveAndLinkTest, ACopyDataPathIsOpened) {
    OpenSolvedProblem(false);
    const std::string second = LinearFieldProblem(folder_, true);
    ASSERT_FALSE(second.empty());
    LinkMessage message;
    message.message = WM_COPYDATA;
    message.data = MakeCopyDataPath(second);
    EXPECT_EQ(ContourDispatchLinkMessage(message), 3);
    ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen() && !ContourApp().reloadInProgress; }));
    EXPECT_EQ(ContourApp().currentFileName, second);
    EXPECT_EQ(TheResultsModel().dataFilePath, second);
    EXPECT_TRUE(ProblemOpen());
}

// After a run: no offer while the solver holds its lock, one offer when the log's time changed, and
// after "No" none until the problem is opened again.
TEST_F(ContourSaveAndLinkTest, NewResultsAreOfferedOnceWhenARunHasEnded) {
    const std::string data = OpenSolvedProblem(false);
    EXPECT_TRUE(ContourApp().watchSolution);
    Sink().Clear();
    EXPECT_EQ(CheckForNewResults(), 0);  // the open remembered the log's time
    EXPECT_TRUE(Shown().empty());

    const std::string log = data.substr(0, data.size() - 4) + ".qncnv";
    const auto touch = [&log](int seconds) {
        fs::last_write_time(log, fs::last_write_time(log) + std::chrono::seconds(seconds));
    };
    {
        FileMutex lock(data.substr(0, data.size() - 4) + ".lkv");
        ASSERT_TRUE(lock.TryLock());
        touch(10);
        EXPECT_EQ(CheckForNewResults(), 0);
        EXPECT_TRUE(Shown().empty());
        lock.RemoveAndUnlock();
    }
    Sink().Answer(IDNO);
    EXPECT_EQ(CheckForNewResults(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "The problem has been re-analyzed by SOLVE.\nDo you wish to view the new results?");
    EXPECT_FALSE(ContourApp().watchSolution);
    touch(10);
    EXPECT_EQ(CheckForNewResults(), 0);
    EXPECT_EQ(Shown().size(), 1u);

    // A lock file left by a killed run holds nothing: the offer comes.
    ContourApp().watchSolution = true;
    std::ofstream(data.substr(0, data.size() - 4) + ".lkv") << "";
    touch(10);
    Sink().Answer(IDYES);
    EXPECT_EQ(CheckForNewResults(), 1);
    ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen() && !ContourApp().reloadInProgress; }));
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_EQ(CheckForNewResults(), 0);  // the reopen remembered the new time
}

// A picture of the settings file whose file moved: found by its name beside the data file without a
// question; otherwise the user is asked, and may find it now or later: an entry left unfound is saved
// as it was, so that the picture shows where it was placed once its file is back.
TEST_F(ContourSaveAndLinkTest, APictureWhoseFileMovedIsLookedForAndThenAskedFor) {
    const std::string data = OpenSolvedProblem(false);
    const std::string settings = data.substr(0, data.size() - 4) + ".qn3";
    const auto write = [&](const std::string& name) {
        std::ofstream(settings) << "FILEINFO\nVORN 5.20\nIMAGE 1\n/nowhere/" << name << "\n"
                                << name << "\n 0 0 1 1 1\n";
    };
    const auto pictures = [] {
        int count = 0;
        for (const PictureNode& node : TheSketchObjects().pictures)
            if (node.kind != PictureKind::ObjectsLayer) ++count;
        return count;
    };
    const auto read = [&] {
        TheObjectSections().ResetObjects(ThePageSettings());  // as every read of a problem's files starts
        bool opened = false;
        return ReadContourFileAt(settings, PageFileReadMode::ContourView, opened);
    };
    // A real bitmap: the program's picture loading reads what it finds.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(folder_.File("beside.bmp")), "BMP"));
    write("beside.bmp");
    Sink().Clear();
    ASSERT_EQ(read(), 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(pictures(), 1);

    write("gone.bmp");
    Sink().Answer(IDNO);
    ASSERT_EQ(read(), 1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(
        Shown()[0],
        "Cannot find a previously imported picture file named gone.bmp.\nDo you wish to find this file now?");
    EXPECT_EQ(Sink().Shown()[0].style & MB_DEFBUTTON2, static_cast<unsigned>(MB_DEFBUTTON2));
    EXPECT_EQ(pictures(), 1);
    TheResultsModel().contourModified = true;
    ASSERT_TRUE(Run(kSaveCommand));
    const std::vector<std::string> saved = FileLines(settings);
    const auto savedEntry = std::find(saved.begin(), saved.end(), "/nowhere/gone.bmp");
    ASSERT_NE(savedEntry, saved.end()) << "the entry of the missing picture is saved";
    ASSERT_LT(savedEntry + 2, saved.end());
    EXPECT_EQ(*(savedEntry + 1), "gone.bmp");
    float corners[4] = {-1, -1, -1, -1};
    ASSERT_EQ(std::sscanf((savedEntry + 2)->c_str(), "%f %f %f %f", &corners[0], &corners[1], &corners[2],
                          &corners[3]),
              4);
    EXPECT_EQ(std::vector<float>(corners, corners + 4), (std::vector<float>{0, 0, 1, 1})) << "its place";
    fs::copy_file(folder_.File("beside.bmp"), folder_.File("gone.bmp"));
    Sink().Clear();
    ASSERT_EQ(read(), 1);
    EXPECT_TRUE(Shown().empty());
    ASSERT_EQ(pictures(), 1);
    for (const PictureNode& node : TheSketchObjects().pictures) {
        if (node.kind == PictureKind::ObjectsLayer) continue;
        EXPECT_TRUE(node.image) << "the picture is back";
        EXPECT_EQ(node.x2, 1.0f);
    }
    fs::remove(folder_.File("gone.bmp"));
    Sink().Clear();
    write("gone.bmp");

    int entry = -1;
    InstallPictureFileChooser([&](PictureNode& node, int filterEntry) {
        entry = filterEntry;
        node.path = folder_.File("beside.bmp");
        node.kind = PictureKindFromExtension(node.path);
        return true;
    });
    TheResultsModel().contourModified = false;
    Sink().Answer(IDYES);
    ASSERT_EQ(read(), 1);
    InstallPictureFileChooser({});
    EXPECT_EQ(entry, 1);  // bitmaps
    EXPECT_EQ(pictures(), 1);
    EXPECT_TRUE(TheResultsModel().contourModified);
}

TEST_F(ContourSaveAndLinkTest, SavedDefaultsShowInAProblemWithoutSettingsFile) {
    const std::string data = OpenSolvedProblem(false);
    ASSERT_TRUE(Run(kViewNodeNumbersCommand));
    ASSERT_TRUE(Run(kSaveDefaultSettingsCommand));
    ContourCommandLine line;
    line.dataFile = data;
    ASSERT_TRUE(Reopen(line));
    ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen(); }));
    EXPECT_TRUE(TheResultsModel().view[kShowNodeNumbers]);
}

// The solver's news at the end of a run: unlinked, the offer decides whether to reload; linked, the
// definition program passes the news on and this handler leaves it.
TEST_F(ContourSaveAndLinkTest, TheSolversNewsOffersTheNewResultsOnlyWhenUnlinked) {
    const std::string data = OpenSolvedProblem(false);
    const std::string log = data.substr(0, data.size() - 4) + ".qncnv";
    const LinkMessage refresh = Registered("PELLORA SOLVE-CONTOUR Problem Refresh Message");
    Frame().showNormal();  // a window the user can answer in
    ProcessEvents();
    ContourApp().launcherWindow = 12345;
    fs::last_write_time(log, fs::last_write_time(log) + std::chrono::seconds(10));
    Sink().Clear();
    EXPECT_EQ(ContourDispatchLinkMessage(refresh), 0);
    EXPECT_TRUE(Shown().empty());

    ContourApp().launcherWindow = 0;
    Sink().Answer(IDNO);
    EXPECT_EQ(ContourDispatchLinkMessage(refresh), 3);
    EXPECT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
    ProcessEvents();
    EXPECT_FALSE(ContourApp().reloadInProgress);
    EXPECT_FALSE(ContourApp().watchSolution);

    // After the next reopen the watch is on again, and Yes reloads.
    ContourOnCmdMsg(kReopenCommand);
    ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen() && !ContourApp().reloadInProgress; }));
    EXPECT_TRUE(ContourApp().watchSolution);
    fs::last_write_time(log, fs::last_write_time(log) + std::chrono::seconds(10));
    Sink().Answer(IDYES);
    EXPECT_EQ(ContourDispatchLinkMessage(refresh), 3);
    ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen() && !ContourApp().reloadInProgress; }));
    const std::vector<std::string> shown = Shown();
    EXPECT_EQ(std::count_if(
                  shown.begin(), shown.end(),
                  [](const std::string& t) { return t.rfind("The problem has been re-analyzed", 0) == 0; }),
              2)
        << ::testing::PrintToString(shown);
    EXPECT_EQ(CheckForNewResults(), 0);
}

// A settings file made for another problem (other materials) is reported with its line; the problem
// opens with the default settings and nothing is written back.
TEST_F(ContourSaveAndLinkTest, ASettingsFileOfAnotherProblemIsReportedAndTheDefaultsKept) {
    const std::string data = OpenSolvedProblem(false);
    ASSERT_EQ(TheResultsModel().materials.Count(), 1u);
    const ContourViewFlags defaults = TheResultsModel().view;
    const std::string settings = data.substr(0, data.size() - 4) + ".qn3";
    const std::string text =
        "FILEINFO\nVORN 5.20\nVIEW\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 7 0\n"
        "MATERIAL 3\n 1 1\n 2 0\n 3 0\n";
    std::ofstream(settings) << text;
    Sink().Clear();
    ContourOnCmdMsg(kReopenCommand);
    ASSERT_TRUE(ProcessEventsUntil([] { return ProblemOpen() && !ContourApp().reloadInProgress; }));
    const std::vector<std::string> complaints = Complaints();
    ASSERT_EQ(complaints.size(), 1u) << ::testing::PrintToString(complaints);
    EXPECT_EQ(complaints[0].rfind("Cannot read QN3 file containing CONTOUR information.", 0), 0u);
    EXPECT_NE(complaints[0].find("MATERIAL 3"), std::string::npos) << complaints[0];
    EXPECT_NE(complaints[0].find("Line 5"), std::string::npos) << complaints[0];
    EXPECT_EQ(TheResultsModel().view, defaults);
    EXPECT_EQ(TheResultsModel().materials[0].hidden, 0);
    std::ifstream in(settings);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

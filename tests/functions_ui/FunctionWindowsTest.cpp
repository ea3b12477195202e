// The Key In Functions list, the function editor and the import of functions, opened by Pellora1's
// KeyIn menu commands and driven offscreen by their ids.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "curves/FredlundXing.h"
#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "framework/ui/ListPrinting.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionGraphView.h"
#include "functions/FunctionKindTexts.h"
#include "functions/FunctionWorkingCurve.h"
#include "functions/ui/FunctionDialogs.h"
#include "functions/ui/FunctionGraphWindow.h"
#include "model/DataFileOutput.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"
#include "support/FunctionRecords.h"

using namespace pellora::test;

namespace {

// Runs the KeyIn menu commands and checks what the function list, the editors, the graph and the
// import, print and estimate paths show, store and report. A test queues acts with Whenever and
// then calls RunCommand; a timer runs the acts while the modal dialogs wait. The acts nest as the
// dialogs do: the one for the list queues the one for the editor before it sends IDOK. They share
// one queue served from the front, so they must be queued in the order in which the dialogs open,
// and an act has to see its dialog closed or the command does not return. Model contents are
// checked after RunCommand, messages through Texts(), which empties the sink.
struct KindCase {
    int command;
    FunctionKind kind;
    int editor;
    const char* name;
};
// Ties a menu command to its function kind and to the editor template it opens; seven of the ten
// kinds share IDD_FUNCTION_EDITOR. The names go into traces and picture file names, so they must
// stay distinct. The graph test looks kinds up here and dereferences the result directly, so a
// kind it uses may not be dropped from the table.
const KindCase kKinds[] = {
    {ID_FUNCTION_CONDUCTIVITY, FunctionKind::Conductivity, IDD_FUNCTION_EDITOR, "conductivity"},
    {ID_FUNCTION_WATER_CONTENT, FunctionKind::WaterContent, IDD_WATER_CONTENT_EDITOR, "water-content"},
    {ID_FUNCTION_BOUNDARY, FunctionKind::Boundary, IDD_BOUNDARY_FUNCTION_EDITOR, "boundary"},
    {ID_FUNCTION_MODIFIER, FunctionKind::Modifier, IDD_FUNCTION_EDITOR, "modifier"},
    {ID_FUNCTION_GRAIN_SIZE, FunctionKind::GrainSize, IDD_FUNCTION_EDITOR, "grain-size"},
    {ID_FUNCTION_THERMAL_CONDUCTIVITY, FunctionKind::ThermalConductivity, IDD_FUNCTION_EDITOR, "thermal"},
    {ID_FUNCTION_SPECIFIC_HEAT, FunctionKind::SpecificHeat, IDD_FUNCTION_EDITOR, "specific-heat"},
    {ID_FUNCTION_LEAF_AREA, FunctionKind::LeafAreaIndex, IDD_FUNCTION_EDITOR, "leaf-area-index"},
    {ID_FUNCTION_PLANT_MOISTURE, FunctionKind::PlantMoistureLimiting, IDD_FUNCTION_EDITOR, "plant-moisture"},
    {ID_FUNCTION_ROOT_DEPTH, FunctionKind::RootDepth, IDD_ROOT_DEPTH_EDITOR, "root-depth"},
};

class FunctionWindowsTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
    }
    void TearDown() override {
        // Both hooks outlive the fixture and may hold lambdas that refer to a finished test's
        // local variables. Left set, they would be called by a later test with dangling
        // references.
        FunctionImportChooser() = {};
        TheListPrintHooks() = {};
        DefineWindowTest::TearDown();
    }

    // Acts on the modal dialog `templateId` as soon as it shows (while the code that opened it waits).
    void Whenever(int templateId, std::function<void(pellora::Dialog&)> act) {
        polls_->pending.push_back({templateId, std::move(act)});
        // Starts a timer chain of its own even if one is already running. That does no harm: every
        // chain looks at the front of the same queue, and an act leaves the queue before it runs.
        Poll(polls_);
    }
    struct Pending {
        int templateId;
        std::function<void(pellora::Dialog&)> act;
    };
    struct Polls {
        std::vector<Pending> pending;
        // Counts the acts started since RunCommand last reset it, so a test can tell how many
        // dialogs were really handled.
        int acted = 0;
    };
    // The timer keeps the queue alive, so a poll left over from a test finds it empty and stops.
    static void Poll(std::shared_ptr<Polls> polls) {
        // A single shot fires from whichever event loop is running, including the nested loop of a
        // modal dialog, which is how an act gets in while the opening call is still blocked.
        QTimer::singleShot(20, [polls] {
            if (polls->pending.empty()) return;
            Poll(polls);  // before acting: the act may run a modal dialog of its own
            // Only the front entry is compared. With the list and the editor both on screen, an
            // entry for the editor passes over the list because the template ids differ, and an
            // entry whose dialog is not up yet simply waits for the next tick.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<pellora::Dialog*>(widget);
                    dialog && dialog->isVisible() && !dialog->isEnded() &&
                    dialog->templateId() == polls->pending.front().templateId) {
                    // The act is moved out and its entry erased before it runs. It may call
                    // Whenever itself, which appends to this vector and could move its elements,
                    // and the nested polls must not find the same entry again.
                    auto act = std::move(polls->pending.front().act);
                    polls->pending.erase(polls->pending.begin());
                    ++polls->acted;
                    act(*dialog);
                    // Leaves the loop at once, since the act may have closed dialogs and the list
                    // of widgets being walked could hold pointers that are no longer valid.
                    return;
                }
        });
    }
    // Runs a KeyIn command; each queued act works on the dialog that shows next.
    void RunCommand(int command) {
        polls_->acted = 0;
        // Blocks until the dialogs the command opened are closed, so the queued acts have had
        // their chance to run when it returns.
        DefineOnCmdMsg(command);
        acted_ = polls_->acted;
        EXPECT_TRUE(polls_->pending.empty()) << polls_->pending.size() << " dialogs never showed";
        // An act left over after a failure is dropped here; otherwise it would fire on a dialog of
        // the next command, and its timer chain would go on polling.
        polls_->pending.clear();
    }

    static FunctionCurve& Put(FunctionKind kind, int number, std::vector<XY> points,
                              const char* description) {
        FunctionCurve& f = PutTestFunction(kind, number, points);
        // A description longer than the record's field is cut to fit and still ends in a null
        // character.
        std::snprintf(f.description, sizeof f.description, "%s", description);
        return f;
    }
    // Reading empties the sink, so the closing check for no texts in many tests covers just the
    // messages that were not already compared.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts = sink_->Texts();
        sink_->Clear();
        return texts;
    }

    std::shared_ptr<Polls> polls_ = std::make_shared<Polls>();
    int acted_ = 0;
    TempFolder folder_;
};

std::string ShotPath(const std::string& name) {
    // The variable may be unset, in which case the pointer is null and must be tested before it is
    // made a string. Only the exact text "2" selects the -200 suffix, which keeps pictures taken
    // at the two scales from overwriting each other.
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    return std::string(PELLORA_TEST_OUTPUT) + "/" + name +
           (scale && std::string(scale) == "2" ? "-200" : "-100") + ".png";
}

}  // namespace

TEST_F(FunctionWindowsTest, EveryKindOpensItsListAndItsEditorFromTheMenu) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Number 2 is used because an empty table offers function 1 by itself; seeing "  2" in the
        // list shows that the number came from the stored record.
        Put(k.kind, 2, {{1.0f, 0.5f}, {2.0f, 0.5f}}, "second");  // points every kind can draw
        // The captions are copied out of the acts because the dialogs are gone by the time
        // RunCommand returns.
        std::string listCaption, editorCaption;
        Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
            listCaption = list.windowTitle().toStdString();
            EXPECT_EQ(list.edit(IDC_FUNCTION_NUMBER_LIST).text(), "  2");
            EXPECT_EQ(list.label(IDC_FUNCTION_DESCRIPTION).text(), "second");
            EXPECT_TRUE(list.savePng(ShotPath("list-" + std::string(k.name))));
            Whenever(k.editor, [&](pellora::Dialog& editor) {
                editorCaption = editor.windowTitle().toStdString();
                EXPECT_EQ(editor.list(IDC_POINT_LIST).count(), 2);
                EXPECT_TRUE(editor.savePng(ShotPath("editor-" + std::string(k.name))));
                editor.sendCommand(pellora::IDCANCEL);
            });
            // IDOK opens the editor and comes back after the editor's act has cancelled it; only
            // then does the second command close the list.
            list.sendCommand(pellora::IDOK);
            list.sendCommand(pellora::IDCANCEL);
        });
        RunCommand(k.command);
        // One act for the list and one for the editor.
        EXPECT_EQ(acted_, 2);
        EXPECT_EQ(listCaption, TextsOfKind(k.kind).listCaption);
        EXPECT_FALSE(editorCaption.empty());
        EXPECT_TRUE(Texts().empty());
    }
}

TEST_F(FunctionWindowsTest, AnEmptyTableOffersFunction1AndEditMakesIt) {
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        EXPECT_EQ(list.combo(IDC_FUNCTION_NUMBER_LIST).count(), 0);
        EXPECT_EQ(list.edit(IDC_FUNCTION_NUMBER_LIST).text(), "  1");
        EXPECT_EQ(list.label(IDC_FUNCTION_DESCRIPTION).text(), "");
        Whenever(IDD_FUNCTION_EDITOR, [&](pellora::Dialog& editor) {
            EXPECT_EQ(editor.label(IDC_FUNCTION_NUMBER).text(), "1");
            editor.edit(IDC_FUNCTION_DESCRIPTION).setText("dry loam");
            // Row number, pressure and conductivity as they would be typed. The copy button takes
            // the three fields into the point list, so three clicks build the function row by row.
            const char* rows[][3] = {{"1", "-10", "1e-7"}, {"2", "-1", "1e-6"}, {"3", "0", "1e-5"}};
            for (const auto& row : rows) {
                editor.edit(IDC_ROW_NUMBER).setText(row[0]);
                editor.edit(IDC_ROW_X).setText(row[1]);
                editor.edit(IDC_ROW_Y).setText(row[2]);
                editor.button(IDC_COPY_ROW).click();
            }
            EXPECT_EQ(editor.list(IDC_POINT_LIST).count(), 3);
            editor.button(pellora::IDOK).click();
        });
        list.sendCommand(pellora::IDOK);
        // The list is refreshed when the editor closes with OK: the number stays at 1, and the
        // description typed in the editor now stands beside it.
        EXPECT_EQ(list.edit(IDC_FUNCTION_NUMBER_LIST).text(), "  1");
        EXPECT_EQ(list.label(IDC_FUNCTION_DESCRIPTION).text(), "dry loam");
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_CONDUCTIVITY);
    const FunctionTable& table = Model().Functions(FunctionKind::Conductivity);
    ASSERT_EQ(table.Count(), 1u);
    EXPECT_EQ(table[0].pointCount, 3);
    EXPECT_STREQ(table[0].description, "dry loam");
    EXPECT_TRUE(Texts().empty());
}

TEST_F(FunctionWindowsTest, TheListKeepsGapsAndShowsTheDescriptionOfATypedNumber) {
    Put(FunctionKind::Modifier, 1, {{0, 0.5f}, {1, 0.5f}}, "one");
    Put(FunctionKind::Modifier, 3, {{0, 0.5f}, {1, 0.5f}}, "three");
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        pellora::ComboHandle combo = list.combo(IDC_FUNCTION_NUMBER_LIST);
        ASSERT_EQ(combo.count(), 2);
        EXPECT_EQ(combo.itemText(0), "  1");
        EXPECT_EQ(combo.itemText(1), "  3");
        // "2" is a gap in the numbering and "x" is no number at all; both must blank the
        // description, not leave the one shown for the text before.
        const struct {
            const char* typed;
            const char* shown;
        } typed[] = {{"3", "three"}, {"2", ""}, {"1", "one"}, {"x", ""}};
        for (const auto& t : typed) {
            list.edit(IDC_FUNCTION_NUMBER_LIST).setText(t.typed);
            // Sent by hand as the notification of a typed change, which is what makes the list
            // look up the description.
            list.sendCommand(IDC_FUNCTION_NUMBER_LIST, 0, {}, pellora::Notify::EditChange);
            EXPECT_EQ(list.label(IDC_FUNCTION_DESCRIPTION).text(), t.shown) << t.typed;
        }
        // Above the limit of 255. No act is queued for an editor, so one that opened in spite of
        // this would stay open and hold up the command.
        list.edit(IDC_FUNCTION_NUMBER_LIST).setText("300");
        list.sendCommand(pellora::IDOK);  // refused: no editor opens
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_MODIFIER);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Function numbers run from 1 to 255."});
}

TEST_F(FunctionWindowsTest, PasteStepFunctionAndDeletingInTheBoundaryEditor) {
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        Whenever(IDD_BOUNDARY_FUNCTION_EDITOR, [&](pellora::Dialog& editor) {
            // Comma and semicolon both separate x from y, and the empty line in between is
            // skipped, so these lines give two points.
            QGuiApplication::clipboard()->setText("1,2\r\n\r\n3;4\r\n");
            editor.sendCommand(40040);
            EXPECT_EQ(editor.list(IDC_POINT_LIST).count(), 2);
            // The first line is valid and the second has no y. The count stays at 2, not 3, so a
            // bad line rejects the whole paste and not just itself.
            QGuiApplication::clipboard()->setText("7,1\r\n5\r\n");
            editor.sendCommand(40040);
            EXPECT_EQ(editor.list(IDC_POINT_LIST).count(), 2);
            EXPECT_EQ(Texts(), std::vector<std::string>{"Missing x or y field."});
            // The step type resets the two percentages to 100 and 50 and locks the fit controls.
            editor.combo(IDC_FUNCTION_TYPE).choose(1);
            EXPECT_EQ(editor.edit(IDC_FIT_PERCENT).text(), "100");
            EXPECT_EQ(editor.edit(IDC_SEGMENT_PERCENT).text(), "50");
            EXPECT_FALSE(editor.control(IDC_FIT_SLIDER).isEnabled());
            EXPECT_FALSE(editor.control(IDC_SEGMENT_PERCENT).isEnabled());
            editor.list(IDC_POINT_LIST).setSelected(0, true);
            editor.button(IDC_DELETE_ROWS).click();
            EXPECT_EQ(editor.list(IDC_POINT_LIST).count(), 1);
            // The refused OK leaves the editor open, which is why a cancel has to follow. Nothing
            // was stored on the way, as the empty table after the command confirms.
            editor.button(pellora::IDOK).click();  // one point is too few for a boundary function
            EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid number of data points for function."});
            editor.sendCommand(pellora::IDCANCEL);
        });
        list.sendCommand(pellora::IDOK);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_BOUNDARY);
    EXPECT_EQ(Model().Functions(FunctionKind::Boundary).Count(), 0u);
}

TEST_F(FunctionWindowsTest, FredlundXingStartsAtZeroViewRefusesItAndGenerateFitsSyntheticData) {
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        Whenever(IDD_WATER_CONTENT_EDITOR, [&](pellora::Dialog& editor) {
            EXPECT_FALSE(editor.control(IDC_GENERATE).isVisible());
            editor.combo(IDC_CURVE_FIT).choose(1);
            // The three parameters start at zero, which is also why View is refused further down
            // until values have been entered.
            for (int id : {IDC_PARAMETER_A, IDC_PARAMETER_N, IDC_PARAMETER_M})
                EXPECT_EQ(std::stod(editor.edit(id).text()), 0.0) << id;
            EXPECT_TRUE(editor.control(IDC_GENERATE).isVisible());
            EXPECT_FALSE(editor.control(IDC_FIT_SLIDER).isVisible());
            EXPECT_TRUE(editor.savePng(ShotPath("editor-fredlund-xing")));
            editor.button(IDC_VIEW_GRAPH).click();
            EXPECT_EQ(Texts(), std::vector<std::string>{"Function does not have valid parameters."});
            // Points of theta_s = 0.4, a = 20, n = 1.5, m = 1 between suctions 1 and 10 000.
            std::string text;
            // Ten points to a decade: k = 0 gives suction 1, k = 40 gives 10^4, 41 points in all.
            // The suction is negated because the editor's x is a pressure.
            for (int k = 0; k <= 40; ++k) {
                const double psi = std::pow(10.0, k / 10.0);
                text += std::to_string(-psi) + "," +
                        std::to_string(0.4 * FredlundXingRelativeContent(psi, 20.0, 1.5, 1.0, 1e6, 3000.0)) +
                        "\r\n";
            }
            QGuiApplication::clipboard()->setText(QString::fromStdString(text));
            editor.sendCommand(40040);
            EXPECT_EQ(editor.list(IDC_POINT_LIST).count(), 41);
            editor.edit(IDC_SATURATED_VALUE).setText("0.4");
            editor.edit(IDC_SECOND_VALUE).setText("1e-5");
            // The values are written to the editor state as well, since the test only sets the
            // field texts and never sends the notice that a field was left.
            EditorState().Saturated() = 0.4f;
            EditorState().compressibility = 1e-5f;
            // The start values 10, 2 and 2 lie well away from the 20, 1.5 and 1 behind the data,
            // so matching results can only come from a fit that moved them.
            editor.edit(IDC_PARAMETER_A).setText("10");
            editor.edit(IDC_PARAMETER_N).setText("2");
            editor.edit(IDC_PARAMETER_M).setText("2");
            editor.button(IDC_GENERATE).click();
            // The match cannot be exact, because std::to_string wrote the points with six
            // decimals.
            EXPECT_NEAR(std::stod(editor.edit(IDC_PARAMETER_A).text()), 20.0, 0.5);
            EXPECT_NEAR(std::stod(editor.edit(IDC_PARAMETER_N).text()), 1.5, 0.05);
            EXPECT_NEAR(std::stod(editor.edit(IDC_PARAMETER_M).text()), 1.0, 0.05);
            EXPECT_TRUE(Texts().empty());
            editor.button(pellora::IDOK).click();
        });
        list.sendCommand(pellora::IDOK);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_WATER_CONTENT);
    const FunctionTable& table = Model().Functions(FunctionKind::WaterContent);
    ASSERT_EQ(table.Count(), 1u);
    // The cast gives null both for a function without a curve model and for one with a model of
    // another type, so the assertion below covers the two cases before the parameter is read.
    const auto* fx = dynamic_cast<const CFuncFredXing*>(table[0].curveModel);
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->A().value, 20.0, 0.5);
}

TEST_F(FunctionWindowsTest, ImportAppendsTheChosenFunctionsAndShowsTheFirstOne) {
    const std::string other = folder_.File("other.qnd");
    // Number 5 leaves a gap in the other file. The first y depends on n and the descriptions
    // differ, so the imported functions can be told apart later.
    for (int n : {1, 2, 5})
        Put(FunctionKind::Conductivity, n, {{-10, 1e-7 * n}, {0, 1e-5}}, ("k" + std::to_string(n)).c_str());
    ASSERT_EQ(SaveModelDataFile(other), 1);
    // Empties the model once the file is written; the three "mine" functions then take numbers 1
    // to 3, two of which also occur in the file.
    ReleaseModelTables(Model());
    for (int n : {1, 2, 3}) Put(FunctionKind::Conductivity, n, {{-1, 1e-6f}, {0, 1e-5f}}, "mine");
    std::string chosenPath;
    // Stands in for the file dialog. The path is captured by reference, so assigning chosenPath
    // before a click decides which file that click imports.
    FunctionImportChooser() = [&](FunctionKind) { return chosenPath; };
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        chosenPath = other;
        Whenever(IDD_IMPORT_FUNCTIONS, [&](pellora::Dialog& import) {
            EXPECT_EQ(import.windowTitle().toStdString(), "Import Conductivity Functions");
            EXPECT_EQ(import.label(IDC_IMPORT_PATH).text(), other);
            pellora::ListHandle rows = import.list(IDC_IMPORT_LIST);
            ASSERT_EQ(rows.count(), 3);
            EXPECT_TRUE(import.savePng(ShotPath("import")));
            // Rows 1 and 2 are the file's functions 2 and 5, as the list has one row per function
            // and not one per number.
            rows.setSelected(1, true);
            rows.setSelected(2, true);
            import.button(pellora::IDOK).click();
        });
        list.button(IDC_IMPORT_FUNCTIONS).click();
        // The imported functions do not keep 2 and 5 but go on after the last one present, as 4
        // and 5. The list then stands on the first of them.
        EXPECT_EQ(list.edit(IDC_FUNCTION_NUMBER_LIST).text(), "  4");
        EXPECT_EQ(list.label(IDC_FUNCTION_DESCRIPTION).text(), "k2");
        // A file without the section.
        chosenPath = folder_.File("empty.qnd");
        std::ofstream(chosenPath) << " FILEINFO\r\n PELLORA 5.20\r\n";
        list.button(IDC_IMPORT_FUNCTIONS).click();
        EXPECT_EQ(Texts(), std::vector<std::string>{"No conductivity functions contained in " + chosenPath});
        // A file whose section breaks off: reported, and the model keeps its five functions.
        chosenPath = folder_.File("broken.qnd");
        // Binary mode writes the line ends exactly as given; in text mode on Windows the \n of
        // each \r\n would gain a second \r.
        std::ofstream(chosenPath, std::ios::binary)
            << " FILEINFO\r\n PELLORA 5.20\r\n KFUNCTION 2\r\n     1     2  +0.0000e+00  +5.0000e+00     0"
               "  +0.0000e+00  +0.0000e+00     0   1.0000e-05     0     0\r\n K\r\n -1 1e-5\r\n";
        list.button(IDC_IMPORT_FUNCTIONS).click();
        const std::vector<std::string> shown = Texts();
        ASSERT_EQ(shown.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this tests the
        // beginning of the message and leaves the rest of its wording open.
        EXPECT_EQ(shown[0].rfind("Cannot read file.", 0), 0u) << shown[0];
        EXPECT_EQ(Model().Functions(FunctionKind::Conductivity).Count(), 5u);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_CONDUCTIVITY);
    const FunctionTable& table = Model().Functions(FunctionKind::Conductivity);
    ASSERT_EQ(table.Count(), 5u);
    // Indices 3 and 4 follow the three functions already there, which shows that the import
    // appended and replaced nothing.
    EXPECT_STREQ(table[3].description, "k2");
    EXPECT_STREQ(table[4].description, "k5");
}

TEST_F(FunctionWindowsTest, PrintAndCopyOfThePointList) {
    Put(FunctionKind::LeafAreaIndex, 1, {{1, 0.5f}, {100, 2.5f}, {200, 1.0f}}, "grass");
    const std::string pdf = folder_.File("points.pdf");
    // Takes the place of the printer dialog: it directs the output to a file in the temporary
    // folder, and returning true lets the printing go ahead.
    TheListPrintHooks().choose = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        Whenever(IDD_FUNCTION_EDITOR, [&](pellora::Dialog& editor) {
            // Selects the second and third points. The text on the clipboard must hold just these
            // two, tab between the values and \r\n after each row, without the first point.
            editor.list(IDC_POINT_LIST).setSelected(1, true);
            editor.list(IDC_POINT_LIST).setSelected(2, true);
            editor.sendCommand(40015);
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
                      "1.0000e+02\t2.5000e+00\r\n2.0000e+02\t1.0000e+00\r\n");
            editor.sendCommand(610);
            editor.sendCommand(pellora::IDCANCEL);
        });
        list.sendCommand(pellora::IDOK);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_LEAF_AREA);
    QFile printed(QString::fromStdString(pdf));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // Looks at the file signature only: a PDF was written, but its pages are not compared.
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

TEST_F(FunctionWindowsTest, ATypedSaturatedValueShiftsTheCurveWhenTheFieldIsLeft) {
    Put(FunctionKind::Conductivity, 1, {{-10, 1e-7}, {0, 1e-5}}, "k");
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        Whenever(IDD_FUNCTION_EDITOR, [&](pellora::Dialog& editor) {
            // A field is taken over when it loses the focus. Offscreen the focus never moves, so
            // the notification is sent directly.
            auto leave = [&] { editor.sendCommand(IDC_SATURATED_VALUE, 0, {}, pellora::Notify::KillFocus); };
            auto type = [&](const char* text) {
                editor.edit(IDC_SATURATED_VALUE).setText(text);
                editor.edit(IDC_SATURATED_VALUE).setModified(true);  // as typing leaves it
            };
            leave();  // passing through the field changes nothing
            EXPECT_EQ(editor.list(IDC_POINT_LIST).itemText(1), FormatFunctionRow(2, 0.0, 1e-5));
            // Going from 1e-5 to 2e-5 is a factor of 2, and the whole curve is scaled by it: the
            // other point goes from 1e-7 to 2e-7, while the pressures stay as they are.
            type("2e-5");
            leave();
            EXPECT_EQ(editor.list(IDC_POINT_LIST).itemText(0), FormatFunctionRow(1, -10.0, 2e-7));
            EXPECT_EQ(editor.list(IDC_POINT_LIST).itemText(1), FormatFunctionRow(2, 0.0, 2e-5));
            type("-1");
            leave();
            EXPECT_EQ(Texts(),
                      std::vector<std::string>{"Data value must be a valid floating point number > 0."});
            editor.sendCommand(pellora::IDCANCEL);
        });
        list.sendCommand(pellora::IDOK);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_CONDUCTIVITY);
    // The editor's list had shown 2e-5, yet the model still has 1e-5, so the edits reach the
    // stored function only through OK.
    EXPECT_FLOAT_EQ(Model().Functions(FunctionKind::Conductivity)[0].points[1].y, 1e-5f);  // cancelled
}

namespace {

// The graph window of the editor, when one is open.
FunctionGraphWindow* OpenGraph() {
    // A closed window can stay among the top-level widgets until it is deleted, so only a visible
    // one counts as open.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* graph = dynamic_cast<FunctionGraphWindow*>(widget); graph && graph->isVisible())
            return graph;
    return nullptr;
}

void Mouse(QWidget* widget, QEvent::Type type, QPointF at) {
    // The last but one argument tells which buttons are still down: the left one during a press or
    // a drag, none on release. A move without it would not look like a drag.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

TEST_F(FunctionWindowsTest, EachKindOpensItsGraphBesideTheEditorWithViewDisabled) {
    struct Case {
        FunctionKind kind;
        std::vector<XY> points;
    };
    const Case cases[] = {
        {FunctionKind::Conductivity, {{-1000.0f, 1e-9f}, {-100.0f, 1e-8f}, {-10.0f, 1e-6f}, {0.0f, 1e-5f}}},
        {FunctionKind::WaterContent, {{-1000.0f, 0.08f}, {-100.0f, 0.15f}, {-10.0f, 0.35f}, {0.0f, 0.4f}}},
        {FunctionKind::Boundary, {{0.0f, 1.0f}, {10.0f, 3.0f}, {20.0f, 2.0f}, {30.0f, 2.5f}}},
        {FunctionKind::Modifier, {{0.0f, 0.2f}, {5.0f, 0.9f}, {10.0f, 0.6f}}},
        {FunctionKind::GrainSize, {{0.002f, 10.0f}, {0.075f, 40.0f}, {0.5f, 80.0f}, {2.0f, 95.0f}}},
        {FunctionKind::ThermalConductivity, {{0.0f, 0.5f}, {0.2f, 1.2f}, {0.4f, 1.8f}}},
        {FunctionKind::SpecificHeat, {{0.0f, 1.5e6f}, {0.4f, 3.2e6f}}},
        {FunctionKind::LeafAreaIndex, {{1.0f, 0.0f}, {150.0f, 2.5f}, {250.0f, 1.0f}}},
        {FunctionKind::PlantMoistureLimiting, {{-1500.0f, 0.0f}, {-100.0f, 1.0f}, {0.0f, 1.0f}}},
        {FunctionKind::RootDepth, {{1.0f, -0.1f}, {200.0f, -0.8f}}},
    };
    for (const Case& c : cases) {
        // The result is dereferenced without a test for the end of the table, so each case's kind
        // must have its entry in kKinds.
        const KindCase& k = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                          [&](const KindCase& kc) { return kc.kind == c.kind; });
        SCOPED_TRACE(k.name);
        Put(c.kind, 1, c.points, "graph");
        // Set only after the graph has been found. Checked after the command, it fails the test if
        // the act stopped early or never ran.
        bool shown = false;
        Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
            Whenever(k.editor, [&](pellora::Dialog& editor) {
                // No click comes before this: an editor opened on a function that already has
                // points brings its graph up by itself.
                FunctionGraphWindow* graph = OpenGraph();
                ASSERT_NE(graph, nullptr);
                shown = true;
                EXPECT_FALSE(editor.control(IDC_VIEW_GRAPH).isEnabled());
                EXPECT_NE(graph->windowTitle().indexOf(QStringLiteral(" vs. ")), -1);
                graph->resize(480, 480);
                EXPECT_TRUE(
                    graph->grab().save(QString::fromStdString(ShotPath("graph-" + std::string(k.name)))));
                editor.sendCommand(pellora::IDCANCEL);
            });
            list.sendCommand(pellora::IDOK);
            list.sendCommand(pellora::IDCANCEL);
        });
        RunCommand(k.command);
        EXPECT_TRUE(shown);
        // The graph may not outlive its editor; cancelling the editor has to take the window away
        // too.
        EXPECT_EQ(OpenGraph(), nullptr);
        EXPECT_TRUE(Texts().empty());
    }
}

TEST_F(FunctionWindowsTest, BoxSelectionAndDeleteInTheGraphRemoveTheSameRowsFromTheList) {
    Put(FunctionKind::Boundary, 1, {{0.0f, 1.0f}, {10.0f, 3.0f}, {20.0f, 2.0f}, {30.0f, 2.5f}}, "edited");
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        Whenever(IDD_BOUNDARY_FUNCTION_EDITOR, [&](pellora::Dialog& editor) {
            FunctionGraphWindow* graph = OpenGraph();
            ASSERT_NE(graph, nullptr);
            // A box from the top left corner to half way across takes the first two points.
            const GraphPoint middle = GraphValueToDevice({15.0, 0.0});
            Mouse(graph, QEvent::MouseButtonPress, {2.0, 2.0});
            Mouse(graph, QEvent::MouseMove, {middle.x, graph->height() - 2.0});
            Mouse(graph, QEvent::MouseButtonRelease, {middle.x, graph->height() - 2.0});
            // The rows become selected in the list as soon as the button is released, so graph and
            // list share one selection.
            EXPECT_EQ(editor.list(IDC_POINT_LIST).selectedIndices(), (std::vector<int>{0, 1}));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(graph, &press);
            ASSERT_EQ(editor.list(IDC_POINT_LIST).count(), 2);
            // With the points at 0 and 10 gone, the first row left is the one at x = 20.
            EXPECT_NE(editor.list(IDC_POINT_LIST).itemText(0).find("2.0000e+01"), std::string::npos);
            // Closing the graph gives View back.
            graph->close();
            // Lets events still waiting after the close be handled before the button is checked.
            QApplication::processEvents();
            EXPECT_TRUE(editor.control(IDC_VIEW_GRAPH).isEnabled());
            editor.button(IDC_VIEW_GRAPH).click();
            EXPECT_NE(OpenGraph(), nullptr);
            editor.sendCommand(pellora::IDCANCEL);
        });
        list.sendCommand(pellora::IDOK);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_BOUNDARY);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(FunctionWindowsTest, ConductivityEstimateDialogRefusesAnOddCountThenReplacesThePoints) {
    Put(FunctionKind::Conductivity, 1, {{-100.0f, 1e-7f}, {0.0f, 1e-5f}}, "to estimate");
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        Whenever(IDD_FUNCTION_EDITOR, [&](pellora::Dialog& editor) {
            ASSERT_TRUE(editor.control(IDC_ESTIMATE).isEnabled());
            // No act is queued for this click, as a message is expected in place of the dialog.
            // The same button opens the dialog further down, once a water-content function exists.
            editor.button(IDC_ESTIMATE).click();  // no water-content function yet
            EXPECT_EQ(
                Texts(),
                std::vector<std::string>{
                    "A vol. water content function must be defined\nto estimate the conductivity function."});
            // A van Genuchten soil (alpha 0.1, n 2) between suctions 0.01 and 10 000.
            std::vector<XY> theta;
            // Quarter decades from 10^6 down to 10^-2, 33 points, driest first so that the
            // pressures rise along the table. At a suction of 10 the water content is 0.4 /
            // sqrt(2) = 0.283.
            for (int k = 24; k >= -8; --k) {
                const double psi = std::pow(10.0, k / 4.0);
                theta.push_back({static_cast<float>(-psi),
                                 static_cast<float>(0.4 / std::sqrt(1.0 + std::pow(0.1 * psi, 2.0)))});
            }
            // Added to the model while the editor is open; the next click finds it, so the button
            // looks at the functions afresh each time.
            Put(FunctionKind::WaterContent, 1, theta, "soil");
            Whenever(IDD_ESTIMATE_CONDUCTIVITY, [&](pellora::Dialog& estimate) {
                EXPECT_EQ(estimate.combo(IDC_ESTIMATE_METHOD).count(), 3);
                EXPECT_EQ(estimate.combo(IDC_ESTIMATE_WATER_CONTENT_FUNCTION).itemText(0), "  1");
                estimate.combo(IDC_ESTIMATE_METHOD).choose(2);
                estimate.combo(IDC_ESTIMATE_WATER_CONTENT_FUNCTION).choose(0);
                estimate.edit(IDC_SATURATED_VALUE).setText("1e-5");
                estimate.edit(IDC_ESTIMATE_MIN_PRESSURE).setText("-1000");
                estimate.edit(IDC_ESTIMATE_MAX_PRESSURE).setText("0");
                // Seven is odd and is refused for that alone, the range being valid at this point.
                estimate.edit(IDC_ESTIMATE_POINT_COUNT).setText("7");
                EXPECT_TRUE(estimate.savePng(ShotPath("estimate-conductivity")));
                estimate.button(pellora::IDOK).click();
                EXPECT_EQ(Texts(), std::vector<std::string>{
                                       "Number of function Output points must be an even number."});
                // Equal limits are refused as well as reversed ones. The count is still the odd 7,
                // yet the range is what gets reported, so the range is checked before the count.
                estimate.edit(IDC_ESTIMATE_MAX_PRESSURE).setText("-1000");
                estimate.button(pellora::IDOK).click();
                EXPECT_EQ(Texts(),
                          std::vector<std::string>{"Maximum value must be greater than minimum value."});
                estimate.edit(IDC_ESTIMATE_MAX_PRESSURE).setText("0");
                // An even number, so it gets past the parity check and meets the limit on the
                // number of points.
                estimate.edit(IDC_ESTIMATE_POINT_COUNT).setText("200000000");
                estimate.button(pellora::IDOK).click();
                EXPECT_EQ(Texts(), std::vector<std::string>{"An estimate can make at most 20000 points, as "
                                                            "many as a function takes."});
                EXPECT_FALSE(estimate.isEnded());
                estimate.edit(IDC_ESTIMATE_POINT_COUNT).setText("20");
                estimate.button(pellora::IDOK).click();
                EXPECT_TRUE(estimate.isEnded());
            });
            editor.button(IDC_ESTIMATE).click();
            pellora::ListHandle points = editor.list(IDC_POINT_LIST);
            ASSERT_EQ(points.count(), 20);
            double x = 0.0, y = 0.0;
            ASSERT_TRUE(ReadFunctionRow(points.itemText(19), x, y));
            // The maximum was given as 0, but the last row ends at -0.01, where the conductivity
            // is already the saturated 1e-5.
            EXPECT_NEAR(x, -0.01, 1e-6);
            EXPECT_NEAR(y, 1e-5, 1e-9);
            EXPECT_EQ(std::stod(editor.edit(IDC_SATURATED_VALUE).text()), 1e-5);
            editor.sendCommand(pellora::IDCANCEL);
        });
        list.sendCommand(pellora::IDOK);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_CONDUCTIVITY);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(FunctionWindowsTest, WaterContentEstimateDialogOffersGrainSizeMethodsOnlyWithGrainSizeFunctions) {
    Put(FunctionKind::WaterContent, 1, {{-100.0f, 0.2f}, {0.0f, 0.4f}}, "to estimate");
    struct Case {
        bool grainSize;
        int methods;
    };
    // The model keeps its functions between the passes, so the second differs from the first only
    // by the grain-size function, which adds two methods to the list.
    for (const Case c : {Case{false, 2}, Case{true, 4}}) {
        SCOPED_TRACE(c.grainSize ? "with grain size" : "without grain size");
        if (c.grainSize)
            Put(FunctionKind::GrainSize, 1, {{0.001f, 20.0f}, {0.01f, 50.0f}, {0.1f, 90.0f}}, "silt");
        Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
            Whenever(IDD_WATER_CONTENT_EDITOR, [&](pellora::Dialog& editor) {
                Whenever(IDD_ESTIMATE_WATER_CONTENT, [&](pellora::Dialog& estimate) {
                    ASSERT_EQ(estimate.combo(IDC_ESTIMATE_METHOD).count(), c.methods);
                    EXPECT_EQ(estimate.edit(IDC_PARAMETER_A).text(), "100");
                    estimate.edit(IDC_SATURATED_VALUE).setText("0.4");
                    estimate.edit(IDC_ESTIMATE_MIN_PRESSURE).setText("-100");
                    estimate.edit(IDC_ESTIMATE_MAX_PRESSURE).setText("0");
                    estimate.edit(IDC_ESTIMATE_POINT_COUNT).setText("20");
                    if (c.grainSize) {
                        // The same index means another method in each pass: with grain-size
                        // functions entry 1 is this one, without them it is van Genuchten.
                        estimate.combo(IDC_ESTIMATE_METHOD).choose(1);  // modified Kovacs
                        EXPECT_TRUE(estimate.control(IDC_LIQUID_LIMIT).isEnabled());
                        EXPECT_TRUE(estimate.control(IDC_ESTIMATE_GRAIN_SIZE_FUNCTION).isEnabled());
                        EXPECT_EQ(estimate.label(IDC_FUNCTION_DESCRIPTION).text(), "silt");
                        // Typed as a fraction on purpose; the dialog takes a percentage and must
                        // say so.
                        estimate.edit(IDC_LIQUID_LIMIT).setText("0.3");
                        EXPECT_TRUE(estimate.savePng(ShotPath("estimate-water-content")));
                        estimate.button(pellora::IDOK).click();
                        EXPECT_EQ(Texts(),
                                  std::vector<std::string>{"The Liquid Limit value should be entered as "
                                                           "percentage (e.g., 20 percent is entered as 20)"});
                        // The refusal has left the dialog open. It has to be cancelled here,
                        // because the early return skips the OK below that closes it in the other
                        // pass.
                        estimate.sendCommand(pellora::IDCANCEL);
                        return;
                    }
                    EXPECT_FALSE(estimate.control(IDC_ESTIMATE_GRAIN_SIZE_FUNCTION).isEnabled());
                    EXPECT_FALSE(estimate.control(IDC_LIQUID_LIMIT).isEnabled());
                    estimate.combo(IDC_ESTIMATE_METHOD).choose(1);  // van Genuchten
                    estimate.edit(IDC_PARAMETER_N).setText("2");
                    estimate.edit(IDC_PARAMETER_M).setText("0.5");
                    estimate.button(pellora::IDOK).click();
                    EXPECT_TRUE(estimate.isEnded());
                });
                editor.button(IDC_ESTIMATE).click();
                if (!c.grainSize) {
                    // The driest output pressure, -100: 0.004 + 0.396 / sqrt(2).
                    double x = 0.0, y = 0.0;
                    ASSERT_EQ(editor.list(IDC_POINT_LIST).count(), 20);
                    ASSERT_TRUE(ReadFunctionRow(editor.list(IDC_POINT_LIST).itemText(0), x, y));
                    EXPECT_DOUBLE_EQ(x, -100.0);
                    // With a = 100, n = 2 and m = 0.5 the divisor at a suction of 100 is (1 + (100
                    // / 100)^2)^0.5 = sqrt(2), so the value is 0.004 + 0.280014.
                    EXPECT_NEAR(y, 0.284014, 1e-4);
                }
                editor.sendCommand(pellora::IDCANCEL);
            });
            list.sendCommand(pellora::IDOK);
            list.sendCommand(pellora::IDCANCEL);
        });
        RunCommand(ID_FUNCTION_WATER_CONTENT);
        EXPECT_TRUE(Texts().empty());
    }
}

TEST_F(FunctionWindowsTest, WaterContentEstimateTakesMvOnlyAsTheEditorWouldStoreIt) {
    Put(FunctionKind::WaterContent, 1, {{-100.0f, 0.2f}, {0.0f, 0.4f}}, "to estimate");
    struct Case {
        const char* mv;
        bool taken;
    };
    // A negative number and a text are turned down with the same message; an empty field is
    // accepted like a valid number, so the value may be left out.
    const Case cases[] = {{"-0.001", false}, {"abc", false}, {"", true}, {"0.001", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mv);
        bool ended = false;
        Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
            Whenever(IDD_WATER_CONTENT_EDITOR, [&](pellora::Dialog& editor) {
                Whenever(IDD_ESTIMATE_WATER_CONTENT, [&](pellora::Dialog& estimate) {
                    estimate.edit(IDC_SATURATED_VALUE).setText("0.4");
                    estimate.edit(IDC_ESTIMATE_COMPRESSIBILITY).setText(c.mv);
                    estimate.edit(IDC_ESTIMATE_MIN_PRESSURE).setText("-100");
                    estimate.edit(IDC_ESTIMATE_MAX_PRESSURE).setText("0");
                    estimate.edit(IDC_ESTIMATE_POINT_COUNT).setText("20");
                    estimate.button(pellora::IDOK).click();
                    // Noted inside the act, as the dialog no longer exists when the command has
                    // returned.
                    ended = estimate.isEnded();
                    // A refused dialog is still open and would keep the Estimate click from
                    // returning.
                    if (!ended) estimate.sendCommand(pellora::IDCANCEL);
                });
                editor.button(IDC_ESTIMATE).click();
                editor.sendCommand(pellora::IDCANCEL);
            });
            list.sendCommand(pellora::IDOK);
            list.sendCommand(pellora::IDCANCEL);
        });
        RunCommand(ID_FUNCTION_WATER_CONTENT);
        EXPECT_EQ(ended, c.taken);
        EXPECT_EQ(Texts(), c.taken ? std::vector<std::string>{}
                                   : std::vector<std::string>{
                                         "Data value must be a valid floating point number >= 0."});
    }
}

namespace {

// The curve's colour (red on white), or a pixel it shares with the white behind it.
bool Inked(const QImage& image, int x, int y) {
    // Probes next to the border may fall outside the picture; they count as not inked, not as an
    // error.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    const QColor c = image.pixelColor(x, y);
    // White, grey and black have equal channels and give 0, pure red gives 255. A pixel mixed half
    // and half with white, about (255, 128, 128), gives 127 and still counts.
    return c.red() - std::max(c.green(), c.blue()) > 60;
}
bool InkedNear(const QImage& image, QPointF at) {
    // Searches the 3 x 3 pixels around the rounded position, which allows for the drawing having
    // rounded a coordinate the other way.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (Inked(image, static_cast<int>(std::lround(at.x())) + dx,
                      static_cast<int>(std::lround(at.y())) + dy))
                return true;
    return false;
}
// The pixel of the grabbed image at a value (the image has the screen's pixels per window pixel).
QPointF ImagePointOf(const QImage& image, double x, double y) {
    // The conversion follows the graph as it is now, so the image must have been grabbed after the
    // last resize for the two to agree.
    const GraphPoint d = GraphValueToDevice({x, y});
    // At a ratio of 2 the window position (100, 50) is the image pixel (200, 100).
    return QPointF(d.x, d.y) * image.devicePixelRatio();
}

}  // namespace

TEST_F(FunctionWindowsTest, AFittedCurveRunsThroughTheSmoothedPointsAndAStepFunctionHasDottedRisers) {
    // A zigzag smoothed hard (weight 0.001): markers on the data, the curve through the smoothed copy.
    FunctionCurve& zigzag =
        Put(FunctionKind::Modifier, 1,
            {{0, 0.1f}, {1, 0.9f}, {2, 0.1f}, {3, 0.9f}, {4, 0.1f}, {5, 0.9f}, {6, 0.1f}}, "smoothed");
    zigzag.curveFit = 1e-3f;
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        Whenever(IDD_FUNCTION_EDITOR, [&](pellora::Dialog& editor) {
            FunctionGraphWindow* graph = OpenGraph();
            ASSERT_NE(graph, nullptr);
            graph->resize(480, 480);
            // Lets the resize take effect before the picture is grabbed, so that the image and the
            // value conversion refer to the same size.
            QApplication::processEvents();
            const QImage image = graph->grab().toImage();
            const FunctionEditorState& s = EditorState();
            ASSERT_EQ(s.pointCount, 7);
            // The smoothed copy is indexed in step with the data below, so it needs at least one
            // entry per point.
            ASSERT_GE(s.fitted.size(), 7u);
            int awayFromData = 0;
            for (int i = 0; i < s.pointCount; ++i) {
                const QPointF data = ImagePointOf(image, s.points[i].x, s.points[i].y);
                const QPointF smoothed = ImagePointOf(image, s.fitted[i].x, s.fitted[i].y);
                EXPECT_TRUE(InkedNear(image, data)) << "marker " << i;
                EXPECT_TRUE(InkedNear(image, smoothed)) << "curve at smoothed point " << i;
                // Eight window pixels, scaled to the image. A curve drawn through the raw data
                // could also satisfy the ink checks if the smoothing hardly moved the points, so
                // the test counts how many moved clearly.
                awayFromData += std::fabs(smoothed.y() - data.y()) > 8.0 * image.devicePixelRatio() ? 1 : 0;
            }
            EXPECT_GE(awayFromData, 3) << "the smoothing moves the zigzag's points well off the data";
            EXPECT_TRUE(image.save(QString::fromStdString(ShotPath("graph-fitted"))));
            editor.sendCommand(pellora::IDCANCEL);
        });
        list.sendCommand(pellora::IDOK);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_MODIFIER);

    // A boundary step function: level treads, and dotted risers up or down to the next point.
    FunctionCurve& steps = Put(FunctionKind::Boundary, 1, {{0, 1}, {10, 3}, {20, 2}, {30, 2.5f}}, "steps");
    // Marks the stored function as a step function before the editor opens, through the reference
    // that Put returned.
    steps.kindIntE = 1;
    Whenever(IDD_KEYIN_FUNCTIONS, [&](pellora::Dialog& list) {
        Whenever(IDD_BOUNDARY_FUNCTION_EDITOR, [&](pellora::Dialog& editor) {
            FunctionGraphWindow* graph = OpenGraph();
            ASSERT_NE(graph, nullptr);
            graph->resize(480, 480);
            QApplication::processEvents();
            const QImage image = graph->grab().toImage();
            const XY points[] = {{0, 1}, {10, 3}, {20, 2}, {30, 2.5f}};
            for (int i = 1; i < 4; ++i) {
                SCOPED_TRACE(i);
                // The margin keeps the probe clear of the markers at both ends, whose ink would
                // hide a gap in the line.
                const double r = image.devicePixelRatio(), margin = 6 * r;
                const QPointF from = ImagePointOf(image, points[i - 1].x, points[i - 1].y);
                // The corner has the x of the next point and the y of the previous one: the tread
                // runs from the previous point to it, the riser from it to the next point. The
                // first step turns at (10, 1).
                const QPointF corner = ImagePointOf(image, points[i].x, points[i - 1].y);
                const QPointF to = ImagePointOf(image, points[i].x, points[i].y);
                int treadGaps = 0, treadPixels = 0;
                for (double x = from.x() + margin; x <= corner.x() - margin; x += 1.0, ++treadPixels)
                    treadGaps += InkedNear(image, {x, from.y()}) ? 0 : 1;
                // Makes sure that enough was probed; a loop that never ran would also report no
                // gaps.
                EXPECT_GT(treadPixels, 50);
                EXPECT_EQ(treadGaps, 0);
                int riserGaps = 0, riserPixels = 0;
                // Ordered by min and max because the risers go both ways: from 1 up to 3, down to
                // 2, then up to 2.5. Image y grows downwards, so the smaller value is the top.
                const double top = std::min(corner.y(), to.y()) + 6,
                             bottom = std::max(corner.y(), to.y()) - 6;
                for (double y = top; y <= bottom; y += 1.0, ++riserPixels) {
                    bool inked = false;
                    // Tolerance is given sideways only. InkedNear would also look one row up and
                    // down and so fill in the small gaps between the dots.
                    for (int dx = -1; dx <= 1; ++dx)
                        inked = inked || Inked(image, static_cast<int>(std::lround(to.x())) + dx,
                                               static_cast<int>(std::lround(y)));
                    riserGaps += inked ? 0 : 1;
                }
                EXPECT_GT(riserPixels, 20);
                // A solid line has no gaps and fails here, while a missing riser fails the check
                // that follows. With 50 rows probed, more than 10 must be blank and more than 10
                // inked.
                EXPECT_GT(riserGaps, riserPixels / 5) << "a dotted riser";
                EXPECT_GT(riserPixels - riserGaps, riserPixels / 5) << "a riser is drawn";
            }
            EXPECT_TRUE(image.save(QString::fromStdString(ShotPath("graph-steps"))));
            editor.sendCommand(pellora::IDCANCEL);
        });
        list.sendCommand(pellora::IDOK);
        list.sendCommand(pellora::IDCANCEL);
    });
    RunCommand(ID_FUNCTION_BOUNDARY);
    EXPECT_TRUE(Texts().empty());
}

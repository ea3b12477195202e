#pragma once
// The two dialogs that choose where a transient run starts: "Start Time" (104) picks the start step
// from the time-step table, "Open Initial Conditions" (108) picks the head, K-from-material and
// pore-water-pressure files. Both change the solver's start step and initial-condition names only on
// OK, and refresh the run dialog's file lines.

#include <QFileDialog>

#include <functional>
#include <string>

#include "platform/core/MessageSink.h"
#include "platform/qt/Dialog.h"
#include "resources/solve/SolveIds.h"

inline constexpr int kStartTimeTemplate = IDD_START_TIME;
inline constexpr int kOpenInitialConditionsTemplate = IDD_OPEN_INITIAL_CONDITIONS;

long long StartTimeDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);

// Run modally over `owner`; the dialog's end code (IDOK, IDCANCEL, -1 when it cannot be made).
int RunStartTimeDialog(QWidget* owner);
int RunOpenInitialConditionsDialog(QWidget* owner);

// The dialogs made but not run, for tests to drive.
pellora::Dialog* CreateStartTimeDialog(QWidget* owner);
pellora::Dialog* CreateOpenInitialConditionsDialog(QWidget* owner);

// Checks a chosen initial-condition file against the current data file: 'h' a head file (its step
// must be the one before the start step), any other letter a pore-water-pressure file. 1 accepted;
// 0 after the message that says why.
int CheckChosenInitialConditionFile(pellora::OwnerId owner, const std::string& path, char typeLetter);

// What the Open button asks for.
struct InitialConditionFileRequest {
    std::string title;   // the chooser's caption
    std::string filter;  // "description|patterns|", as the string table holds it
    char typeLetter = 'h';
};

// The chooser: the chosen path, or "" when the user cancels. Tests install their own; nullptr puts
// back the file dialog. Returns the chooser replaced.
using InitialConditionFileChooser =
    std::function<std::string(QWidget* owner, const InitialConditionFileRequest& request)>;
InitialConditionFileChooser InstallInitialConditionFileChooser(InitialConditionFileChooser chooser);
// Asks the installed chooser, or the file dialog.
std::string ChooseInitialConditionFile(QWidget* owner, const InitialConditionFileRequest& request);

// A table filter "description|patterns|..." as Qt's name filters ("description (patterns)").
QStringList QtNameFilters(const std::string& filter);

// The file dialog of the Open button: it starts in the data file's folder and keeps itself open when
// the chosen file is refused.
class CInitialConditionFileDialog : public QFileDialog {
public:
    CInitialConditionFileDialog(QWidget* owner, const InitialConditionFileRequest& request);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    char typeLetter_;
};

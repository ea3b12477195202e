// The file chooser of the initial-condition dialogs: a file dialog in the data file's folder that
// refuses a file of the wrong type, step or elapsed time, or the chooser a test installs instead.

#include "solver/ui/InitialConditionDialogs.h"

#include <QFileInfo>
#include <QKeyEvent>

#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ui/Help.h"
#include "platform/qt/WindowIds.h"
#include "solver/InitialConditionNames.h"
#include "solver/InitialHeadFile.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/SolverApplication.h"
#include "solver/ui/SolverHelp.h"

namespace {

// Message ids for the three ways a chosen name can be refused.
enum ChooserString : int {
    kInvalidExtensionMessage = 4030,
    kWrongStepMessage = 4031,
    kWrongElapsedTimeMessage = 4032,
};

// The chooser belongs to the application object, so it is shared by the dialogs and lasts as long
// as that object. The reference lets the install function replace it in place.
InitialConditionFileChooser& Chooser() {
    return TheSolverApplication().initialConditionChooser;
}

// The path is read while the dialog still exists, since it lives only for this call.
std::string ChooseWithFileDialog(QWidget* owner, const InitialConditionFileRequest& request) {
    CInitialConditionFileDialog dialog(owner, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

std::string ChooseInitialConditionFile(QWidget* owner, const InitialConditionFileRequest& request) {
    // An empty function object tests false, so installing nullptr brings the file dialog back.
    return Chooser() ? Chooser()(owner, request) : ChooseWithFileDialog(owner, request);
}

int CheckChosenInitialConditionFile(pellora::OwnerId owner, const std::string& path, char typeLetter) {
    const SolverModelStore& store = SolverStore();
    const bool head = typeLetter == 'h';
    // The start step matters only for heads; pore-water-pressure files are checked with -1
    // instead.
    const int result =
        CheckInitialConditionFileName(store.currentDataFile, path, head ? kHeadFileTag : kPorePressureFileTag,
                                      head ? store.solveInfo.startStep : -1);
    if (result >= 0) return 1;
    // Results other than -3 and -2 share the extension message, so a new negative code would need
    // its own case here.
    ShowStringMessage(owner, result == -3   ? kWrongElapsedTimeMessage
                             : result == -2 ? kWrongStepMessage
                                            : kInvalidExtensionMessage);
    return 0;
}

InitialConditionFileChooser InstallInitialConditionFileChooser(InitialConditionFileChooser chooser) {
    // Moving the old function out first lets a caller keep it and put it back afterwards.
    InitialConditionFileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

QStringList QtNameFilters(const std::string& filter) {
    QStringList filters;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    // Stops before an unpaired last part: with the three parts that "A|*.a|" splits into, only
    // index 0 passes, as 2 + 1 is not below 3.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int bracket = description.indexOf(QLatin1Char('('));
        // The table's description may already list patterns in brackets; they are cut so that Qt's
        // form does not show two lists.
        if (bracket >= 0) description.truncate(bracket);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << description.trimmed() + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return filters;
}

CInitialConditionFileDialog::CInitialConditionFileDialog(QWidget* owner,
                                                         const InitialConditionFileRequest& request)
    : QFileDialog(owner, QString::fromStdString(request.title)), typeLetter_(request.typeLetter) {
    // With a native dialog the key handler below would not see F1, so Qt's own is forced, and
    // before other properties are set.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(QtNameFilters(request.filter));
    const std::string folder = GetDirectoryPart(SolverStore().currentDataFile);
    // With no data file folder, Qt's default starting directory remains.
    if (!folder.empty()) setDirectory(QString::fromStdString(folder));
}

void CInitialConditionFileDialog::accept() {
    const QStringList files = selectedFiles();
    // Anything but exactly one selected file goes to the base class unchecked.
    if (files.size() == 1) {
        const QFileInfo info(files.front());
        // A folder is entered and a missing name refused by the dialog itself; only a file is checked.
        if (info.isFile() && !CheckChosenInitialConditionFile(pellora::WindowId(this),
                                                              files.front().toStdString(), typeLetter_))
            return;
    }
    QFileDialog::accept();
}

// Handled keys return early; the rest keep Qt's usual behaviour, such as Escape to cancel.
void CInitialConditionFileDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelpForId(kInitialConditionFileHelpId);
        return;
    }
    QFileDialog::keyPressEvent(event);
}

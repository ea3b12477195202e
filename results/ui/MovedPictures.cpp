/*
 * Puts a question to the user in front of the picture loader when a picture's file was not found.
 * The question is a function object that wraps whichever loader was installed before it: it first
 * lets the user pick another file, then passes the same node on, so a newly picked file is loaded
 * in the ordinary way. Since it captures the loader present at that moment, it has to be installed
 * after the loader it should wrap.
 */
#include "results/ui/MovedPictures.h"

#include <QFileDialog>

#include "drawing/ui/PictureFileDialog.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/StringTable.h"
#include "platform/qt/WindowIds.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourSave.h"
#include "results/ui/ContourView.h"

namespace {

// The message is put together as first string, file name, second string.
constexpr int kCannotFindPictureText = 1692;
constexpr int kFindPictureNowText = 1693;

PictureFileChooser& Chooser() {
    return TheContourApplication().movedPictureChooser;
}

// Writes to the node only after a file was accepted. The kind follows the extension of the chosen
// file, not the filter that was showing.
bool ChooseWithDialog(PictureNode& node, int filterEntry) {
    const QStringList filters = {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("Windows Metafile (*.wmf)"),
                                 QStringLiteral("Enhanced Metafile (*.emf)"),
                                 QStringLiteral("DXF Drawing (*.dxf)"), QStringLiteral("All Files (*)")};
    QFileDialog dialog(qobject_cast<QWidget*>(TheContourView()));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // Filter entries count from 1: entry 2 selects filters[1], the Windows metafiles. A value
    // outside 1 to 3 leaves the filter the dialog starts with.
    if (filterEntry >= 1 && filterEntry <= 3) dialog.selectNameFilter(filters[filterEntry - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    node.path = dialog.selectedFiles().front().toStdString();
    node.kind = PictureKindFromExtension(node.path);
    return true;
}

}  // namespace

void InstallPictureFileChooser(PictureFileChooser chooser) {
    Chooser() = std::move(chooser);
}

PictureLoadResult AskForMovedPicture(PictureNode& node) {
    if (node.found) return PictureLoadResult::Keep;
    // The name comes from the relative path if there is one, otherwise from the full path.
    const std::string name = GetFileNamePart(node.relativePath.empty() ? node.path : node.relativePath);
    const std::string question =
        LoadProgramString(kCannotFindPictureText) + name + LoadProgramString(kFindPictureNowText);
    // No is the default button, so pressing Enter keeps the entry as it is.
    const int answer =
        ShowCaptionedMessage(pellora::WindowId(TheContourView()),
                             pellora::MB_YESNO | pellora::MB_ICONQUESTION | pellora::MB_DEFBUTTON2,
                             LoadProgramString(kContourCaptionText).c_str(), question.c_str());
    // Left unfound, the entry stays as the file gave it, to be written back: the picture shows again
    // where it was placed once its file is back.
    if (answer != pellora::IDYES) return PictureLoadResult::Keep;
    const int entry = PictureFilterEntryFor(PictureKindFromExtension(node.path));
    // The chooser works on a copy, so a cancelled choice cannot leave the entry half changed.
    // Fields the chooser does not set, such as those ChooseWithDialog leaves alone, carry over
    // from the original.
    PictureNode chosen = node;
    const bool picked = Chooser() ? Chooser()(chosen, entry) : ChooseWithDialog(chosen, entry);
    if (!picked) return PictureLoadResult::Keep;
    node = std::move(chosen);
    // Marks the node as found, so asking about it again returns at once.
    node.found = true;
    TheResultsModel().contourModified = true;
    return PictureLoadResult::Keep;
}

namespace {

// The question in front of the loader it was installed over.
struct MovedPictureLoader {
    // The loader that was installed before; it may be empty, in which case the node is simply
    // kept.
    std::function<PictureLoadResult(PictureNode&)> next;
    PictureLoadResult operator()(PictureNode& node) const {
        const PictureLoadResult asked = AskForMovedPicture(node);
        if (asked != PictureLoadResult::Keep) return asked;
        return next ? next(node) : PictureLoadResult::Keep;
    }
};

}  // namespace

void InstallMovedPictureQuestion() {
    PictureHooks& hooks = ThePictureHooks();
    // The target is non-null only if the hook already holds this wrapper. Wrapping it twice would
    // put the question twice for a picture the user declined to find.
    if (hooks.loadReadPicture.target<MovedPictureLoader>() != nullptr) return;  // asked once only
    hooks.loadReadPicture = MovedPictureLoader{hooks.loadReadPicture};
}

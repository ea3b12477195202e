/*
 * Lets the user pick a picture file and turns it into an unplaced picture entry. ChoosePictureFile
 * fills in the dialog request and hands the accepted path to PictureFromChosenFile, which loads
 * it. The filter index kept for the whole application links one call to the next: it is read when
 * the dialog starts and written after a successful load.
 */
#include "drawing/ui/PictureFileDialog.h"

#include "drawing/ui/FileDialogs.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "framework/ui/ApplicationOwned.h"

namespace {

// The filter and the two titles, as the definition program and the results program number them.
int PictureFilterStringId() {
    return ProgramStringId(1473, 1473, 1475);
}
int ImportPictureStringId() {
    return ProgramStringId(1474, 1474, 1473);
}
int LinkPictureStringId() {
    return ProgramStringId(1475, 1475, 1474);
}

// The type the file dialog last showed.
struct PictureFilterChoice {
    int index = 0;
};

}  // namespace

// Returns a reference, so assigning to the result changes what the next dialog starts on.
int& RememberedPictureFilter() {
    return ApplicationOwned<PictureFilterChoice>().index;
}

int PictureFilterEntryFor(PictureKind kind) {
    switch (kind) {
        case PictureKind::PlaceableMetafile:
            return 2;
        case PictureKind::EnhancedMetafile:
            return 3;
        case PictureKind::Bitmap:
            return 1;
        // Other kinds give 0, which ChoosePictureFile takes as a request for the remembered
        // filter.
        default:
            return 0;
    }
}

std::optional<PictureNode> PictureFromChosenFile(const std::string& path, const DxfFitPage& page) {
    PictureNode node;
    node.path = path;
    node.placed = 0;
    node.selected = 0;
    node.found = true;
    const PictureKind kind = PictureKindFromExtension(path);
    // A refused file returns before the remembered filter is written, so the earlier choice
    // survives.
    if (!LoadPictureFile(node, page)) return std::nullopt;
    // The index follows the file's extension, not the filter picked in the dialog: a bitmap chosen
    // under another filter still stores 1.
    RememberedPictureFilter() = kind == PictureKind::Bitmap              ? 1
                                : kind == PictureKind::PlaceableMetafile ? 2
                                                                         : 3;
    return node;
}

std::optional<PictureNode> ChoosePictureFile(QWidget* owner, const QString& initialName, int filterIndex,
                                             bool link, const DxfFitPage& page,
                                             const std::function<void(int topic)>& showHelp) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.title =
        QString::fromStdString(LoadProgramString(link ? LinkPictureStringId() : ImportPictureStringId()));
    request.filter = LoadProgramString(PictureFilterStringId());
    // Before a first successful load both values can be 0, and then 0 is passed on to the dialog.
    request.filterIndex = filterIndex != 0 ? filterIndex : RememberedPictureFilter();
    request.initialName = initialName;
    request.helpTopic = kPictureHelpTopic;
    request.showHelp = showHelp;
    const FileDialogResult result = RunFileDialog(owner, request);
    if (!result.accepted) return std::nullopt;
    return PictureFromChosenFile(result.path.toStdString(), page);
}

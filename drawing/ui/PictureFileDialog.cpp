#include "drawing/ui/PictureFileDialog.h"

#include "drawing/ui/FileDialogs.h"
#include "framework/StringTable.h"

namespace {

constexpr int kStringPictureFilter = 1473;
constexpr int kStringImportPicture = 1474;
constexpr int kStringLinkPicture = 1475;

}  // namespace

int& RememberedPictureFilter() {
    static int index = 0;
    return index;
}

std::optional<PictureNode> PictureFromChosenFile(const std::string& path, const DxfFitPage& page) {
    PictureNode node;
    node.path = path;
    node.placed = 0;
    node.selected = 0;
    node.found = true;
    const PictureKind kind = PictureKindFromExtension(path);
    if (!LoadPictureFile(node, page)) return std::nullopt;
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
        QString::fromStdString(LoadProgramString(link ? kStringLinkPicture : kStringImportPicture));
    request.filter = LoadProgramString(kStringPictureFilter);
    request.filterIndex = filterIndex != 0 ? filterIndex : RememberedPictureFilter();
    request.initialName = initialName;
    request.helpTopic = kPictureHelpTopic;
    request.showHelp = showHelp;
    const FileDialogResult result = RunFileDialog(owner, request);
    if (!result.accepted) return std::nullopt;
    return PictureFromChosenFile(result.path.toStdString(), page);
}

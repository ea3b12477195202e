/*
 * Turns a request into a configured Qt file dialog, runs it and reads the answer back.
 * RunFileDialog ties the steps together: MakeFileDialog builds the dialog and the optional check
 * box, and FileDialogOutcome reads both after the dialog ends but before it is destroyed. Filter
 * positions are 1-based on the outside and are matched inside by the filter's text, which
 * NameFilters makes from the split filter string.
 */
#include "drawing/ui/FileDialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QListView>
#include <QShortcut>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <memory>

// The last character is both the separator and the end mark, so "Bitmaps|*.bmp|" gives the parts
// "Bitmaps" and "*.bmp", hence one pair. A description left without a pattern is dropped.
std::vector<std::pair<std::string, std::string>> SplitFilterString(const std::string& filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (filter.empty()) return pairs;
    const char separator = filter.back();
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

namespace {

// "Windows Bitmaps (*.bmp)" with its pattern given to Qt as the part in parentheses.
QStringList NameFilters(const std::string& filter) {
    QStringList out;
    for (const auto& [description, pattern] : SplitFilterString(filter)) {
        QString d = QString::fromStdString(description).trimmed();
        const qsizetype open = d.lastIndexOf('(');
        // The old parentheses go so that the pattern is not shown twice: "Bitmaps (*.bmp)" with
        // "*.bmp;*.dib" becomes "Bitmaps (*.bmp *.dib)". A description that is nothing but
        // parentheses is kept, as cutting it would leave no text.
        if (open > 0 && d.endsWith(')')) d = d.left(open).trimmed();
        QString p = QString::fromStdString(pattern);
        p.replace(';', ' ');
        if (p == "*.*") p = "*";
        out << d + " (" + p + ")";
    }
    return out;
}

// The columns of the file list (long names whole, the list scrolling sideways instead) and the places
// beside it as wide as their texts, each time a folder's files have been listed.
void FitFileListColumns(QFileDialog& dialog) {
    // These children exist only in Qt's own widget dialog, found by type and by Qt's internal
    // object names; without the model or the tree the columns keep their default widths.
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!model || !tree) return;
    auto fit = [tree, places] {
        // Only ever wider: an empty folder keeps the names' room.
        for (int column = 0; column < tree->header()->count(); ++column) {
            // QTreeView makes sizeHintForColumn protected, while the base class has it public,
            // hence the cast.
            const int contents = std::max(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column),
                                          tree->header()->sectionSizeHint(column));
            tree->setColumnWidth(column, std::max(tree->columnWidth(column), contents));
        }
        if (places && places->model() && places->model()->rowCount() > 0) {
            const int frame =
                2 * places->frameWidth() + places->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            places->setMinimumWidth(places->sizeHintForColumn(0) + frame);
        }
    };
    // The tree is the connection's context, so the slot cannot run after the tree it captures is
    // gone.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, fit);
    fit();
}

}  // namespace

QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogRequest& request, QCheckBox** box) {
    auto* dialog = new QFileDialog(parent, request.title);
    // The check box needs a widget layout to sit in, and FitFileListColumns needs the widgets
    // themselves; a native dialog offers neither.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    const bool save = request.kind != FileDialogRequest::Open;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !save);
    const QStringList filters = NameFilters(request.filter);
    dialog->setNameFilters(filters);
    // An index out of range, such as the 0 of a first use, selects the first filter.
    const int index =
        request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
    if (!filters.isEmpty()) dialog->selectNameFilter(filters[index - 1]);
    if (request.kind != FileDialogRequest::SaveWithoutExtension && !request.defaultSuffix.isEmpty())
        dialog->setDefaultSuffix(request.defaultSuffix);
    if (!request.initialName.isEmpty()) dialog->selectFile(request.initialName);
    QCheckBox* check = nullptr;
    if (!request.checkCaption.isEmpty()) {
        check = new QCheckBox(request.checkCaption, dialog);
        check->setObjectName("203");
        check->setChecked(request.checkState);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
            grid->addWidget(check, grid->rowCount(), 0, 1, grid->columnCount());
        const int unchecked = request.uncheckedFilter;
        auto follow = [dialog, check, filters, unchecked](const QString& chosen) {
            // The chosen filter is compared by its text: with 4 as the unchecked filter, the box
            // goes off when the text equals filters[3].
            const bool off = unchecked > 0 && unchecked <= filters.size() && chosen == filters[unchecked - 1];
            if (off) check->setChecked(false);
            check->setEnabled(!off);
        };
        QObject::connect(dialog, &QFileDialog::filterSelected, check, follow);
        // The signal reports the user's choices, so the filter selected at the start is applied by
        // hand.
        follow(dialog->selectedNameFilter());
    }
    if (request.showHelp) {
        auto* help = new QShortcut(QKeySequence::HelpContents, dialog);
        const int topic = request.helpTopic;
        // Topic and callback are copied into the slot, which therefore does not depend on the
        // request staying alive.
        const auto show = request.showHelp;
        QObject::connect(help, &QShortcut::activated, dialog, [show, topic] { show(topic); });
    }
    FitFileListColumns(*dialog);
    if (box) *box = check;
    return dialog;
}

FileDialogResult FileDialogOutcome(QFileDialog& dialog, QCheckBox* box, bool accepted) {
    FileDialogResult result;
    result.accepted = accepted && !dialog.selectedFiles().isEmpty();
    if (result.accepted) result.path = dialog.selectedFiles().front();
    // A filter that is not found gives -1 + 1 = 0, which stands for no filter. A missing check box
    // reads as unchecked.
    result.filterIndex = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    result.checkState = box && box->isChecked();
    return result;
}

FileDialogResult RunFileDialog(QWidget* parent, const FileDialogRequest& request) {
    QCheckBox* box = nullptr;
    // Owned here although it may have a parent, so each run frees its dialog, and the check box
    // with it.
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(parent, request, &box));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    return FileDialogOutcome(*dialog, box, accepted);
}

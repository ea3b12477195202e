// The Project ID page of the Analysis Settings: the model's title and comments, and a list of the
// current settings that can be copied or printed.

#include <QApplication>
#include <QClipboard>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <cstring>
#include <string>

#include "editor/ui/AnalysisPages.h"
#include "model/AnalysisPageRules.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;

// The same limit bounds what can be typed and how much of a stored text is read.
constexpr int kTextLimit = 80;
constexpr int kSettingsTabStop = 110;

// Every line, the last included, ends in a carriage return and line feed. Copy and Print both take
// their text from here, so they give the same listing.
std::string ListText(Dialog& dialog) {
    std::string text;
    for (const std::string& line : dialog.list(IDC_PROJECT_SETTINGS).items()) text += line + "\r\n";
    return text;
}

void Load(Dialog& dialog) {
    const AnalysisSettings& analysis = Model().analysis;
    // The pairs hold pointers into the model's own text arrays, not copies of the texts.
    for (auto [id, field] :
         {std::pair{IDC_PROJECT_TITLE, analysis.title}, std::pair{IDC_PROJECT_COMMENTS, analysis.comments}}) {
        pellora::EditHandle edit = dialog.edit(id);
        edit.setLimit(kTextLimit);
        // The length is bounded, so a stored text that fills its 80 characters without a
        // terminator is not read past them.
        edit.setText(std::string(field, strnlen(field, kTextLimit)));
        edit.setSelection(0, 0);
    }
    pellora::ListHandle list = dialog.list(IDC_PROJECT_SETTINGS);
    list.setTabStops({kSettingsTabStop});
    // Clearing first keeps a repeated load from listing the settings twice.
    list.clear();
    for (const std::string& line : ProjectIdLines(analysis, Model().dataFilePath)) list.append(line);
}

// The model is marked modified on each store, whether or not either text differs from the one
// kept.
void Store(Dialog& dialog) {
    StoreSettingsText(Model().analysis.title, dialog.edit(IDC_PROJECT_TITLE).text());
    StoreSettingsText(Model().analysis.comments, dialog.edit(IDC_PROJECT_COMMENTS).text());
    SetModelModified();
}

void Print(Dialog& dialog) {
    QPrinter printer;
    QPrintDialog chooser(&printer, &dialog);
    // Leaving the print dialog without accepting it ends here, before a document is built.
    if (chooser.exec() != QDialog::Accepted) return;
    QTextDocument document;
    document.setPlainText(QString::fromStdString(ListText(dialog)));
    document.print(&printer);
}

long long Command(Dialog& dialog, const DialogEvent& event) {
    // Other notifications of these controls are reported as not handled.
    if (event.notify != pellora::Notify::Clicked) return 0;
    if (event.id == IDC_PROJECT_COPY) {
        QApplication::clipboard()->setText(QString::fromStdString(ListText(dialog)));
        QApplication::beep();
        return 1;
    }
    if (event.id == IDC_PROJECT_PRINT) {
        Print(dialog);
        return 1;
    }
    return 0;
}

long long ProjectIdPage(Dialog& dialog, const DialogEvent& event) {
    // The callbacks hold the dialog and the event by reference, so they are valid only during this
    // call.
    return DispatchPageEvent(event, {.load = [&] { Load(dialog); },
                                     .store = [&] { Store(dialog); },
                                     .command = [&] { return Command(dialog, event); }});
}

}  // namespace

pellora::DialogProc ProjectIdPageProc() {
    return ProjectIdPage;
}

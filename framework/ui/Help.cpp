#include "framework/ui/Help.h"

#include <QCoreApplication>
#include <QDir>

#include "framework/MessageBox.h"
#include "framework/ui/ApplicationOwned.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/HelpViewer.h"

namespace {

// The program's mapping, installed at start-up.
struct InstalledHelpTopics {
    HelpTopicHooks hooks;
};

HelpTopicHooks& Hooks() {
    return ApplicationOwned<InstalledHelpTopics>().hooks;
}

void ReportMissingPages(const std::string& folder) {
    ShowStringMessageWithText(0, kHelpPagesMissingStringId, folder.c_str());
}
}  // namespace

std::string GetHelpFilePath() {
    // The executable's own folder (not the current one), so a program started from elsewhere finds it.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help")).toStdString();
}

void ShowHelpContents() {
    std::string folder = GetHelpFilePath();
    if (!pellora::ShowHelpContentsPage(folder)) ReportMissingPages(folder);
}

void ShowHelpContext(int topicId) {
    std::string folder = GetHelpFilePath();
    if (!pellora::ShowHelpPage(folder, topicId)) ReportMissingPages(folder);
}

void CloseAllHelp() {
    pellora::CloseHelpWindow();
}

void ShowHelpForId(int id) {
    const HelpTopicHooks& hooks = Hooks();
    ShowHelpContext(hooks.dialogHelpTopic ? hooks.dialogHelpTopic(id) : id);
}

void ShowDefaultHelpTopic() {
    if (const HelpTopicHooks& hooks = Hooks(); hooks.defaultHelpTopic)
        ShowHelpContext(hooks.defaultHelpTopic());
    else
        ShowHelpContents();
}

void InstallHelpTopicHooks(const HelpTopicHooks& hooks) {
    Hooks() = hooks;
    // F1 and the caption's help button of a dialog that leaves Help to the host.
    pellora::InstallDialogHelpHandler([](int helpId) { ShowHelpForId(helpId); });
}

const HelpTopicHooks& CurrentHelpTopicHooks() {
    return Hooks();
}

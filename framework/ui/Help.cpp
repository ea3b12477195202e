#include "framework/ui/Help.h"

#include <QCoreApplication>
#include <QDir>

#include "framework/MessageBox.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/HelpViewer.h"

namespace {
HelpTopicHooks g_hooks;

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
    ShowHelpContext(g_hooks.dialogHelpTopic ? g_hooks.dialogHelpTopic(id) : id);
}

void ShowDefaultHelpTopic() {
    if (g_hooks.defaultHelpTopic)
        ShowHelpContext(g_hooks.defaultHelpTopic());
    else
        ShowHelpContents();
}

void InstallHelpTopicHooks(const HelpTopicHooks& hooks) {
    g_hooks = hooks;
    // F1 and the caption's help button of a dialog that leaves Help to the host.
    pellora::InstallDialogHelpHandler([](int helpId) { ShowHelpForId(helpId); });
}

const HelpTopicHooks& CurrentHelpTopicHooks() {
    return g_hooks;
}

#pragma once
// Help by topic number, from the help pages that lie in a "help" folder beside the running program.
// Every dialog passes its own resource id and each program maps ids to topics through its hooks.

#include <string>

// The help folder: the folder of the running program's own file followed by "help".
std::string GetHelpFilePath();

// The contents page (owned by no window).
void ShowHelpContents();
// The page of one topic, in a help window that stays open when the asking dialog closes; a topic
// without a page shows the contents.
void ShowHelpContext(int topicId);
// Closes every help window of the program.
void CloseAllHelp();
// The topic of a dialog or command id, through the program's DialogHelpTopic hook.
void ShowHelpForId(int id);
// The topic of the program's Help Topics entry, through its DefaultHelpTopic hook.
void ShowDefaultHelpTopic();

// The mapping each program supplies. A hook left null maps an id to itself and the default topic to
// the contents.
struct HelpTopicHooks {
    int (*dialogHelpTopic)(int id) = nullptr;
    int (*defaultHelpTopic)() = nullptr;
    int (*commandHelpTopic)(int commandId) = nullptr;
};
// Also makes ShowHelpForId what a dialog's F1 opens when its procedure leaves Help to the host.
void InstallHelpTopicHooks(const HelpTopicHooks& hooks);
const HelpTopicHooks& CurrentHelpTopicHooks();

// Shown when the help folder holds no pages at all (the text is followed by the folder).
constexpr int kHelpPagesMissingStringId = 9130;

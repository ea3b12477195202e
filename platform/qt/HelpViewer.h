#pragma once
// The help window: one per program, a text browser showing HTML pages from a help folder, one page per
// topic id (<topic>.html) and a contents page (index.html). It belongs to no dialog, so it stays open
// when the dialog that asked for it closes. Escape closes it.

#include <string>

class QTextBrowser;

namespace pellora {

// Shows the page of `topic`; a topic without a page shows the contents. False (and no window) when the
// folder has neither page.
bool ShowHelpPage(const std::string& folder, int topic);
bool ShowHelpContentsPage(const std::string& folder);

// Closes the help window if it is open.
void CloseHelpWindow();

// The open help window, or nullptr; and the file it shows (empty when none).
QTextBrowser* HelpWindow();
std::string HelpWindowPage();

}  // namespace pellora

/*
 * Builds a popup whose items each post their own command number to the dialog, and waits until the
 * popup has closed.
 */
#include "framework/ui/CommandMenu.h"

#include <QCursor>
#include <QMenu>

void ShowCommandMenu(pellora::Dialog& dialog, const std::vector<CommandMenuItem>& items) {
    QMenu menu(&dialog);
    for (const CommandMenuItem& item : items) {
        const int command = item.command;
        QObject::connect(menu.addAction(QString::fromUtf8(item.text)), &QAction::triggered, &dialog,
                         [&dialog, command] { dialog.postCommand(command); });
    }
    menu.exec(QCursor::pos());
}

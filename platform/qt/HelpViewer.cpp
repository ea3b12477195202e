/*
 * Shows local HTML files in a single reusable browser window held by a guarded global pointer.
 * Both page functions go through ShowFile, which creates the window on first need and otherwise
 * loads the new page into the existing one. The pointer clears itself when Qt deletes the window,
 * so the next request builds another.
 */
#include "platform/qt/HelpViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace pellora {

namespace {

// Escape closes the help window, as it closes a dialog.
class HelpBrowser : public QTextBrowser {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

QPointer<QTextBrowser> g_window;

bool ShowFile(const QString& folder, const QString& path) {
    // Checked before the window is created, so a missing page neither opens a window nor changes
    // the one shown.
    if (!QFileInfo(path).isFile()) return false;
    if (!g_window) {
        g_window = new HelpBrowser;  // top-level, owned by no window
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        g_window->setOpenExternalLinks(true);
        g_window->resize(640, 520);
    }
    // Relative links and images in a page are looked up in the help folder.
    g_window->setSearchPaths({folder});
    g_window->setSource(QUrl::fromLocalFile(path));
    // The title is known only after setSource has loaded the document.
    g_window->setWindowTitle(g_window->documentTitle().isEmpty() ? QStringLiteral("Help")
                                                                 : g_window->documentTitle());
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return true;
}

QString ContentsPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("index.html"));
}
}  // namespace

bool ShowHelpPage(const std::string& folder, int topic) {
    QString dir = QString::fromStdString(folder);
    QString page = QDir(dir).filePath(QString::number(topic) + QStringLiteral(".html"));
    // Topic 12 tries 12.html first; index.html is tried only if that file is missing.
    return ShowFile(dir, page) || ShowFile(dir, ContentsPath(dir));
}

bool ShowHelpContentsPage(const std::string& folder) {
    QString dir = QString::fromStdString(folder);
    return ShowFile(dir, ContentsPath(dir));
}

void CloseHelpWindow() {
    if (!g_window) return;
    g_window->close();
    g_window->deleteLater();
    // Deletion waits for the event loop, so the pointer is cleared now and the next request makes
    // a new window.
    g_window = nullptr;
}

QTextBrowser* HelpWindow() {
    return g_window.data();
}

std::string HelpWindowPage() {
    if (!g_window) return {};
    return g_window->source().toLocalFile().toStdString();
}

}  // namespace pellora

/*
 * Watches a list and its viewport with one event filter and turns keys and double clicks into
 * calls of the stored notices. Each call is queued on a zero timer, so it runs after the event
 * that caused it. The filter is a child of the list and is found again by its object name.
 */
#include "framework/ui/ListBoxShortcuts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>

namespace {

class ListBoxFilter : public QObject {
public:
    ListBoxFilter(QListWidget* list, ListBoxNotices notices)
        : QObject(list), list_(list), notices_(std::move(notices)) {
        setObjectName(QLatin1String(kName));
    }
    static constexpr const char* kName = "pelloraListBoxShortcuts";

    void SetNotices(ListBoxNotices notices) { notices_ = std::move(notices); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return Key(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::MouseButtonDblClick && watched == list_->viewport()) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            Post([this, at] {
                if (notices_.doubleClick) notices_.doubleClick(at);
            });
            return true;  // the list itself never sees the double click
        }
        return false;
    }

private:
    // The filter is the timer's context object, so a notice still waiting when the list is deleted
    // is dropped. The notices are looked up when the timer fires, so one replaced in the meantime
    // is called in its new form.
    void Post(std::function<void()> notice) { QTimer::singleShot(0, this, std::move(notice)); }

    bool Key(QKeyEvent* event) {
        // Other modifier bits, such as the keypad's, are masked off. The comparisons below are
        // exact: Ctrl+Shift+C counts as neither ctrl nor shift and goes on to the list.
        const Qt::KeyboardModifiers keys =
            event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        const int key = event->key();
        const bool ctrl = keys == Qt::ControlModifier, shift = keys == Qt::ShiftModifier;
        auto copy = [this] {
            Post([this] {
                if (notices_.copy) notices_.copy();
            });
        };
        auto remove = [this] {
            Post([this] {
                if (notices_.remove) notices_.remove();
            });
        };
        if ((ctrl && (key == Qt::Key_C || key == Qt::Key_Insert))) {
            copy();
        } else if ((ctrl && key == Qt::Key_V) || (shift && key == Qt::Key_Insert)) {
            Post([this] {
                if (notices_.paste) notices_.paste();
            });
        } else if ((ctrl && key == Qt::Key_X) || (shift && key == Qt::Key_Delete)) {
            // The copy is queued first, so the dialog can take the rows before it is told to
            // delete them.
            copy();
            remove();
        } else if (ctrl && key == Qt::Key_A) {
            Post([this] { list_->selectAll(); });
        } else if (keys == Qt::NoModifier && key == Qt::Key_Delete) {
            remove();
        } else {
            return false;
        }
        // A matched key is kept from the list even when its notice is empty.
        return true;
    }

    QListWidget* list_;
    ListBoxNotices notices_;
};

}  // namespace

void SubclassListBox(QListWidget* list, ListBoxNotices notices) {
    if (!list) return;
    if (QObject* existing =
            list->findChild<QObject*>(QLatin1String(ListBoxFilter::kName), Qt::FindDirectChildrenOnly)) {
        // The cast relies on the name alone, so no other direct child of the list may carry it.
        static_cast<ListBoxFilter*>(existing)->SetNotices(std::move(notices));
        return;
    }
    auto* filter = new ListBoxFilter(list, std::move(notices));
    list->installEventFilter(filter);
    list->viewport()->installEventFilter(filter);
}

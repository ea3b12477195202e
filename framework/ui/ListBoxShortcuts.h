#pragma once
// List boxes that act like small spreadsheets: Ctrl+C (or Ctrl+Insert) copies their rows, Ctrl+V (or
// Shift+Insert) pastes, Ctrl+X (or Shift+Delete) copies then deletes, Delete deletes and Ctrl+A selects
// every row; a double click is passed on with its position instead of acting on the list. The list
// only tells its dialog, which does the copying, pasting and deleting; each notice is queued, as a
// posted message is.

#include <QPoint>

#include <functional>

class QListWidget;

struct ListBoxNotices {
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> remove;
    std::function<void(QPoint position)> doubleClick;  // the list's client coordinates
};

// Gives `list` the shortcuts. A list given them twice keeps the later notices.
void SubclassListBox(QListWidget* list, ListBoxNotices notices);

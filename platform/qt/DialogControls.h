#pragma once
// Typed handles on a dialog's controls, reached by id: dlg.list(185).append(text),
// dlg.edit(1001).text(), dlg.button(189).setEnabled(on), dlg.check(220).isChecked(). A handle is a
// small value (the dialog and the id); on an id the dialog does not have, or a control of another
// kind, every operation does nothing and returns an empty result, as a message sent to a missing
// control does.
//
// Changes made through a handle do not notify the dialog procedure, except where the programs' windows
// notify too (an edit's text change). The operations that act as the user would (click, choose,
// doubleClick) notify it as the user's action does; tests drive dialogs through them.

#include <string>
#include <vector>

class QWidget;

namespace pellora {

class Dialog;

class ControlHandle {
public:
    ControlHandle(Dialog* dialog, int id) : dialog_(dialog), id_(id) {}

    bool exists() const { return widget() != nullptr; }
    int id() const { return id_; }
    QWidget* widget() const;

    void setEnabled(bool on);
    bool isEnabled() const;
    void setVisible(bool on);
    bool isVisible() const;  // not hidden (the dialog itself may not be shown yet)
    void setFocus();
    bool hasFocus() const;

    // The control's text: a caption, an edit's contents, a combo's edit or selected text.
    std::string text() const;
    void setText(const std::string& text);

protected:
    template <class W>
    W* as() const;

    Dialog* dialog_;
    int id_;
};

class ButtonHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    void click();  // as the user clicks: nothing when disabled
};

// Check boxes and radio buttons.
class CheckHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    enum State { Unchecked = 0, Checked = 1, Indeterminate = 2 };
    bool isChecked() const;
    void setChecked(bool on);
    State state() const;
    void setState(State state);
    void click();
};

// Single-line and multi-line edits (multi-line text uses "\n" for its line breaks), and the edit
// part of a drop-down combo.
class EditHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    void setSelection(int start, int end);  // end -1: to the end of the text
    void selectAll() { setSelection(0, -1); }
    int selectionStart() const;
    int selectionEnd() const;
    std::string selectedText() const;
    void setReadOnly(bool on);
    bool isReadOnly() const;
    void setLimit(int characters);  // 0: no limit
    bool isModified() const;        // changed by the user or through setText since setModified(false)
    void setModified(bool on);
};

class ListHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    // Adds at the end, or in order when the list sorts; returns the index, -1 when there is no list.
    int append(const std::string& text);
    // Inserts at `index` (-1: at the end) without sorting; returns the index.
    int insert(int index, const std::string& text);
    bool remove(int index);
    void clear();
    int count() const;
    std::string itemText(int index) const;
    std::vector<std::string> items() const;
    long long itemData(int index) const;
    void setItemData(int index, long long value);
    // The first item starting with `prefix` (ignoring case) after `after`, wrapping; -1 when none.
    int find(const std::string& prefix, int after = -1) const;
    int findExact(const std::string& text, int after = -1) const;

    int currentIndex() const;  // the selected item of a single-selection list, -1 for none
    void setCurrentIndex(int index);
    bool isSelected(int index) const;
    void setSelected(int index, bool on);  // multiple-selection lists; index -1: every item
    void setSelectedRange(int first, int last, bool on);
    std::vector<int> selectedIndices() const;

    int topIndex() const;
    void setTopIndex(int index);
    // Tab stops in dialog units: none = every 32 units, one = every that many, more = at those places.
    void setTabStops(const std::vector<int>& stops);
    void setRedraw(bool on);

    void choose(int index);       // the user selects an item
    void doubleClick(int index);  // the user double-clicks an item
};

class ComboHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    int append(const std::string& text);  // in order when the combo sorts
    int insert(int index, const std::string& text);
    bool remove(int index);
    void clear();
    int count() const;
    std::string itemText(int index) const;
    long long itemData(int index) const;
    void setItemData(int index, long long value);
    int findExact(const std::string& text) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    void choose(int index);  // the user picks an item
};

// Static texts and icons.
class LabelHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    void setImage(const std::string& name);  // an icon or bitmap resource by name
    std::string image() const;
};

// A whole number with up and down buttons; the user's changes notify EditChange.
class SpinHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    int value() const;
    void setValue(int value);  // kept within the range
    void setRange(int minimum, int maximum);
    void step(int steps);  // as the user presses up (positive) or down
};

// Rows of columns (the template's text names the columns, separated by '|').
class ListViewHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    int columnCount() const;
    std::string columnTitle(int column) const;
    int append(const std::vector<std::string>& cells);  // the row's index, -1 when there is no list view
    void clear();
    int count() const;
    std::string cellText(int row, int column) const;
    void setCellText(int row, int column, const std::string& text);
    int currentIndex() const;
    void setCurrentIndex(int row);
    void choose(int row);       // the user selects a row
    void doubleClick(int row);  // the user double-clicks a row
};

// Tab pages: each page is a child template whose controls belong to this dialog.
class TabsHandle : public ControlHandle {
public:
    using ControlHandle::ControlHandle;
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int page);
    void choose(int page);  // the user picks a page
};

}  // namespace pellora

/*
 * Performs operations on a dialog's live Qt widgets, given only a dialog pointer and a control id.
 * An operation asks the dialog for the widget afresh, casts it to the Qt class it needs, and falls
 * through to a no-op or an empty result when the cast gives null. Contents, selection and flags
 * stay in the widgets, two of them as dynamic properties (pelloraSorted, pelloraImage), so handles
 * to the same id see the same state. Program-side changes to lists, combos, spin boxes and tabs
 * are mostly made inside a Dialog::Quiet scope, while the choose, click, step and doubleClick
 * paths leave it out so that Qt's signals run as for the user.
 */
#include "platform/qt/DialogControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "platform/qt/Dialog.h"
#include "platform/qt/DialogText.h"
#include "platform/qt/ImageResources.h"
#include "platform/qt/ListBoxWidget.h"

namespace pellora {

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// Where a new item goes in a sorted list: after the items that are not greater, ignoring case.
template <class Text>
int SortedPosition(int count, Text textAt, const QString& text) {
    // The scan stops at the first greater item, so it relies on the items being in order already.
    // With "apple" and "Pear" present, "pear" compares equal to the second and gets position 2,
    // after its equal; "banana" stops at "Pear" and gets 1.
    int i = 0;
    while (i < count && QString::compare(textAt(i), text, Qt::CaseInsensitive) <= 0) ++i;
    return i;
}

// A list view's column grows to show `text` whole; it is never narrowed (the user may have widened it).
void WidenColumnToText(QTreeWidget* view, int column, const QString& text) {
    // The room around the text comes from the current style, so it is measured on each call. With
    // a frame margin of 2 this gives 2 * 3 + 4 = 10: a text 90 pixels wide wants 100, so a column
    // of 80 grows to 100 and one of 120 stays.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    const int wanted = view->fontMetrics().horizontalAdvance(text) + margins;
    if (view->columnWidth(column) < wanted) view->setColumnWidth(column, wanted);
}
}  // namespace

// ---- ControlHandle ----

QWidget* ControlHandle::widget() const {
    // The widget is looked up on each call and not kept, so a handle does not hold on to a widget
    // that has gone. The dialog pointer is kept, so the dialog must outlive its handles.
    return dialog_ ? dialog_->item(id_) : nullptr;
}

template <class W>
W* ControlHandle::as() const {
    // qobject_cast gives null both for a null widget and for one of another class, so one null
    // test in the callers covers a missing control and a wrong kind. A non-null result also means
    // that dialog_ is not null, which the Quiet scopes below depend on.
    return qobject_cast<W*>(widget());
}

void ControlHandle::setEnabled(bool on) {
    if (QWidget* w = widget()) w->setEnabled(on);
}

bool ControlHandle::isEnabled() const {
    QWidget* w = widget();
    return w && w->isEnabled();
}

void ControlHandle::setVisible(bool on) {
    if (QWidget* w = widget()) w->setVisible(on);
}

bool ControlHandle::isVisible() const {
    QWidget* w = widget();
    // isHidden looks at the control's own flag. QWidget::isVisible would be false for all controls
    // until the dialog itself is on screen.
    return w && !w->isHidden();
}

void ControlHandle::setFocus() {
    if (QWidget* w = widget()) w->setFocus(Qt::OtherFocusReason);
}

bool ControlHandle::hasFocus() const {
    QWidget* w = widget();
    if (!w) return false;
    // The window's focus widget is known even while the window is not active, so the answer does
    // not depend on which window has the keyboard.
    QWidget* focus = w->window()->focusWidget();
    // The focus may sit on an inner widget, such as the line edit inside a spin box or an editable
    // combo, or on the widget's focus proxy; both count as this control having it.
    return focus && (focus == w || w->isAncestorOf(focus) || w->focusProxy() == focus);
}

std::string ControlHandle::text() const {
    QWidget* w = widget();
    // A spin box gives its text as displayed, with any prefix or suffix; SpinHandle::value gives
    // the bare number. When the widget is missing, w is null, all the casts fail and the empty
    // string at the end is returned.
    if (auto* spin = qobject_cast<QSpinBox*>(w)) return S(spin->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return S(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return S(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) return S(group->title());
    if (auto* line = qobject_cast<QLineEdit*>(w)) return S(line->text());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return S(plain->toPlainText());
    if (auto* combo = qobject_cast<QComboBox*>(w)) return S(combo->currentText());
    return {};
}

void ControlHandle::setText(const std::string& text) {
    // No Quiet scope is opened here, so an edit's text change goes on to its listeners. A spin box
    // matches no branch and keeps its number; SpinHandle::setValue changes it.
    QWidget* w = widget();
    QString t = Q(text);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A QLabel with a buddy reads "&" as a shortcut mark, so its text goes in as given. Other
        // labels get the text converted by StaticDisplayText, and text() later reads back that
        // converted form.
        label->setText(label->buddy() ? t : StaticDisplayText(t));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(t);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(t);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(t);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        // Line breaks are kept as a single character, so character positions match those used by
        // setSelection: "a\r\nb" becomes three characters, with "b" at position 2.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        plain->setPlainText(t);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A combo without an edit part has no free text to set; its choice is made by index
        // through ComboHandle.
        if (combo->isEditable()) combo->setEditText(t);
    }
}

// ---- ButtonHandle, CheckHandle ----

void ButtonHandle::click() {
    if (auto* b = as<QAbstractButton>(); b && b->isEnabled()) b->click();
}

bool CheckHandle::isChecked() const {
    // Indeterminate counts as not checked here; call state() to tell it from Unchecked.
    return state() == Checked;
}

void CheckHandle::setChecked(bool on) {
    setState(on ? Checked : Unchecked);
}

CheckHandle::State CheckHandle::state() const {
    if (auto* check = as<QCheckBox>()) {
        Qt::CheckState s = check->checkState();
        return s == Qt::Checked ? Checked : s == Qt::PartiallyChecked ? Indeterminate : Unchecked;
    }
    if (auto* radio = as<QRadioButton>()) return radio->isChecked() ? Checked : Unchecked;
    return Unchecked;
}

void CheckHandle::setState(State state) {
    if (auto* check = as<QCheckBox>()) {
        // Giving QCheckBox the partial state would switch it to three states, and the user's later
        // clicks would then cycle through all of them. A two-state box is therefore checked
        // instead.
        if (state == Indeterminate && !check->isTristate()) state = Checked;
        check->setCheckState(state == Checked         ? Qt::Checked
                             : state == Indeterminate ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
    } else if (auto* radio = as<QRadioButton>()) {
        // A group of radio buttons may be left with none checked, as the programs' groups may.
        QButtonGroup* group = radio->group();
        // An exclusive QButtonGroup refuses to uncheck its checked button, so exclusivity is
        // lifted around the change and restored for the user's clicks. A radio button has no third
        // state, so Indeterminate checks it.
        if (group) group->setExclusive(false);
        radio->setChecked(state != Unchecked);
        if (group) group->setExclusive(true);
    }
}

void CheckHandle::click() {
    if (auto* b = as<QAbstractButton>(); b && b->isEnabled()) b->click();
}

// ---- EditHandle ----

namespace {
// The single-line edit of an edit control or of a drop-down combo.
QLineEdit* LineEditOf(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line;
    // A combo that is not editable has no line edit and gives null, so the edit operations pass
    // over it.
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return nullptr;
}

void ClampSelection(int length, int& start, int& end) {
    // The end is settled first because the start is then held to it. With length 5, (0, -1)
    // becomes (0, 5), (7, 9) becomes (5, 5), and (3, 1) becomes (1, 1), an empty selection and not
    // a swapped one.
    if (end < 0 || end > length) end = length;
    if (start < 0) start = 0;
    if (start > end) start = end;
}
}  // namespace

void EditHandle::setSelection(int start, int end) {
    if (QLineEdit* line = LineEditOf(widget())) {
        ClampSelection(static_cast<int>(line->text().size()), start, end);
        // QLineEdit takes a start and a length, not two positions.
        line->setSelection(start, end - start);
    } else if (auto* plain = as<QPlainTextEdit>()) {
        ClampSelection(static_cast<int>(plain->toPlainText().size()), start, end);
        // textCursor() returns a copy. The first setPosition drops the anchor at the start, the
        // second drags the selection to the end, and nothing shows in the edit until the copy is
        // handed back with setTextCursor.
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
    }
}

int EditHandle::selectionStart() const {
    // QLineEdit reports -1 as the start when nothing is selected, so the caret position stands in.
    // selectionEnd does the same, which makes start equal to end at the caret; QTextCursor already
    // behaves that way.
    if (QLineEdit* line = LineEditOf(widget()))
        return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    if (auto* plain = as<QPlainTextEdit>()) return plain->textCursor().selectionStart();
    return 0;
}

int EditHandle::selectionEnd() const {
    if (QLineEdit* line = LineEditOf(widget()))
        return line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
    if (auto* plain = as<QPlainTextEdit>()) return plain->textCursor().selectionEnd();
    return 0;
}

std::string EditHandle::selectedText() const {
    if (QLineEdit* line = LineEditOf(widget())) return S(line->selectedText());
    if (auto* plain = as<QPlainTextEdit>()) return S(plain->textCursor().selectedText());
    return {};
}

void EditHandle::setReadOnly(bool on) {
    if (QLineEdit* line = LineEditOf(widget())) line->setReadOnly(on);
    if (auto* plain = as<QPlainTextEdit>()) plain->setReadOnly(on);
}

bool EditHandle::isReadOnly() const {
    if (QLineEdit* line = LineEditOf(widget())) return line->isReadOnly();
    if (auto* plain = as<QPlainTextEdit>()) return plain->isReadOnly();
    return false;
}

void EditHandle::setLimit(int characters) {
    // 32767 is QLineEdit's own default, so zero or a negative number restores it. A limit shorter
    // than the present text cuts the text. Multi-line edits are not limited.
    if (QLineEdit* line = LineEditOf(widget())) line->setMaxLength(characters > 0 ? characters : 32767);
}

bool EditHandle::isModified() const {
    if (QLineEdit* line = LineEditOf(widget())) return line->isModified();
    if (auto* plain = as<QPlainTextEdit>()) return plain->document()->isModified();
    return false;
}

void EditHandle::setModified(bool on) {
    if (QLineEdit* line = LineEditOf(widget())) line->setModified(on);
    if (auto* plain = as<QPlainTextEdit>()) plain->document()->setModified(on);
}

// ---- ListHandle ----

int ListHandle::append(const std::string& text) {
    // The index is worked out before the insertion, while the count and the order are still those
    // of the old items. An unsorted list uses the old count, which is the end.
    auto* list = as<ListBoxWidget>();
    if (!list) return -1;
    int index = list->count();
    if (list->isSorted())
        index = SortedPosition(
            list->count(), [list](int i) { return list->item(i)->text(); }, Q(text));
    Dialog::Quiet quiet(dialog_);
    list->insertItem(index, Q(text));
    return index;
}

int ListHandle::insert(int index, const std::string& text) {
    auto* list = as<ListBoxWidget>();
    if (!list) return -1;
    // An index outside 0 to count, not just -1, means the end; index == count is valid and means
    // the same.
    if (index < 0 || index > list->count()) index = list->count();
    Dialog::Quiet quiet(dialog_);
    list->insertItem(index, Q(text));
    return index;
}

bool ListHandle::remove(int index) {
    auto* list = as<ListBoxWidget>();
    if (!list || index < 0 || index >= list->count()) return false;
    Dialog::Quiet quiet(dialog_);
    // takeItem detaches the item and passes its ownership to the caller, so it must be deleted
    // here. The Quiet scope also spans any change of selection that the removal causes.
    delete list->takeItem(index);
    return true;
}

void ListHandle::clear() {
    if (auto* list = as<ListBoxWidget>()) {
        Dialog::Quiet quiet(dialog_);
        list->clear();
    }
}

int ListHandle::count() const {
    auto* list = as<ListBoxWidget>();
    return list ? list->count() : 0;
}

std::string ListHandle::itemText(int index) const {
    auto* list = as<ListBoxWidget>();
    if (!list || index < 0 || index >= list->count()) return {};
    return S(list->item(index)->text());
}

std::vector<std::string> ListHandle::items() const {
    std::vector<std::string> texts;
    for (int i = 0; i < count(); ++i) texts.push_back(itemText(i));
    return texts;
}

long long ListHandle::itemData(int index) const {
    auto* list = as<ListBoxWidget>();
    if (!list || index < 0 || index >= list->count()) return 0;
    // An item that was never given data yields 0, the same as a bad index, so a stored 0 cannot be
    // told from either.
    return list->item(index)->data(Qt::UserRole).toLongLong();
}

void ListHandle::setItemData(int index, long long value) {
    auto* list = as<ListBoxWidget>();
    if (!list || index < 0 || index >= list->count()) return;
    list->item(index)->setData(Qt::UserRole, value);
}

int ListHandle::find(const std::string& prefix, int after) const {
    auto* list = as<ListBoxWidget>();
    if (!list) return -1;
    int n = list->count();
    for (int k = 1; k <= n; ++k) {
        // The search starts just past `after` and tries `after` itself last: with 4 items and
        // after = 2 the order is 3, 0, 1, 2. The default -1 starts at 0. An empty list never
        // enters the loop, so there is no division by zero.
        int i = (after + k) % n;
        // In C++ the remainder of a negative number is negative: after = -3 with 4 items gives -2
        // first, which becomes 2.
        if (i < 0) i += n;
        if (list->item(i)->text().startsWith(Q(prefix), Qt::CaseInsensitive)) return i;
    }
    return -1;
}

int ListHandle::findExact(const std::string& text, int after) const {
    auto* list = as<ListBoxWidget>();
    if (!list) return -1;
    int n = list->count();
    for (int k = 1; k <= n; ++k) {
        int i = (after + k) % n;
        if (i < 0) i += n;
        // Walks the items in the same wrapping order as find, but the whole text must match.
        if (QString::compare(list->item(i)->text(), Q(text), Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int ListHandle::currentIndex() const {
    auto* list = as<ListBoxWidget>();
    if (!list) return -1;
    QList<QListWidgetItem*> selected = list->selectedItems();
    // Qt can keep a current item that is not selected, so a single-selection list is asked for its
    // selection. In the other modes the current row is the item with the focus, and it may be
    // unselected; use selectedIndices for the selection there.
    if (list->selectionMode() == QAbstractItemView::SingleSelection)
        return selected.isEmpty() ? -1 : list->row(selected.first());
    return list->currentRow();
}

void ListHandle::setCurrentIndex(int index) {
    auto* list = as<ListBoxWidget>();
    if (!list) return;
    Dialog::Quiet quiet(dialog_);
    // An index out of range clears the choice. The selection and the current item are separate in
    // Qt, so both are reset.
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentItem(nullptr);
        return;
    }
    // In a single-selection list, moving the current row also selects it. In the other modes
    // NoUpdate moves only the focus and leaves the user's selection as it is.
    if (list->selectionMode() == QAbstractItemView::SingleSelection)
        list->setCurrentRow(index);
    else
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    list->scrollToItem(list->item(index));
}

bool ListHandle::isSelected(int index) const {
    auto* list = as<ListBoxWidget>();
    if (!list || index < 0 || index >= list->count()) return false;
    return list->item(index)->isSelected();
}

void ListHandle::setSelected(int index, bool on) {
    auto* list = as<ListBoxWidget>();
    if (!list) return;
    Dialog::Quiet quiet(dialog_);
    // Only -1 stands for the whole list; other out-of-range indices are ignored below.
    if (index == -1) {  // all items
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(on);
        return;
    }
    if (index < 0 || index >= list->count()) return;
    list->item(index)->setSelected(on);
}

void ListHandle::setSelectedRange(int first, int last, bool on) {
    auto* list = as<ListBoxWidget>();
    if (!list) return;
    Dialog::Quiet quiet(dialog_);
    // The ends may come in either order and may lie outside the list: (5, 2) on a list of 4 items
    // becomes 2 to 5 and touches items 2 and 3.
    if (first > last) std::swap(first, last);
    for (int i = std::max(first, 0); i <= last && i < list->count(); ++i) list->item(i)->setSelected(on);
}

std::vector<int> ListHandle::selectedIndices() const {
    std::vector<int> indices;
    auto* list = as<ListBoxWidget>();
    if (!list) return indices;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) indices.push_back(i);
    return indices;
}

int ListHandle::topIndex() const {
    auto* list = as<ListBoxWidget>();
    if (!list || list->count() == 0) return 0;
    // The scroll bar's value is an item index only while the list scrolls by whole items, not by
    // pixels.
    return list->verticalScrollBar()->value();
}

void ListHandle::setTopIndex(int index) {
    auto* list = as<ListBoxWidget>();
    if (!list || index < 0 || index >= list->count()) return;
    // The list cannot scroll past its end, so for one of the last items topIndex() may afterwards
    // be smaller than `index`.
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
}

void ListHandle::setTabStops(const std::vector<int>& stops) {
    if (auto* list = as<ListBoxWidget>()) list->setTabStops(stops);
}

void ListHandle::setRedraw(bool on) {
    auto* list = as<ListBoxWidget>();
    if (!list) return;
    // This is a plain flag and does not count: one call with true turns painting back on, however
    // many calls with false came before.
    list->setUpdatesEnabled(on);
    if (on) list->viewport()->update();
}

void ListHandle::choose(int index) {
    auto* list = as<ListBoxWidget>();
    // There is no Quiet scope here, unlike in setCurrentIndex, so the list's signals go out as for
    // the user's own action.
    if (!list || !list->isEnabled() || index < 0 || index >= list->count()) return;
    if (list->selectionMode() == QAbstractItemView::SingleSelection) {
        list->setCurrentRow(index);
    } else {
        // Toggle acts like a click in a multiple-selection list: choosing the same item twice
        // selects it and then unselects it.
        list->setCurrentRow(index, QItemSelectionModel::Toggle);
    }
}

void ListHandle::doubleClick(int index) {
    auto* list = as<ListBoxWidget>();
    if (!list || !list->isEnabled() || index < 0 || index >= list->count()) return;
    // The selection is changed before the double-click signal, so a handler that reads the list
    // finds the new state. In a multiple-selection list this toggles the item.
    choose(index);
    emit list->itemDoubleClicked(list->item(index));
}

// ---- ComboHandle ----

int ComboHandle::append(const std::string& text) {
    auto* combo = as<QComboBox>();
    if (!combo) return -1;
    int index = combo->count();
    // Sorting is marked by a dynamic property on the combo; when it is not set, it reads as false
    // and the item goes to the end.
    if (combo->property("pelloraSorted").toBool())
        index = SortedPosition(
            combo->count(), [combo](int i) { return combo->itemText(i); }, Q(text));
    Dialog::Quiet quiet(dialog_);
    combo->insertItem(index, Q(text));
    // QComboBox picks the first item by itself when it goes into an empty combo that is not
    // editable. The choice is undone only at count 1, so later insertions keep whatever has been
    // chosen since.
    if (!combo->isEditable() && combo->count() == 1) combo->setCurrentIndex(-1);  // nothing chosen yet
    return index;
}

int ComboHandle::insert(int index, const std::string& text) {
    auto* combo = as<QComboBox>();
    if (!combo) return -1;
    // Nothing is put in order here, even in a combo that sorts, and a later append relies on that
    // order: with "m" then "b" present, appending "c" stops at "m" and lands at 0.
    if (index < 0 || index > combo->count()) index = combo->count();
    Dialog::Quiet quiet(dialog_);
    combo->insertItem(index, Q(text));
    if (!combo->isEditable() && combo->count() == 1) combo->setCurrentIndex(-1);
    return index;
}

bool ComboHandle::remove(int index) {
    auto* combo = as<QComboBox>();
    if (!combo || index < 0 || index >= combo->count()) return false;
    // When the chosen item is removed, QComboBox moves its choice by itself; the Quiet scope spans
    // that change too.
    Dialog::Quiet quiet(dialog_);
    combo->removeItem(index);
    return true;
}

void ComboHandle::clear() {
    if (auto* combo = as<QComboBox>()) {
        Dialog::Quiet quiet(dialog_);
        combo->clear();
    }
}

int ComboHandle::count() const {
    auto* combo = as<QComboBox>();
    return combo ? combo->count() : 0;
}

std::string ComboHandle::itemText(int index) const {
    auto* combo = as<QComboBox>();
    if (!combo || index < 0 || index >= combo->count()) return {};
    return S(combo->itemText(index));
}

long long ComboHandle::itemData(int index) const {
    auto* combo = as<QComboBox>();
    if (!combo || index < 0 || index >= combo->count()) return 0;
    return combo->itemData(index).toLongLong();
}

void ComboHandle::setItemData(int index, long long value) {
    auto* combo = as<QComboBox>();
    if (!combo || index < 0 || index >= combo->count()) return;
    combo->setItemData(index, value);
}

int ComboHandle::findExact(const std::string& text) const {
    auto* combo = as<QComboBox>();
    if (!combo) return -1;
    // The search runs from the top without wrapping, so among equal texts the lowest index wins.
    for (int i = 0; i < combo->count(); ++i)
        if (QString::compare(combo->itemText(i), Q(text), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int ComboHandle::currentIndex() const {
    auto* combo = as<QComboBox>();
    return combo ? combo->currentIndex() : -1;
}

void ComboHandle::setCurrentIndex(int index) {
    auto* combo = as<QComboBox>();
    if (!combo) return;
    Dialog::Quiet quiet(dialog_);
    // An index out of range leaves nothing chosen.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void ComboHandle::choose(int index) {
    auto* combo = as<QComboBox>();
    if (!combo || !combo->isEnabled() || index < 0 || index >= combo->count()) return;
    combo->setCurrentIndex(index);
    // Qt sends activated only for the user's own picks, so it must be emitted by hand. It comes
    // after the index is set, and goes out even when the same item is chosen again.
    emit combo->activated(index);
}

// ---- LabelHandle ----

void LabelHandle::setImage(const std::string& name) {
    auto* label = as<QLabel>();
    if (!label) return;
    // QLabel keeps only the pixels, so the name is stored on the widget for image() to return. It
    // is stored before loading and does not depend on the load's result.
    label->setProperty("pelloraImage", Q(name));
    label->setPixmap(QPixmap::fromImage(LoadImageResource(Q(name))));
}

std::string LabelHandle::image() const {
    auto* label = as<QLabel>();
    return label ? S(label->property("pelloraImage").toString()) : std::string();
}

// ---- SpinHandle ----

int SpinHandle::value() const {
    auto* spin = as<QSpinBox>();
    return spin ? spin->value() : 0;
}

void SpinHandle::setValue(int value) {
    if (auto* spin = as<QSpinBox>()) {
        Dialog::Quiet quiet(dialog_);
        spin->setValue(value);
    }
}

void SpinHandle::setRange(int minimum, int maximum) {
    if (auto* spin = as<QSpinBox>()) {
        Dialog::Quiet quiet(dialog_);
        // QSpinBox given a maximum below its minimum would allow the minimum alone: (10, 0) would
        // leave only 10. Putting the ends in order gives 0 to 10. A value outside the new range is
        // moved into it, within the Quiet scope.
        spin->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
    }
}

void SpinHandle::step(int steps) {
    // stepBy multiplies by the box's own step size, so the value may move by more than `steps`. A
    // read-only box refuses, as its buttons do for the user.
    if (auto* spin = as<QSpinBox>(); spin && spin->isEnabled() && !spin->isReadOnly()) spin->stepBy(steps);
}

// ---- ListViewHandle ----

int ListViewHandle::columnCount() const {
    auto* view = as<QTreeWidget>();
    return view ? view->columnCount() : 0;
}

std::string ListViewHandle::columnTitle(int column) const {
    auto* view = as<QTreeWidget>();
    if (!view || column < 0 || column >= view->columnCount()) return {};
    return S(view->headerItem()->text(column));
}

int ListViewHandle::append(const std::vector<std::string>& cells) {
    auto* view = as<QTreeWidget>();
    if (!view) return -1;
    Dialog::Quiet quiet(dialog_);
    auto* row = new QTreeWidgetItem;
    // Cells beyond the view's columns are dropped and missing ones stay blank: three cells in a
    // two-column view fill two columns.
    for (std::size_t c = 0; c < cells.size() && static_cast<int>(c) < view->columnCount(); ++c) {
        row->setText(static_cast<int>(c), Q(cells[c]));
        WidenColumnToText(view, static_cast<int>(c), Q(cells[c]));
    }
    // The row joins the view complete with its texts, and the view owns it from here on. Its index
    // is then looked up, which holds wherever the view has placed it.
    view->addTopLevelItem(row);
    return view->indexOfTopLevelItem(row);
}

void ListViewHandle::clear() {
    if (auto* view = as<QTreeWidget>()) {
        Dialog::Quiet quiet(dialog_);
        view->clear();
    }
}

int ListViewHandle::count() const {
    auto* view = as<QTreeWidget>();
    return view ? view->topLevelItemCount() : 0;
}

std::string ListViewHandle::cellText(int row, int column) const {
    auto* view = as<QTreeWidget>();
    if (!view || row < 0 || row >= view->topLevelItemCount()) return {};
    // The column needs no check, since a tree item returns an empty text for a column it does not
    // have.
    return S(view->topLevelItem(row)->text(column));
}

void ListViewHandle::setCellText(int row, int column, const std::string& text) {
    auto* view = as<QTreeWidget>();
    if (!view || row < 0 || row >= view->topLevelItemCount() || column < 0 || column >= view->columnCount())
        return;
    view->topLevelItem(row)->setText(column, Q(text));
    WidenColumnToText(view, column, Q(text));
}

int ListViewHandle::currentIndex() const {
    auto* view = as<QTreeWidget>();
    // The current item can be left unselected in Qt, and then no row counts as chosen.
    if (!view || !view->currentItem() || !view->currentItem()->isSelected()) return -1;
    return view->indexOfTopLevelItem(view->currentItem());
}

void ListViewHandle::setCurrentIndex(int row) {
    auto* view = as<QTreeWidget>();
    if (!view) return;
    Dialog::Quiet quiet(dialog_);
    // As in ListHandle, a row out of range clears both the selection and the current item.
    if (row < 0 || row >= view->topLevelItemCount()) {
        view->clearSelection();
        view->setCurrentItem(nullptr);
        return;
    }
    view->setCurrentItem(view->topLevelItem(row));
}

void ListViewHandle::choose(int row) {
    auto* view = as<QTreeWidget>();
    if (!view || !view->isEnabled() || row < 0 || row >= view->topLevelItemCount()) return;
    // The same call as in setCurrentIndex, but without Quiet, so the selection signals go out.
    view->setCurrentItem(view->topLevelItem(row));
}

void ListViewHandle::doubleClick(int row) {
    auto* view = as<QTreeWidget>();
    if (!view || !view->isEnabled() || row < 0 || row >= view->topLevelItemCount()) return;
    choose(row);
    // The signal needs a column, and 0 stands for a double-click in the first one. The row is
    // already current by then.
    emit view->itemDoubleClicked(view->topLevelItem(row), 0);
}

// ---- TabsHandle ----

int TabsHandle::count() const {
    auto* tabs = as<QTabWidget>();
    return tabs ? tabs->count() : 0;
}

int TabsHandle::currentIndex() const {
    auto* tabs = as<QTabWidget>();
    return tabs ? tabs->currentIndex() : -1;
}

void TabsHandle::setCurrentIndex(int page) {
    // A page out of range is ignored and does not clear the choice, unlike in lists and combos,
    // because a tab widget with pages keeps one current.
    if (auto* tabs = as<QTabWidget>(); tabs && page >= 0 && page < tabs->count()) {
        Dialog::Quiet quiet(dialog_);
        tabs->setCurrentIndex(page);
    }
}

void TabsHandle::choose(int page) {
    if (auto* tabs = as<QTabWidget>(); tabs && tabs->isEnabled() && page >= 0 && page < tabs->count())
        tabs->setCurrentIndex(page);
}

}  // namespace pellora

#pragma once
// A list box as the programs use it: one line of text per item, drawn with the list's tab stops
// (given in dialog units), left or right aligned, items one font line high.

#include <QListWidget>
#include <QStyledItemDelegate>

#include <vector>

namespace pellora {

class ListBoxWidget : public QListWidget {
    Q_OBJECT
public:
    // `dialogUnitX`: pixels per 4 horizontal dialog units (the dialog's base unit).
    ListBoxWidget(int dialogBaseUnitX, bool rightAligned, bool sorted, QWidget* parent);

    void setTabStops(const std::vector<int>& dialogUnits);
    // Whether tabs in an item's text move it to the next tab stop (a list with "tabstops") or show as
    // one blank.
    void setExpandTabs(bool on) { expandTabs_ = on; }
    bool expandsTabs() const { return expandTabs_; }
    bool isSorted() const { return sorted_; }
    int itemHeight() const;

    // Where the text of an item is drawn: tab stops in pixels (empty: every `tabDistance()` pixels).
    const QList<qreal>& tabPositions() const { return tabPositions_; }
    qreal tabDistance() const { return tabDistance_; }
    bool isRightAligned() const { return rightAligned_; }

private:
    int baseUnitX_;
    bool rightAligned_;
    bool sorted_;
    bool expandTabs_ = true;
    QList<qreal> tabPositions_;
    qreal tabDistance_ = 0;
};

}  // namespace pellora

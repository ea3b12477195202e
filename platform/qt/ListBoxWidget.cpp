/*
 * Draws list items as single lines with tab stops, which the standard item delegate does not
 * offer. The widget converts tab stops from dialog units to pixels and keeps them; its delegate
 * reads them back at each paint, so a change needs only a repaint. Row height comes from the
 * widget's font, and row width from the delegate's measurement.
 */
#include "platform/qt/ListBoxWidget.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace pellora {

namespace {

constexpr int kDefaultTabDialogUnits = 32;

class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(ListBoxWidget* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QString text = opt.text;
        // Without tab expansion each tab is drawn as one blank.
        if (!list_->expandsTabs()) text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        // With the text removed, the style draws only the background, selection, check box and
        // icon; the text follows below with its tab stops. Leaving it in would draw it twice.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QTextOption textOption;
        textOption.setWrapMode(QTextOption::NoWrap);
        textOption.setAlignment((list_->isRightAligned() ? Qt::AlignRight : Qt::AlignLeft) |
                                Qt::AlignVCenter);
        // Explicit positions take precedence; the repeating distance counts only when there are
        // none.
        if (list_->tabPositions().isEmpty())
            textOption.setTabStopDistance(list_->tabDistance());
        else
            textOption.setTabArray(list_->tabPositions());
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        painter->drawText(QRectF(TextRect(opt, style)), text, textOption);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The space left of the text, including any check box or icon. With neither it is 2, so a
        // text 50 pixels wide asks for 2 + 50 + 2 = 54.
        const int before = TextRect(opt, style).left() - opt.rect.left();
        // A list of uniform rows asks for its last row's size at every layout, which each new line makes.
        const QString text = index.data().toString();
        // Text and font together are the key of this one-entry cache; a change in either measures
        // again. The members are mutable because sizeHint is const.
        if (text != measuredText_ || option.font != measuredFont_) {
            measuredText_ = text;
            measuredFont_ = option.font;
            measuredAdvance_ = QFontMetrics(option.font).horizontalAdvance(text);
        }
        return QSize(before + measuredAdvance_ + 2, list_->itemHeight());
    }

private:
    // The text starts after the item's check box or icon, where the style draws them.
    static QRect TextRect(const QStyleOptionViewItem& opt, QStyle* style) {
        QRect text = opt.rect.adjusted(2, 0, -2, 0);
        if (opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) {
            const QRect besides = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
            // Keeps a margin of 2 pixels at least: if the style starts the text at 20, it is drawn
            // from 22.
            text.setLeft(std::max(text.left(), besides.left() + 2));
        }
        return text;
    }

    ListBoxWidget* list_;
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable int measuredAdvance_ = 0;
};

}  // namespace

ListBoxWidget::ListBoxWidget(int dialogBaseUnitX, bool rightAligned, bool sorted, QWidget* parent)
    : QListWidget(parent), baseUnitX_(dialogBaseUnitX), rightAligned_(rightAligned), sorted_(sorted) {
    setItemDelegate(new TabStopDelegate(this));
    // Lets the view take one row's size for all rows, which holds because each row is itemHeight()
    // high.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sets the default tab distance, which would otherwise stay 0.
    setTabStops({});
}

int ListBoxWidget::itemHeight() const {
    return fontMetrics().height();
}

void ListBoxWidget::setTabStops(const std::vector<int>& dialogUnits) {
    // Four horizontal dialog units make one base unit. With a base unit of 7, 30 units give 210 /
    // 4 = 52.5, rounded to 53 pixels.
    auto toPixels = [this](int units) { return std::round(units * baseUnitX_ / 4.0); };
    tabPositions_.clear();
    if (dialogUnits.empty()) {
        tabDistance_ = toPixels(kDefaultTabDialogUnits);
    } else if (dialogUnits.size() == 1) {
        // A single value is a repeating distance, not one position; zero or less falls back to the
        // default.
        tabDistance_ = toPixels(dialogUnits[0] > 0 ? dialogUnits[0] : kDefaultTabDialogUnits);
    } else {
        // Two or more values are positions from the start of the text, so {20, 50} gives two
        // stops.
        for (int stop : dialogUnits) tabPositions_.append(toPixels(stop));
    }
    viewport()->update();
}

}  // namespace pellora

/*
 * Lays a framed colour box over one column of a list, after the list's former delegate has painted
 * the row. ShowListSwatches wraps the delegate set at that moment, so a delegate set later
 * replaces the swatches.
 */
#include "editor/ui/ListSwatchDelegate.h"

#include <QListWidget>
#include <QPainter>

#include <utility>

ListSwatchDelegate::ListSwatchDelegate(QAbstractItemDelegate* rows, int left, int right, SwatchColour colour,
                                       QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows), left_(left), right_(right), colour_(std::move(colour)) {}

void ListSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // A QPointer turns null when the wrapped delegate is destroyed; rows then fall back to Qt's
    // standard drawing.
    if (rows_)
        rows_->paint(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    const std::optional<pellora::ColourRef> fill = colour_ ? colour_(index.data().toString().toStdString())
                                                           : std::nullopt;
    if (!fill) return;
    const int height = option.rect.height() - 4;
    // A row 20 pixels high gives a height of 16; left 5 and right 5 then give a 16 by 16 square.
    const int width = right_ > left_ ? right_ - left_ : height;
    const QRect swatch(option.rect.left() + left_, option.rect.top() + 2, width, height);
    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(QtColour(*fill));
    // A one-pixel outline reaches one pixel past the rectangle's right and bottom, hence the
    // shrinking.
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->restore();
}

QSize ListSwatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return rows_ ? rows_->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
}

void ShowListSwatches(QListWidget* list, int left, int right, ListSwatchDelegate::SwatchColour colour) {
    if (!list) return;
    list->setItemDelegate(new ListSwatchDelegate(list->itemDelegate(), left, right, std::move(colour), list));
}

QColor QtColour(pellora::ColourRef colour) {
    return QColor(pellora::RedOf(colour), pellora::GreenOf(colour), pellora::BlueOf(colour));
}

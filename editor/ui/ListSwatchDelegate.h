#pragma once
// A list whose rows are drawn as before, with a framed colour swatch in one column: the material rows
// of the KeyIn Material Properties and Draw Cover Layers dialogs.

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Colour.h"

class QListWidget;

class ListSwatchDelegate : public QStyledItemDelegate {
public:
    // The colour of a row's swatch from the row's text; nothing draws no swatch.
    using SwatchColour = std::function<std::optional<pellora::ColourRef>(const std::string& row)>;

    // The swatch spans `left` to `right` pixels from the row's left edge, two pixels inside the row's
    // top and bottom; with `right` at or before `left` it is a square as high as that.
    ListSwatchDelegate(QAbstractItemDelegate* rows, int left, int right, SwatchColour colour, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<QAbstractItemDelegate> rows_;
    int left_;
    int right_;
    SwatchColour colour_;
};

// Puts the swatch delegate on `list` in front of the delegate it had.
void ShowListSwatches(QListWidget* list, int left, int right, ListSwatchDelegate::SwatchColour colour);

QColor QtColour(pellora::ColourRef colour);

// A list box's rows are as wide as their text in the list's font: the width measured for one text is
// not given for another, nor for the same text in another font.

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "platform/qt/ListBoxWidget.h"
#include "support/QtTestApplication.h"

using namespace pellora;

TEST(ListBoxWidgetTest, ARowIsAsWideAsItsTextInTheListsFont) {
    ListBoxWidget list(6, false, false, nullptr);
    list.addItem(QStringLiteral("1\t1"));
    auto options = [&] {
        QStyleOptionViewItem option;
        option.font = list.font();
        option.rect = QRect(0, 0, 300, 20);
        return option;
    };
    // Two pixels of margin on either side of the text.
    auto hint = [&] { return list.itemDelegate()->sizeHint(options(), list.model()->index(0, 0)).width(); };
    struct Case {
        const char* what;
        QString text;
        int pointSize;
    } cases[] = {{"short", QStringLiteral("1\t1"), 9},
                 {"the same again", QStringLiteral("1\t1"), 9},
                 {"longer text", QStringLiteral("12\t1\t100\t1.2345E-03\tconverged"), 9},
                 {"back to short", QStringLiteral("1\t1"), 9},
                 {"larger font", QStringLiteral("1\t1"), 24},
                 {"longer text, larger font", QStringLiteral("12\t1\t100\t1.2345E-03\tconverged"), 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFont font = list.font();
        font.setPointSize(c.pointSize);
        list.setFont(font);
        list.item(0)->setText(c.text);
        EXPECT_EQ(hint(), 4 + QFontMetrics(font).horizontalAdvance(c.text));
    }
}

#include "framework/ui/ApplicationOwned.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/QtTestApplication.h"

namespace {

struct FirstKind {
    int value = 7;
};
struct SecondKind {
    int value = 0;
};

}  // namespace

// Each kind of state is made once, with its defaults, as a child of the application (so it goes with
// the application), and two kinds never share a value.
TEST(ApplicationOwned, EachKindIsMadeOnceWithItsDefaultsAndHeldByTheApplication) {
    const auto children = QCoreApplication::instance()->children().size();
    FirstKind& first = ApplicationOwned<FirstKind>();
    EXPECT_EQ(first.value, 7);
    EXPECT_EQ(QCoreApplication::instance()->children().size(), children + 1);
    first.value = 11;
    EXPECT_EQ(&ApplicationOwned<FirstKind>(), &first);
    EXPECT_EQ(ApplicationOwned<FirstKind>().value, 11);
    EXPECT_EQ(QCoreApplication::instance()->children().size(), children + 1);

    SecondKind& second = ApplicationOwned<SecondKind>();
    EXPECT_NE(static_cast<void*>(&second), static_cast<void*>(&first));
    EXPECT_EQ(second.value, 0);
    EXPECT_EQ(ApplicationOwned<FirstKind>().value, 11);
}

// The colour dialog of the Set... buttons, with a chooser standing in for the dialog.

#include <gtest/gtest.h>

#include <optional>

#include "framework/ui/ColourPicker.h"

namespace {

TEST(ColourPicker, ChosenColoursArePaletteRelativeAndCancelKeepsTheInitialValue) {
    struct Case {
        const char* what;
        pellora::ColourRef initial;
        std::optional<pellora::ColourRef> chosen;
        pellora::ColourRef expected;
    } cases[] = {
        {"a colour chosen", 0x02102030u, 0x00405060u, 0x02405060u},
        {"a plain initial colour, chosen", 0x00102030u, 0x00405060u, 0x02405060u},
        {"Cancel keeps the initial top byte", 0x00102030u, std::nullopt, 0x00102030u},
        {"Cancel on a palette colour", 0x02102030u, std::nullopt, 0x02102030u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The top byte is set here, which a masked initial colour can't have, so a chooser that is
        // never called fails the last check.
        pellora::ColourRef offered = 0xFFFFFFFFu;
        InstallColourChooser([&](pellora::ColourRef initial) {
            offered = initial;
            return c.chosen;
        });
        // Choosing 0x00405060 gives 0x02405060 whatever the initial top byte was, while Cancel
        // returns the initial value with its own top byte.
        EXPECT_EQ(PickColor(c.initial), c.expected);
        EXPECT_EQ(offered, c.initial & 0xFFFFFFu) << "the dialog starts from the colour without its flags";
    }
    // The last chooser still refers to loop variables that no longer exist, so it is replaced
    // before any other test can call it.
    InstallColourChooser({});
}

}  // namespace

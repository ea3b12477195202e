// Print in the definition program with nothing drawn says so and opens no dialog.

#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

class DefinePrintTest : public DefineWindowTest {};

TEST_F(DefinePrintTest, PrintWithNothingDrawnSaysSoAndOpensNoDialog) {
    ASSERT_TRUE(Open());
    sink_->Clear();
    EXPECT_TRUE(DefineOnCmdMsg(ID_FILE_PRINT));
    EXPECT_EQ(sink_->Texts(), std::vector<std::string>{"Nothing to print."});
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible() && widget->isModal()) << widget->objectName().toStdString();
}

}  // namespace

#pragma once
// The climate data set's windows: the "Climate Data" dialog (3121) that KeyIn Climate opens, and the
// "Import Climate Data Set" choice (31430) of its Import... button.

#include <functional>
#include <string>

#include "platform/qt/Dialog.h"

// The procedure of the Climate Data dialog. OK stores the working days and fields into the model's
// climate data set (one undo step); Cancel puts the set back as it was when the dialog opened, an
// import included. Both end the dialog with 1.
pellora::DialogProc ClimateDataDialogProc();

// The file Import... reads; empty: the program's file dialog. Returns "" when the user cancelled.
std::function<std::string()>& ClimateImportChooser();

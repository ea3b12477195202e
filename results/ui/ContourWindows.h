#pragma once
// The results program's windows, owned in one place: the frame, its view, the modeless dialog of the
// tool in use, the Modify Pictures dialog while its tool runs and the graph window. The code that makes
// each one sets it here and clears it when the window goes, and start-up puts the procedures of the
// program's dialogs here; the rest of the window code reaches them
// here, and needs only the frame's shared interface, not the results frame itself.

#include <QPointer>

#include <map>

#include "framework/ui/MvxFrame.h"
#include "platform/qt/Dialog.h"

class CVorn3View;
class CGraphPlotWindow;

struct ContourWindows {
    QPointer<CMVXFrame> frame;
    CVorn3View* view = nullptr;
    QPointer<pellora::Dialog> toolDialog;      // ActiveToolDialog
    QPointer<pellora::Dialog> picturesDialog;  // ModifyPicturesWindow
    QPointer<CGraphPlotWindow> graphWindow;
    std::map<int, pellora::DialogProc> dialogProcs;  // DialogProcTable
};

// The program's one set of windows.
ContourWindows& TheContourWindows();

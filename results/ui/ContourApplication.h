#pragma once
// The results program's windows, owned in one place: the frame, its view, the modeless dialog of the
// tool in use, the Modify Pictures dialog while its tool runs and the graph window. The code that makes
// each one sets it here and clears it when the window goes, and start-up puts the procedures of the
// program's dialogs here; the rest of the window code reaches them
// here, and needs only the frame's shared interface, not the results frame itself.

#include <QPointer>
#include <QPrinter>

#include <functional>
#include <map>

#include <memory>

#include "drawing/DrawingState.h"
#include "drawing/DynText.h"
#include "framework/ui/MvxFrame.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/LinkEndpoint.h"
#include "platform/qt/Dialog.h"
#include "results/ui/ContourHooks.h"

class CVorn3View;
class CGraphPlotWindow;
class QSocketNotifier;
class QTimer;

// The rubber band of the box tools, in view coordinates, and the model corners of the box.
struct ContourBoxDrag {
    pellora::PagePoint anchor{};
    pellora::PagePoint end{};
    bool drawn = false;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// The line and rectangle picking of the graph tool between presses.
struct ContourGraphPick {
    bool anchorSet = false;
    float anchorX = 0.0f, anchorY = 0.0f;
    pellora::PagePoint anchor{}, start{}, end{};
    bool dragging = false, bandShown = false, lineShown = false;
};

// The link endpoint of the program and the messages it registered with the launching program.
struct ContourLink {
    std::unique_ptr<pellora::LinkEndpoint> endpoint;
    QSocketNotifier* notifier = nullptr;
    QTimer* idleTimer = nullptr;
    unsigned closedMessage = 0;
    unsigned newFileMessage = 0;
    unsigned unsavedQuery = 0;
};

struct ContourApplication {
    QPointer<CMVXFrame> frame;
    CVorn3View* view = nullptr;
    QPointer<pellora::Dialog> toolDialog;      // ActiveToolDialog
    QPointer<pellora::Dialog> picturesDialog;  // ModifyPicturesWindow
    QPointer<CGraphPlotWindow> graphWindow;
    std::map<int, pellora::DialogProc> dialogProcs;  // DialogProcTable
    ContourToolHooks toolHooks;                      // TheContourToolHooks
    ContourCommandHooks commandHooks;                // TheContourCommandHooks
    OpenFileChooser openChooser;                     // InstallOpenFileChooser
    ContourFileSaver saver;                          // InstallContourFileSaver
    SaveAsChooser saveAsChooser;                     // InstallSaveAsChooser
    PictureChooser pictureChooser;                   // InstallPictureChooser
    PictureFileChooser movedPictureChooser;          // InstallPictureFileChooser
    bool (*isForeground)() = nullptr;                // InstallForegroundTest
    ContourBoxDrag box;
    ContourGraphPick graphPick;
    // The Sketch Text dialog's project label, made on first use with every item.
    std::unique_ptr<CDynTextProjID> projectLabel;
    std::unique_ptr<QPrinter> printer;                  // of Print and Print Selected, made on first use
    std::function<std::string()> graphDataSaveChooser;  // InstallGraphDataSaveChooser
    ContourLink link;
    DrawingState drawing;  // installed at start-up (InstallDrawingState)
};

// The program's one application object.
ContourApplication& TheContourApplication();

#pragma once
// The definition program's windows and window state, owned in one place: the frame, its view, the
// modeless dialog of the tool in use, the procedures of the program's dialogs, the file choosers that
// tests replace, the link endpoint and the idle timer. The code that makes each window sets it here and
// clears it when the window goes; the rest of the window code reaches them here. The model itself and
// the interaction mode are headless and live in model/ModelStore and editor/InteractionMode.

#include <QPointer>
#include <QPrinter>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "drawing/DrawingState.h"
#include "drawing/SketchObjects.h"
#include "platform/core/LinkEndpoint.h"
#include "platform/qt/Dialog.h"

class CMainFrame;
class QSocketNotifier;
class QTimer;
class QWidget;

// What Save As chose: the path (empty when cancelled) and the filter entry, 1 compressed, 2 compressed
// without the solution, 3 a data file. A path alone stands for the first entry.
struct DefineSaveAsChoice {
    DefineSaveAsChoice(std::string chosen = {}, int filter = 1)
        : path(std::move(chosen)), filterEntry(filter) {}
    std::string path;
    int filterEntry;
};

// The file choosers of Open, Save As and Import; empty members use the program's file dialogs. Import
// also gives the filter entry chosen, counted from 1.
struct DefineFileChoosers {
    std::function<std::string()> open;
    std::function<DefineSaveAsChoice()> saveAs;
    std::function<std::string(int& filter)> import = {};  // Import Data File
};

// The file chooser of Import Picture and Link (tests replace it): the start path, the filter entry (0 the
// remembered one) and whether it links; none when cancelled or the file is refused.
using DefinePictureChooser =
    std::function<std::optional<PictureNode>(const std::string& start, int filter, bool link)>;

// The link endpoint of the program and the notifier that dispatches what arrives on it. The notifier is
// a child of the frame, which deletes it when the window closes; the pointer then becomes null.
struct DefineLinkState {
    std::unique_ptr<pellora::LinkEndpoint> endpoint;
    QPointer<QSocketNotifier> notifier;
};

struct DefineApplication {
    QPointer<CMainFrame> frame;
    QPointer<QWidget> view;                          // the frame's page view
    QPointer<pellora::Dialog> toolDialog;            // the modeless dialog of the tool in use
    QPointer<pellora::Dialog> picturesDialog;        // Modify Pictures, also while Scale Picture hides it
    std::map<int, pellora::DialogProc> dialogProcs;  // by template id, from DefineTables.cpp
    DefineFileChoosers choosers;
    DefinePictureChooser pictureChooser;  // empty: the program's file dialog
    DefineLinkState link;
    QTimer* idleTimer = nullptr;
    std::string commandLineFile;  // opened once the frame is shown
    std::unique_ptr<QPrinter> printer;  // of Print, made on first use and kept for the next
    DrawingState drawing;         // installed at start-up (InstallDrawingState)
    int analysisSettingsTab = 0;  // the Analysis Settings page shown when the dialog last closed
};

// The program's one application object.
DefineApplication& TheDefineApplication();

#pragma once
// The command ids of the results program: its menu items, toolbar buttons, accelerators and the
// commands that other code posts to its frame (the start-up reopen, the link's close and new). The
// numbers live in the program's resource documents (resources/contour/*dialogs.json); these are the
// names the dispatcher, the command states and the tests use for them.

#include "resources/contour/ContourIds.h"

enum ContourCommandId : int {
    kCloseFrameCommand =
        ID_CLOSE_FRAME,  // posted by the link: closes the window without the closing questions
    kNewCommand = ID_FILE_NEW,
    kOpenCommand = ID_FILE_OPEN,
    kExportCommand = ID_FILE_EXPORT,
    kSaveCommand = ID_FILE_SAVE,
    kModifyPicturesCommand = ID_MODIFY_PICTURES,
    kHelpTopicsCommand = ID_HELP_TOPICS,
    kHelpIndexCommand = ID_HELP_INDEX,
    kSetAxesCommand = ID_SET_AXES,
    kPreferencesCommand = ID_VIEW_PREFERENCES,
    kZoomDialogCommand = ID_SET_ZOOM,
    kGridDialogCommand = ID_SET_GRID,
    kRedrawCommand = ID_VIEW_REDRAW,
    kElementRegionsCommand = ID_VIEW_ELEMENT_REGIONS,
    kTimeIncrementsCommand = ID_VIEW_TIME_INCREMENTS,
    kNodeInformationCommand = ID_VIEW_NODE_INFO,
    kElementInformationCommand = ID_VIEW_ELEMENT_INFO,
    kDrawContoursCommand = ID_DRAW_CONTOURS,
    kContourLabelsCommand = ID_DRAW_CONTOUR_LABELS,
    kDrawVectorsCommand = ID_DRAW_VECTORS,
    kFluxLabelsCommand = ID_DRAW_FLUX_LABELS,
    kGraphCommand = ID_DRAW_GRAPH,
    kFlowPathsCommand = ID_DRAW_FLOW_PATHS,
    kSketchTextCommand = ID_SKETCH_TEXT,
    kSketchCirclesCommand = ID_SKETCH_CIRCLES,
    kSketchLinesCommand = ID_SKETCH_LINES,
    kSketchArcsCommand = ID_SKETCH_ARCS,
    kSketchAxesCommand = ID_SKETCH_AXES,
    kModifyTextCommand = ID_MODIFY_TEXT,
    kPrintCommand = ID_FILE_PRINT,
    kPrinterSetupCommand = ID_FILE_PRINT_SETUP,
    kCopyAllCommand = ID_EDIT_COPY_ALL,
    kModifyObjectsCommand = ID_MODIFY_OBJECTS,
    kReopenCommand = ID_REOPEN,
    kGridDisplayCommand = ID_VIEW_GRID,
    kCopySelectionCommand = ID_EDIT_COPY_SELECTED,
    kPrintSelectionCommand = ID_FILE_PRINT_SELECTED,
    kSnapGridCommand = ID_SNAP_GRID,
    kZoomPreviousCommand = ID_ZOOM_PREVIOUS,
    kZoomInCommand = ID_ZOOM_IN,
    kZoomObjectsCommand = ID_ZOOM_OBJECTS,
    kZoomOutCommand = ID_ZOOM_OUT,
    kZoomPageCommand = ID_ZOOM_PAGE,
    kZoomPercentCommand = ID_ZOOM_ACTUAL,
    kNewProblemButtonCommand = ID_NEW_PROBLEM,

    // The view items of the View Preferences toolbar.
    kViewNodesCommand = ID_VIEW_NODES,
    kViewNodeNumbersCommand = ID_VIEW_NODE_NUMBERS,
    kViewElementsCommand = ID_VIEW_ELEMENTS,
    kViewElementNumbersCommand = ID_VIEW_ELEMENT_NUMBERS,
    kViewInfiniteSymbolsCommand = ID_VIEW_INFINITE_SYMBOLS,
    kViewMaterialColoursCommand = ID_VIEW_MATERIAL_COLOURS,
    kViewFluxSectionsCommand = ID_VIEW_FLUX_SECTIONS,
    kViewSketchObjectsCommand = ID_VIEW_SKETCH_OBJECTS,
    kViewAxesCommand = ID_VIEW_AXES,
    kViewWaterTableCommand = ID_VIEW_WATER_TABLE,
    kViewBoundaryConditionsCommand = ID_VIEW_BOUNDARY_CONDITIONS,
    kViewInfiniteContoursCommand = ID_VIEW_INFINITE_CONTOURS,
    kViewFlowPathsCommand = ID_VIEW_FLOW_PATHS,
    kViewContourLinesCommand = ID_VIEW_CONTOURS,
    kViewContourShadingCommand = ID_VIEW_CONTOUR_SHADING,
    kViewVectorsCommand = ID_VIEW_VECTORS,
    kViewPicturesCommand = ID_VIEW_PICTURES,
    kViewCoverDetailCommand = ID_VIEW_COVER_DETAILS,
    kViewFreezeThawLineCommand = ID_VIEW_FREEZE_THAW_LINE,

    kDefaultModeCommand = ID_DEFAULT_MODE,
    kStandardBarCommand = ID_STANDARD_BAR,
    kZoomBarCommand = ID_ZOOM_BAR,
    kGridBarCommand = ID_GRID_BAR,
    kViewBarCommand = ID_VIEW_BAR,
    kModeBarCommand = ID_MODE_BAR,

    kToolbarsCommand = ID_VIEW_TOOLBARS,
    kSaveDefaultSettingsCommand = ID_FILE_SAVE_DEFAULTS,
    kUsingHelpCommand = ID_HELP_USING,
    kImportPictureCommand = ID_FILE_IMPORT_PICTURE,
    kLinkNewCommand = ID_LINK_NEW,  // sent by the link: a new problem

    kFirstRecentFileCommand = ID_FILE_MRU_FIRST,  // to 57621: the six recent files
    kLastRecentFileCommand = ID_FILE_MRU_LAST,
    kExitCommand = ID_APP_EXIT,
    kContextHelpCommand = ID_CONTEXT_HELP,
    kHelpCommand = ID_HELP,
    kStatusBarCommand = ID_VIEW_STATUS_BAR,
};

// The recent-file list of a program that runs on its own.
constexpr int kRecentFileCount = 6;

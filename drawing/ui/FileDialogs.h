#pragma once
// The programs' open and save dialogs on Qt's file dialog: filters kept as one text whose last
// character separates its parts ("Windows Bitmaps (*.bmp)|*.bmp|...|"), the remembered filter index,
// a title, help on F1, and an optional check box of the caller's (Export's "Select &Area"), which the
// dialog clears and disables while the filter it names is chosen (DXF in Export).

#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QFileDialog;
class QWidget;

// The pairs of description and pattern of a filter text split at its own last character.
std::vector<std::pair<std::string, std::string>> SplitFilterString(const std::string& filter);

struct FileDialogRequest {
    enum Kind { Open = 1, Save = 2, SaveWithoutExtension = 8 };
    Kind kind = Open;
    QString title;
    std::string filter;    // as the string table gives it
    int filterIndex = 0;   // 1-based; 0 for the first
    QString initialName;   // the file field at the start
    QString checkCaption;  // the extra check box (id 203); empty hides it
    bool checkState = false;
    int uncheckedFilter = 0;  // the filter (1-based) that clears and disables the box; 0 none
    QString defaultSuffix;    // added to a name typed without one (Open and Save)
    int helpTopic = 0;
    std::function<void(int topic)> showHelp;
};

struct FileDialogResult {
    bool accepted = false;
    QString path;
    int filterIndex = 0;  // 1-based
    bool checkState = false;
};

// The dialog, not yet shown; `box` receives the check box (null when hidden). Tests drive it.
QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogRequest& request, QCheckBox** box);
// What the dialog gave when it ended.
FileDialogResult FileDialogOutcome(QFileDialog& dialog, QCheckBox* box, bool accepted);
// Shows it modally.
FileDialogResult RunFileDialog(QWidget* parent, const FileDialogRequest& request);

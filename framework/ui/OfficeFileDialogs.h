#pragma once
// Picking a file of the product family and one of its saved time steps in a dialog: the file-open
// dialog filtered by product masks, the file's name shown in a text item and its saved steps in a step
// combo box (item data the step number), and the step chosen there taken back into the reference.

#include <functional>
#include <span>
#include <string>

#include "framework/OfficeFile.h"
#include "platform/qt/Dialog.h"

class QWidget;

// What the file-open dialog is asked: its filter ("label|patterns|" per entry), title and initial
// path. The answer is the chosen file, or "" when cancelled.
using OfficeFileChooser = std::function<std::string(
    QWidget* owner, const std::string& filter, const std::string& title, const std::string& initialPath)>;
// Replaces the program's file-open dialog (an empty chooser restores it); returns the one replaced.
OfficeFileChooser InstallOfficeFileChooser(OfficeFileChooser chooser);

// The file-open dialog over the products of `masks` (an existing file); the title is `title`, or the
// reference's own ("Select a PELLORA file") when empty. On OK the chosen file becomes the path, its
// saved steps scanned. False when cancelled, with the reference unchanged.
bool BrowseWithFilter(CMVOfficeFile& file, QWidget* owner, std::span<const int> masks,
                      const std::string& title);
bool Browse(CMVOfficeFile& file, QWidget* owner, int mask, const std::string& title);
// The same, and on OK the dialog's text and step combo items show the choice (FillDialogItems).
bool BrowseWithFilterAndShow(CMVOfficeFile& file, pellora::Dialog& dialog, int textItem, int comboItem,
                             std::span<const int> masks, const std::string& title);
bool BrowseAndShow(CMVOfficeFile& file, pellora::Dialog& dialog, int textItem, int comboItem, int mask,
                   const std::string& title);

// Shows the file's name without its folder in `textItem` (the name as it was read while the file is
// missing) and its steps in `comboItem`, with the current step selected: the first item instead when
// the step is not listed, or while the file is missing with a stored step above 0. 0 stands for no
// item. Always true.
bool FillDialogItems(const CMVOfficeFile& file, pellora::Dialog& dialog, int textItem, int comboItem);
// Empties the combo and lists the steps one can choose, each "%d" with the step as item data: the
// stored step alone (when above 0) while the file is missing; otherwise every saved step but 0 of a
// file with several steps, none of a file with one. False without a combo.
bool FillStepCombo(const CMVOfficeFile& file, pellora::ComboHandle combo);
// Selects the item whose data is `step`; false for -1 or when no item has it.
bool SelectComboStep(pellora::ComboHandle combo, int step);
bool SelectCurrentStepInCombo(const CMVOfficeFile& file, pellora::ComboHandle combo);
// Takes the combo's choice as the current step. A missing file keeps its step (true); a file without
// steps selects none (true); without a combo, false. With nothing chosen, a file with one step selects
// it and one with several selects none.
bool SelectStepFromCombo(CMVOfficeFile& file, pellora::ComboHandle* combo);

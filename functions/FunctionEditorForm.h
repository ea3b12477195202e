#pragma once
// The function editor's controls as its headless core sees them: each control of the open template by
// id, with its text, list rows, check state, combo position and whether it is shown and enabled. The
// editor's dialog copies its widgets into the form before it calls the core and back afterwards; tests
// fill the form directly.

#include <map>
#include <string>
#include <vector>

#include "framework/FieldValidation.h"
#include "model/ModelRecords.h"

struct EditorControl {
    std::string text;                // edit text, label or heading
    std::vector<std::string> items;  // list rows or combo choices
    int position = 0;                // combo selection or trackbar position
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

class FunctionEditorForm : public CDialogFieldHost {
public:
    // The controls of the template that edits `kind`.
    explicit FunctionEditorForm(FunctionKind kind);

    int TemplateId() const { return templateId_; }
    bool Has(int id) const { return controls_.count(id) != 0; }
    // The ids of every control, ascending.
    std::vector<int> ControlIds() const;
    // A control of the template; asking for one it does not have is a wiring fault.
    EditorControl& Control(int id);
    const EditorControl& Control(int id) const;
    // Present, shown and enabled.
    bool IsActive(int id) const;
    std::vector<std::string>& Rows() { return Control(240).items; }
    const std::vector<std::string>& Rows() const { return Control(240).items; }

    // 1 when OK stored or deleted the function, 0 when it was cancelled, -1 while the dialog is open.
    int endResult = -1;
    // The control given the focus with its text selected after a refusal, 0 for none.
    int focusedControl = 0;
    pellora::OwnerId owner = 0;

    // CDialogFieldHost
    bool HasItem(int itemId) const override { return Has(itemId); }
    std::string ItemText(int itemId, std::size_t maxLength) const override;
    void FocusAndSelectAll(int itemId) override { focusedControl = itemId; }
    pellora::OwnerId Owner() const override { return owner; }

private:
    int templateId_;
    std::map<int, EditorControl> controls_;
};

// The template that edits a kind.
int FunctionEditorTemplate(FunctionKind kind);

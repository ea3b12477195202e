#pragma once
// The list of the Type page of the Analysis Settings in which the user picks the step a transient run
// starts from: step 1 (from the initial conditions), or the step after one whose results the last run
// of the data file saved and which are still there. Each item shows the step, its increment and the
// elapsed time at its end.

#include <vector>

#include "model/StartStep.h"
#include "platform/qt/Dialog.h"

class CStartStepComboBox {
public:
    virtual ~CStartStepComboBox() = default;
    virtual void Fill(pellora::Dialog& dialog) = 0;
    virtual void OnSelect() = 0;
    virtual int GetStartStep() const = 0;
    virtual int SetStartStep(int step) = 0;
    virtual void FixDefault() = 0;
    virtual bool IsStepAvailable(int step) const = 0;
    virtual void AddItem(int step, float increment, float elapsed) = 0;
};

// Works on the model's starting step and the combo box 202 of the dialog it was last filled for.
class CPelloraStartStepComboBox : public CStartStepComboBox {
public:
    static constexpr int kComboId = 202;

    // Rebuilds the items from the model's time steps and the steps the data file saved, and selects
    // the model's starting step (the first item when it is not offered).
    void Fill(pellora::Dialog& dialog) override;
    // Takes the chosen item's step as the starting step when it differs.
    void OnSelect() override;
    int GetStartStep() const override;
    // Step 1, or a step whose previous step has results: the starting step, 1. Otherwise 0 and nothing
    // changes.
    int SetStartStep(int step) override;
    void FixDefault() override;
    bool IsStepAvailable(int step) const override;
    void AddItem(int step, float increment, float elapsed) override;

    const std::vector<StartStepItem>& Items() const { return items_; }

private:
    pellora::Dialog* dialog_ = nullptr;
    std::vector<StartStepItem> items_;
};

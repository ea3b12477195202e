#pragma once
// A fresh model and function editor for each test: functions put into the model's tables, the editor
// opened on one of them, and the texts of the messages it showed.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/StringTable.h"
#include "functions/FunctionEditorForm.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionWorkingCurve.h"
#include "model/FunctionSectionReader.h"
#include "model/RecordBlock.h"
#include "support/FunctionRecords.h"
#include "support/ModelFixture.h"

namespace pellora::test {

class FunctionEditorTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ResetEditorState();
    }
    void TearDown() override {
        ResetEditorState();
        ReleaseModelTables(Model());
        ModelFixture::TearDown();
    }

    // Puts function `number` of `kind` with the given points into the model (the table grows to it).
    static FunctionCurve& PutFunction(FunctionKind kind, int number, std::initializer_list<XY> points,
                                      float saturated = 0.0f, float compressibility = 0.0f) {
        return PutTestFunction(kind, number, std::vector<XY>(points), saturated, compressibility);
    }

    // Opens the editor on function `number` of `kind` (a new function when the table has none).
    FunctionEditorForm& Open(FunctionKind kind, int number) {
        ResetEditorState();
        EditorState().kind = kind;
        EditorState().number = number;
        form_ = std::make_unique<FunctionEditorForm>(kind);
        LoadFunctionIntoEditor(*form_, Model().Functions(kind));
        return *form_;
    }
    FunctionEditorForm& Form() { return *form_; }

    // The list rows as (x, y) pairs.
    std::vector<std::pair<double, double>> ListedPoints() const {
        std::vector<std::pair<double, double>> points;
        for (const std::string& row : form_->Rows()) {
            double x = 0.0, y = 0.0;
            EXPECT_TRUE(ReadFunctionRow(row, x, y)) << row;
            points.emplace_back(x, y);
        }
        return points;
    }
    void SetRows(std::initializer_list<XY> points) {
        form_->Rows().clear();
        int number = 1;
        for (const XY& p : points) form_->Rows().push_back(FormatFunctionRow(number++, p.x, p.y));
    }

    // The texts shown since the last call, and whether exactly one message with `id` was shown.
    std::vector<std::string> TakeShown() {
        std::vector<std::string> texts = Sink().Texts();
        Sink().Clear();
        return texts;
    }
    static std::string Text(int id) { return LoadProgramString(id); }

private:
    std::unique_ptr<FunctionEditorForm> form_;
};

}  // namespace pellora::test

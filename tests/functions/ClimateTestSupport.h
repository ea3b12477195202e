#pragma once
// A fresh model whose climate set the editor opens on, days built from short value lists, and the
// texts of the messages shown.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/StringTable.h"
#include "functions/ClimateEditor.h"
#include "model/ModelStore.h"
#include "model/TableMemory.h"
#include "support/ModelFixture.h"

namespace pellora::test {

inline constexpr float M = kMissingClimateValue;

class ClimateEditorTest : public ModelFixture {
protected:
    void TearDown() override {
        if (editor.IsOpen()) editor.Cancel();
        ReleaseModelTables(Model());
        ModelFixture::TearDown();
    }

    static ClimateDataSet& Set() { return Model().climate; }

    // Puts days 1..n, each with the given values, into the model's set.
    static void PutDays(int n, const ClimateValues& values) {
        Set().days.SetCount(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            ClimateDay& day = Set().days[static_cast<std::size_t>(i)];
            day.day = i + 1;
            day.maxTemperature = values[0];
            day.minTemperature = values[1];
            day.maxHumidity = values[2];
            day.minHumidity = values[3];
            day.windSpeed = values[4];
            day.precipitation = values[5];
            day.energy = values[6];
        }
    }
    ClimateValues Row(int day) const { return ValuesOfDay(editor.Rows()[static_cast<std::size_t>(day - 1)]); }

    // The message texts shown since the last call.
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts = Sink().Texts();
        Sink().Clear();
        return texts;
    }
    static std::string Text(int id) { return LoadProgramString(id); }

    ClimateEditor editor;
};

}  // namespace pellora::test

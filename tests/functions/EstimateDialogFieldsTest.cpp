// The checks of the thermal and leaf area index estimate dialogs' OK.

#include <map>
#include <string>
#include <vector>

#include "functions/EstimateDialogFields.h"
#include "functions/FunctionTestSupport.h"

using namespace pellora::test;

namespace {

// The estimate dialog's fields by id.
class Fields : public CDialogFieldHost {
public:
    // The map decides which controls the dialog has as well as what they hold. It is taken by
    // value and moved in, so a case can build its texts in place.
    explicit Fields(std::map<int, std::string> texts) : texts_(std::move(texts)) {}
    // An id with an empty text still counts as a control, one left blank; only an id without an
    // entry is missing from the dialog.
    bool HasItem(int id) const override { return texts_.count(id) != 0; }
    std::string ItemText(int id, std::size_t maxLength) const override {
        auto found = texts_.find(id);
        // A missing control reads as empty text. Starting at 0, substr is valid for an empty text
        // too and merely cuts a longer one to maxLength.
        return found == texts_.end() ? std::string() : found->second.substr(0, maxLength);
    }
    // Keeps only the latest id, which the tests compare with the control named by the refusal.
    void FocusAndSelectAll(int id) override { focused = id; }
    pellora::OwnerId Owner() const override { return 0; }
    int focused = 0;

private:
    std::map<int, std::string> texts_;
};

}  // namespace

TEST_F(FunctionEditorTest, ThermalEstimateFieldsAreCheckedInOrderBeforeAnythingIsEstimated) {
    struct Case {
        const char* what;
        // Picks the dialog: true gives one with a minimum and a mineral conductivity, false one
        // with a mineral specific heat and no minimum.
        bool conductivity;
        // Handed to the reader as an argument, not as a field's text; 0 means that no function is
        // selected.
        int source;
        // Kept as typed text so that cases can hold blanks, letters and fractions. The minimum is
        // ignored when conductivity is false.
        std::string minimum, maximum, points, mineral;
        int refused;  // the control focused, -1 when accepted
        const char* message;
    } cases[] = {
        {"accepted", true, 1, "0", "0.4", "5", "3.0", -1, ""},
        {"specific heat has no minimum", false, 2, "", "0.3", "4", "800", -1, ""},
        {"no function", true, 0, "0", "0.4", "5", "3", kEstimateSourceId,
         "A vol. water content function must be selected."},
        {"minimum not a number", true, 1, "a", "0.4", "5", "3", kEstimateMinimumId,
         "Data value must be a valid floating point number."},
        {"maximum empty", true, 1, "0", "", "5", "3", kEstimateMaximumId,
         "Data value must be a valid floating point number."},
        {"points not whole", true, 1, "0", "0.4", "2.5", "3", kEstimatePointsId,
         "Data value must be an integer > 0."},
        {"mineral 0", true, 1, "0", "0.4", "5", "0", kMineralConductivityId,
         "Data value must be a valid floating point number > 0."},
        {"maximum at the minimum", true, 1, "0.4", "0.4", "5", "3", kEstimateMinimumId,
         "Maximum value must be greater than minimum value."},
        {"specific heat maximum 0", false, 1, "", "0", "5", "800", kEstimateMaximumId,
         "Maximum value must be greater than minimum value."},
        {"one point", true, 1, "0", "0.4", "1", "3", kEstimatePointsId,
         "Functions to view must contain a data point."},
        {"two points", false, 1, "", "0.4", "2", "800", kEstimatePointsId,
         "An estimate needs at least 3 points."},
        {"as many points as a function takes", true, 1, "0", "0.4", "20000", "3", -1, ""},
        {"one point more", true, 1, "0", "0.4", "20001", "3", kEstimatePointsId,
         "An estimate can make at most 20000 points, as many as a function takes."},
        {"two hundred million points", false, 1, "", "0.4", "200000000", "800", kEstimatePointsId,
         "An estimate can make at most 20000 points, as many as a function takes."},
    };
    for (const Case& c : cases) {
        const int mineral = c.conductivity ? kMineralConductivityId : kMineralSpecificHeatId;
        std::map<int, std::string> texts = {
            {kEstimateMaximumId, c.maximum}, {kEstimatePointsId, c.points}, {mineral, c.mineral}};
        // Without this entry HasItem answers false for the minimum, which a blank text would not
        // do. The lower bound is then 0, so a specific heat maximum of "0" is refused as not
        // greater.
        if (c.conductivity) texts[kEstimateMinimumId] = c.minimum;
        Fields fields(texts);
        // A new request for each case, so nothing read in an earlier one can affect the checks
        // below.
        ThermalEstimateRequest request;
        // The sink keeps its messages between cases; clearing it here leaves only those of this
        // call.
        Sink().Clear();
        EXPECT_EQ(ReadThermalEstimateFields(fields, c.conductivity, c.source, request), c.refused) << c.what;
        if (c.refused < 0) {
            EXPECT_TRUE(Sink().Texts().empty()) << c.what;
            EXPECT_EQ(request.waterContentFunction, c.source);
            EXPECT_EQ(request.pointCount, std::stoi(c.points));
            EXPECT_FLOAT_EQ(request.mineralValue, std::stof(c.mineral));
            EXPECT_FLOAT_EQ(request.maximumContent, std::stof(c.maximum));
            // Holds for all accepted cases because their minimum is either "0" or absent. An
            // accepted case with another minimum would need its own expected value.
            EXPECT_FLOAT_EQ(request.minimumContent, 0.0f);
        } else {
            // Comparing whole vectors also requires that exactly one message was shown.
            EXPECT_EQ(Sink().Texts(), std::vector<std::string>{c.message}) << c.what;
            EXPECT_EQ(fields.focused, c.refused) << c.what;
            // A refusal must leave the request unfilled even when the points were valid: with
            // mineral "0" the points "5" are good, yet pointCount stays 0.
            EXPECT_EQ(request.pointCount, 0) << c.what << ": nothing read";
        }
    }
}

// Pins the limits from both sides: a season of one day (150 to 150) is accepted and 201 to 200
// refused, 20000 points are accepted and 20001 refused.
TEST_F(FunctionEditorTest, LeafAreaIndexFieldsNeedASeasonAndTwoPoints) {
    struct Case {
        std::string first, last, points;
        int refused;
        const char* message;
    } cases[] = {
        {"100", "200", "366", -1, ""},
        {"150", "150", "10", -1, ""},
        {"0", "200", "10", kFirstSeasonDayId, "Data value must be an integer > 0."},
        {"100", "", "10", kLastSeasonDayId, "Data value must be an integer > 0."},
        {"100", "200", "-3", kEstimatePointsId, "Data value must be an integer > 0."},
        {"201", "200", "10", kLastSeasonDayId, "Last day must be greater than first day"},
        {"100", "200", "1", kEstimatePointsId, "A leaf area index estimate needs at least 2 points."},
        {"100", "200", "20000", -1, ""},
        {"100", "200", "20001", kEstimatePointsId,
         "An estimate can make at most 20000 points, as many as a function takes."},
    };
    for (const Case& c : cases) {
        // All three controls exist in each case, so the empty last day is a blank field and gets
        // the message for a bad integer.
        Fields fields(
            {{kFirstSeasonDayId, c.first}, {kLastSeasonDayId, c.last}, {kEstimatePointsId, c.points}});
        LeafAreaIndexEstimateRequest request;
        Sink().Clear();
        // The grass quality comes in as an argument, and an accepted request must carry it along
        // with the days.
        EXPECT_EQ(ReadLeafAreaIndexFields(fields, GrassQuality::Excellent, request), c.refused) << c.first;
        if (c.refused < 0) {
            EXPECT_EQ(request.firstDay, std::stoi(c.first));
            EXPECT_EQ(request.lastDay, std::stoi(c.last));
            EXPECT_EQ(request.quality, GrassQuality::Excellent);
        } else {
            EXPECT_EQ(Sink().Texts(), std::vector<std::string>{c.message}) << c.first << "/" << c.last;
            EXPECT_EQ(fields.focused, c.refused);
        }
    }
}

// The field's format is kept while its text reads back as the same float. With "%2.1f", 100 gives
// "100.0", but 12.34 would become "12.3" and 0.04 "0.0", so those two are written with more
// digits.
TEST(RememberedParameterText, KeepsTheFieldsFormatUnlessItWouldChangeTheValue) {
    const struct {
        const char* format;
        float value;
        const char* text;
    } cases[] = {
        {"%2.1f", 100.0f, "100.0"}, {"%2.1f", 0.1f, "0.1"},   {"%1.4f", 2.0f, "2.0000"},
        {"%2.1f", 12.34f, "12.34"}, {"%2.1f", 0.04f, "0.04"}, {"%1.4f", 1.23456f, "1.23456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RememberedParameterText(c.format, c.value), c.text) << c.value;
        // Exact equality is intended: the text must give back the identical float, as "0.1" does
        // for 0.1f, so that remembering a value never shifts it.
        EXPECT_EQ(std::strtof(RememberedParameterText(c.format, c.value).c_str(), nullptr), c.value);
    }
}

// The climate paste parser and the climate import against mutated copies of good text: fields replaced
// by extreme numbers (nan, inf, 1e308, huge day numbers), separators dropped and added, bytes flipped,
// lines dropped, doubled and cut short. Nothing crashes (the test build runs under the sanitizers);
// every stored day obeys the editor's rules; a refused import leaves the model and the working copy as
// they were. Cases per parser: PELLORA_FUZZ_CASES (300 by default), seed moved on by PELLORA_FUZZ_SEED.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "framework/TempFolder.h"
#include "functions/ClimateClipboard.h"
#include "functions/ClimateImport.h"
#include "functions/ClimateTestSupport.h"
#include "support/FuzzCases.h"

using namespace pellora::test;

namespace {

// One to four mutations of climate text, drawn from `random`.
std::string MutateClimateText(const std::string& text, std::mt19937& random) {
    // Several numbers sit past the limits of the types: `2147483648` and `-2147483649` are one
    // beyond a 32-bit int, `1e308` overflows a float and `1e-320` is subnormal even as a double.
    // The heading words can plant the start of a set inside another one.
    static const std::vector<const char*> kFields = {
        "nan", "-nan", "inf", "-inf", "1e308", "-1e39", "1e-320", "0", "-1", "99999", "100000", "2147483648",
        "-2147483649", "", "x", "CLIMATE", "CLIMATE 99999999999 big", "1111111", "9"};
    return MutateText(text, random, kFields);
}

// The marker is a large finite number, so `isfinite` accepts it. The range rules below must leave
// it out by this comparison, or a missing humidity would count as out of range.
bool Present(float v) {
    return v != kMissingClimateValue;
}

// Why the working rows break the editor's rules, or empty when they keep them.
std::string BrokenRule(const ClimateEditor& editor) {
    if (editor.RowCount() > kMaxClimateDay) return "too many days";
    for (int i = 0; i < editor.RowCount(); ++i) {
        const ClimateDay& day = editor.Rows()[static_cast<std::size_t>(i)];
        const ClimateValues v = ValuesOfDay(day);
        const std::string where = "day " + std::to_string(i + 1) + ": ";
        // Row i must be day i + 1, which also catches a gap that was not filled.
        if (day.day != i + 1) return where + "numbered " + std::to_string(day.day);
        // Tested before the ranges, because comparisons with nan are false and would let it slip
        // through them.
        for (float value : v)
            if (!std::isfinite(value)) return where + "not finite";
        for (int k : {2, 3})
            if (Present(v[k]) && (v[k] < 0 || v[k] > 100)) return where + "humidity out of range";
        for (int k : {4, 5, 6})
            if (Present(v[k]) && v[k] < 0) return where + "negative value";
        for (int k : {0, 2})
            if (Present(v[k]) && Present(v[k + 1]) && v[k] < v[k + 1]) return where + "maximum below minimum";
    }
    return {};
}

// A fuzz seed of 0 gives 11 and 12 for the two tests, and 1 gives 1000014 and 1000015, so
// neighbouring seeds do not share a start.
unsigned Seed(unsigned own) {
    return own + 1000003u * FuzzSeed(0u);
}

class ClimateFuzzTest : public ClimateEditorTest {
protected:
    // Declared before `path_`, whose initializer uses it; members are built in this order.
    TempFolder folder_;
    std::string path_ = folder_.File("climate.qnd");
};

}  // namespace

TEST_F(ClimateFuzzTest, MutatedPastedTextStoresOnlyDaysThatKeepTheRules) {
    std::string good = "Day,Tmax,Tmin,RHmax,RHmin,Wind,Rain,Energy\r\n";
    for (int d = 1; d <= 40; ++d)
        good += std::to_string(d) + "\t" + std::to_string(10 + d % 7) + ";" + std::to_string(d % 5) + ",95 40 " +
                std::to_string(d % 3) + ".5\t" + (d % 4 ? "0" : "") + "\t12.5\r\n";
    std::mt19937 random(Seed(11));
    const int cases = FuzzCaseCount();
    int refused = 0;
    for (int k = 0; k < cases; ++k) {
        const std::string text = MutateClimateText(good, random);
        ASSERT_TRUE(editor.Open(Set()));
        // Modifiers other than the neutral ones send the pasted values through the way back as
        // well: an energy of 12.5 at 0.5 % is stored as 2500. The rules are then checked on the
        // stored values.
        ASSERT_EQ(editor.ApplyModifierFields({"2", "-1", "5", "0", "50", "200", "0.5"}), -1);
        Sink().Clear();
        const ClimatePasteResult result = PasteClimateRows(editor, text);
        refused += result.refused > 0 ? 1 : 0;
        // One message for the paste, however many lines it refuses.
        EXPECT_EQ(Sink().Count(), result.refused > 0 ? 1u : 0u) << "case " << k;
        const std::string broken = BrokenRule(editor);
        EXPECT_EQ(broken, "") << "case " << k;
        editor.Cancel();
        // `HasFailure` stays true once a check has failed, so the loop ends at the first bad input
        // and prints it for repeating.
        if (HasFailure()) {
            ADD_FAILURE() << "the failing input:\n" << text;
            break;
        }
    }
    std::printf("climate paste: %d cases, %d refused rows in some\n", cases, refused);
}

TEST_F(ClimateFuzzTest, AMutatedFileImportsWholeOrChangesNothing) {
    std::string good = "ANALYSIS 1\r\nCLIMATE 1 Saskatoon\r\n52.1 2 3 4\r\n0 2\r\n1 1 2001 30\r\n"
                       "1 0 0 0 100 50 100\r\n";
    for (int d = 1; d <= 30; ++d)
        good += std::to_string(d) + " " + std::to_string(20 + d % 9) + " 10 90 40 3 " + std::to_string(d % 4) +
                " 12 " + (d % 5 ? "1111111" : "1100110") + "\r\n";
    good += "CLIMATE 2\r\n40 1 1 1\r\n-1 1\r\n6 1 1999 1\r\n0 0 0 0 100 100 100\r\n1 30 15 80 30 2 1 0 1111110\r\n";
    std::mt19937 random(Seed(12));
    const int cases = FuzzCaseCount();
    int refused = 0;
    PutDays(3, {5, 4, 50, 40, 1, 1, 1});
    std::strcpy(Set().description, "mine");
    for (int k = 0; k < cases; ++k) {
        const std::string text = MutateClimateText(good, random);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read. Binary mode keeps the line ends as the mutation left them.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
        ASSERT_TRUE(editor.Open(Set()));
        Sink().Clear();
        std::vector<ClimateSetChoice> sets;
        const bool listed = ListClimateSets(path_, sets);
        EXPECT_EQ(Sink().Count(), listed ? 0u : 1u) << "case " << k;
        for (std::size_t i = 0; listed && i < sets.size(); ++i) {
            EXPECT_GE(sets[i].number, 0);
            EXPECT_FALSE(sets[i].name.empty());
            // Strictly rising numbers rule out duplicates, so a number names a single set.
            if (i > 0) {
                EXPECT_LT(sets[i - 1].number, sets[i].number);
            }
        }
        // A successful listing has to hold at least one set, as its size divides here. After a
        // failed one the import still runs, with number 1.
        const int chosen = listed ? sets[static_cast<std::size_t>(k) % sets.size()].number : 1;
        Sink().Clear();
        if (ImportClimateSet(path_, chosen, editor)) {
            EXPECT_EQ(Sink().Count(), 0u) << "case " << k;
            // On success the model's days and the working rows have to match byte for byte.
            ASSERT_EQ(editor.Rows().Count(), Set().days.Count());
            EXPECT_EQ(std::memcmp(editor.Rows().Data(), Set().days.Data(), Set().days.Count() * sizeof(ClimateDay)), 0);
        } else {
            ++refused;
            EXPECT_LE(Sink().Count(), 1u) << "case " << k;
            EXPECT_STREQ(Set().description, "mine") << "case " << k;
            EXPECT_EQ(editor.RowCount(), 3) << "case " << k;
            ASSERT_EQ(Set().days.Count(), 3u) << "case " << k;
            EXPECT_EQ(ValuesOfDay(Set().days[2]), (ClimateValues{5, 4, 50, 40, 1, 1, 1})) << "case " << k;
        }
        // Cancel takes back a successful import too, so the next case starts from the same three
        // days and description.
        editor.Cancel();
        EXPECT_STREQ(Set().description, "mine") << "case " << k;
        EXPECT_EQ(Set().days.Count(), 3u) << "case " << k;
        if (HasFailure()) {
            ADD_FAILURE() << "the failing input:\n" << text;
            break;
        }
    }
    std::printf("climate import: %d cases, %d refused\n", cases, refused);
}

// The function paste parser and the function import reader against mutated copies of good text
// (tests/support/FuzzCases.h): nothing crashes under the sanitizers; a paste adds finite points that
// keep the kind's rules or changes nothing; an import reads whole functions or reports and imports
// nothing. Cases per reader: PELLORA_FUZZ_CASES (300 by default), seed moved on by PELLORA_FUZZ_SEED.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "framework/TempFolder.h"
#include "functions/FunctionEditorCommands.h"
#include "functions/FunctionImport.h"
#include "functions/FunctionTestSupport.h"
#include "support/FuzzCases.h"

using namespace pellora::test;

namespace {

// Mutations of function text: fields replaced by extreme numbers and by keywords.
std::string Mutate(const std::string& text, std::mt19937& random) {
    // The numbers sit at the edges of the types: 1e308 fits a double but not a float, 1e-320 is
    // below the smallest normal double, and 2147483648 is one more than a 32-bit int holds. The
    // empty field and the keywords upset the line structure instead.
    static const std::vector<const char*> kFields = {
        "nan", "-nan", "inf",        "-inf", "1e308", "-1e39",     "1e-320",   "0", "-1",
        "255", "256",  "2147483648", "",     "x",     "KFUNCTION", "FILEINFO", "9"};
    return MutateText(text, random, kFields);
}

// Keeps the two tests on different random sequences, through their own numbers 21 and 22, and
// moves both when the environment asks for another run. A FuzzSeed of 0 gives 21 itself, a
// FuzzSeed of 1 gives 1000024. Overflow merely wraps, as the type is unsigned.
unsigned Seed(unsigned own) {
    return own + 1000003u * FuzzSeed(0u);
}

}  // namespace

TEST_F(FunctionEditorTest, MutatedPastedPointsAreAddedWholeAndWithinTheRulesOrNotAtAll) {
    std::string good;
    // Thirty lines from "-3,0.2" to "-90;0.4", with both separators and y from 0.1 to 0.9.
    // Unmutated, they would all keep the modifier's range of 0 to 1 and miss the x of the row
    // already listed.
    for (int i = 1; i <= 30; ++i)
        good += std::to_string(-i * 3) + (i % 2 ? "," : ";") + "0." + std::to_string(i % 9 + 1) + "\r\n";
    std::mt19937 random(Seed(21));
    const int cases = FuzzCaseCount();
    int refused = 0;
    for (int k = 0; k < cases; ++k) {
        const std::string text = Mutate(good, random);
        Open(FunctionKind::Modifier, 1);
        SetRows({{0.5, 0.5}});
        ASSERT_EQ(BuildCurveFromList(Form()), 1);
        // Messages from the set-up are dropped, so the count below belongs to the paste alone: one
        // message for a refusal, none otherwise.
        Sink().Clear();
        const int added = PasteFunctionRows(Form(), text);
        refused += added < 0 ? 1 : 0;
        EXPECT_EQ(Sink().Count(), added < 0 ? 1u : 0u) << "case " << k;
        EXPECT_EQ(Form().Rows().size(), 1u + static_cast<std::size_t>(std::max(added, 0))) << "case " << k;
        // Starting below every finite number lets the first row pass; after that x must strictly
        // rise, which also rules out duplicates. A NaN fails this comparison and the range check
        // on y, since comparisons with NaN are false.
        double last = -INFINITY;
        for (const std::string& row : Form().Rows()) {
            double x = 0.0, y = 0.0;
            ASSERT_TRUE(ReadFunctionRow(row, x, y)) << "case " << k << ": " << row;
            EXPECT_GT(x, last) << "case " << k;
            EXPECT_TRUE(y >= 0.0 && y <= 1.0) << "case " << k;
            last = x;
        }
        // Stops at the first bad case and prints its text, so the failure can be repeated without
        // the random sequence.
        if (HasFailure()) {
            ADD_FAILURE() << "the failing input:\n" << text;
            break;
        }
    }
    std::printf("function paste: %d cases, %d refused\n", cases, refused);
}

TEST_F(FunctionEditorTest, AMutatedFileImportsWholeFunctionsOrReportsAndImportsNothing) {
    TempFolder folder;
    const std::string path = folder.File("other.qnd");
    const std::string good =
        " FILEINFO\r\n PELLORA 5.20\r\n KFUNCTION      2\r\n"
        "     1     3  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0   1.0000e-05     0     "
        "0\r\n"
        " Silty sand K\r\n  -1.0000e+02  +1.0000e-09\r\n  -5.0000e+00  +2.0000e-06\r\n  +0.0000e+00  "
        "+1.0000e-05\r\n"
        "     2     2  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0   2.0000e-05     0     "
        "0\r\n"
        " Clay K\r\n  -1.0000e+01  +1.0000e-08\r\n  +0.0000e+00  +2.0000e-05\r\n SFUNCTION      0\r\n";
    std::mt19937 random(Seed(22));
    const int cases = FuzzCaseCount();
    int refused = 0, imports = 0;
    for (int k = 0; k < cases; ++k) {
        const std::string text = Mutate(good, random);
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the reader opens it. Binary mode keeps the mutated bytes and line ends as
        // they are.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        ReleaseModelTables(Model());
        // Function 1 exists before each import, so appended functions have to continue from number
        // 2.
        PutFunction(FunctionKind::Conductivity, 1, {{-1, 1e-6}, {0, 1e-5}});
        Sink().Clear();
        ImportedFunctions imported;
        const int read = ReadFunctionsFromDataFile(path, FunctionKind::Conductivity, imported);
        ASSERT_NE(read, 0) << "case " << k;
        if (read < 0) {
            ++refused;
            EXPECT_EQ(Sink().Count(), 1u) << "case " << k;
            EXPECT_EQ(imported.Count(), 0) << "case " << k;
        }
        std::vector<int> all;
        for (int n = 1; n <= 255; ++n) all.push_back(n);
        // Called after a refused read as well, when there is nothing to append and the table must
        // stay in order.
        const int first =
            AppendImportedFunctions(Model().Functions(FunctionKind::Conductivity), imported, all);
        const FunctionTable& table = Model().Functions(FunctionKind::Conductivity);
        if (first > 0) ++imports;
        for (std::size_t i = 0; i < table.Count(); ++i) {
            const FunctionCurve& f = table[i];
            EXPECT_EQ(f.number, i + 1) << "case " << k;
            EXPECT_GE(f.pointCount, 0) << "case " << k;
            if (f.pointCount > 0) {
                ASSERT_TRUE(f.points) << "case " << k;
            }
            if (f.points) {
                // A damaged count must not claim more points than were allocated, or later loops
                // over pointCount would read past the array.
                EXPECT_LE(static_cast<std::uint32_t>(f.pointCount), f.points.capacity) << "case " << k;
            }
        }
        if (HasFailure()) {
            ADD_FAILURE() << "the failing input:\n" << text;
            break;
        }
    }
    std::printf("function import: %d cases, %d refused, %d imported\n", cases, refused, imports);
}

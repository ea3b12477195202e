// The examples as the definition program keeps them: each ships its page file beside its data file,
// opens without a message and saves again to the same page file and a data file of the same words and
// numbers (the data files are the solver tests' models, whose time rows carry fewer digits); and the
// data file saved again is solved to the same results as the shipped one. With PELLORA_RESAVE_EXAMPLES
// set, the first test writes the page files the program saved beside the examples instead (how they are
// made).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Solves `model` in its folder as a batch run; the solver's exit code.
int Solve(const fs::path& model) {
    const std::string command = "cd '" + model.parent_path().string() + "' && QT_QPA_PLATFORM=offscreen '" +
                                PELLORA2_DIR + "/Pellora2' '" + model.filename().string() +
                                "' 0 0 /s /x >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where two result texts differ: the first token that is not the same word and not the same number
// within a relative 1e-6 (the solver's own rounding of its input); empty when they agree.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string x, y;
    for (int token = 0;; ++token) {
        const bool moreLeft = static_cast<bool>(left >> x), moreRight = static_cast<bool>(right >> y);
        if (!moreLeft || !moreRight)
            return moreLeft == moreRight ? std::string() : "lengths differ at token " + std::to_string(token);
        if (x == y) continue;
        char* endX = nullptr;
        char* endY = nullptr;
        const double u = std::strtod(x.c_str(), &endX), v = std::strtod(y.c_str(), &endY);
        if (*endX || *endY || std::fabs(u - v) > 1e-6 * std::max({std::fabs(u), std::fabs(v), 1e-12}))
            return "token " + std::to_string(token) + ": " + x + " against " + y;
    }
}

// The lines of a saved text without the save's own date and time stamps.
std::vector<std::string> LinesWithoutStamps(const fs::path& path) {
    std::istringstream in(ReadAll(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos &&
            (line.compare(start, 9, "DATESTAMP") == 0 || line.compare(start, 9, "TIMESTAMP") == 0))
            continue;
        lines.push_back(line);
    }
    return lines;
}

class ResavedExamplesTest : public DefineWindowTest {};

TEST_F(ResavedExamplesTest, EachExampleShipsItsPageFileAndSavesAgainToTheSameFiles) {
    ASSERT_TRUE(Open());
    const bool refresh = std::getenv("PELLORA_RESAVE_EXAMPLES") != nullptr;
    TempFolder folder;
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(PELLORA_EXAMPLES)) {
        if (entry.path().extension() != ".qnd") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++examples;
        const fs::path page = fs::path(entry.path()).replace_extension(".qn2");
        if (!refresh) EXPECT_TRUE(fs::exists(page)) << "the page file ships with the data file";
        const fs::path shipped = fs::path(folder.Path()) / "shipped" / name / (name + ".qnd");
        const fs::path saved = fs::path(folder.Path()) / "saved" / name / (name + ".qnd");
        fs::create_directories(shipped.parent_path());
        fs::create_directories(saved.parent_path());
        fs::copy_file(entry.path(), shipped);
        if (fs::exists(page)) fs::copy_file(page, fs::path(shipped).replace_extension(".qn2"));
        InstallDefineFileChoosers({[&] { return shipped.string(); }, [&] { return saved.string(); }});
        sink_->Clear();
        DefineOnCmdMsg(ID_FILE_OPEN);
        ASSERT_EQ(Model().dataFilePath, shipped.string());
        if (!refresh) EXPECT_EQ(sink_->Texts(), std::vector<std::string>{}) << "opened without a message";
        DefineOnCmdMsg(ID_FILE_SAVE_AS);
        ASSERT_EQ(Model().dataFilePath, saved.string());
        const fs::path madePage = fs::path(saved).replace_extension(".qn2");
        ASSERT_TRUE(fs::exists(madePage));
        if (refresh) {
            fs::copy_file(madePage, page, fs::copy_options::overwrite_existing);
            continue;
        }
        EXPECT_EQ(LinesWithoutStamps(madePage), LinesWithoutStamps(page));
        EXPECT_EQ(FirstDifference(ReadAll(saved), ReadAll(entry.path())), "") << "the data file";
    }
    EXPECT_EQ(examples, 5);
}

TEST_F(ResavedExamplesTest, EachExampleSavedAgainSolvesToTheSameResults) {
    ASSERT_TRUE(Open());
    TempFolder folder;
    for (const auto& entry : fs::directory_iterator(PELLORA_EXAMPLES)) {
        if (entry.path().extension() != ".qnd") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const fs::path shipped = fs::path(folder.Path()) / "shipped" / name / (name + ".qnd");
        const fs::path resaved = fs::path(folder.Path()) / "resaved" / name / (name + ".qnd");
        fs::create_directories(shipped.parent_path());
        fs::create_directories(resaved.parent_path());
        fs::copy_file(entry.path(), shipped);
        const fs::path page = fs::path(entry.path()).replace_extension(".qn2");
        if (fs::exists(page)) fs::copy_file(page, fs::path(shipped).replace_extension(".qn2"));
        InstallDefineFileChoosers({[&] { return shipped.string(); }, [&] { return resaved.string(); }});
        DefineOnCmdMsg(ID_FILE_OPEN);
        ASSERT_EQ(Model().dataFilePath, shipped.string());
        DefineOnCmdMsg(ID_FILE_SAVE_AS);
        ASSERT_EQ(Model().dataFilePath, resaved.string());
        ASSERT_EQ(Solve(shipped), 0);
        ASSERT_EQ(Solve(resaved), 0);

        int compared = 0;
        for (const auto& result : fs::directory_iterator(shipped.parent_path())) {
            const std::string file = result.path().filename().string();
            if (file == name + ".qnd" || file == name + ".qn2") continue;
            const fs::path twin = resaved.parent_path() / file;
            ASSERT_TRUE(fs::exists(twin)) << file;
            EXPECT_EQ(FirstDifference(ReadAll(result.path()), ReadAll(twin)), "") << file;
            ++compared;
        }
        EXPECT_GT(compared, 0) << "the solver wrote results";
    }
}

}  // namespace

// The private temporary folder: which TMPDIR it is made under, and that a relative one never puts it
// below the working folder, which the results program changes while archives are open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// TMPDIR set (unset for null) for the life of the object, then put back as it was.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const char* value) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        Set(value);
    }
    ~ScopedTmpdir() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedTmpdir(const ScopedTmpdir&) = delete;
    ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;

private:
    static void Set(const char* value) {
        if (value)
            ::setenv("TMPDIR", value, 1);
        else
            ::unsetenv("TMPDIR");
    }
    std::optional<std::string> old_;
};

std::string OwnName() {
    return "pellora-" + std::to_string(::getuid());
}

TEST(TempFolderTest, OnlyAnAbsoluteTmpdirIsTaken) {
    struct Case {
        const char* tmpdir;
        const char* root;
    } cases[] = {
        {nullptr, "/tmp"},
        {"", "/tmp"},
        {"tmp", "/tmp"},
        {"./tmp", "/tmp"},
        {"../tmp", "/tmp"},
        {"~/tmp", "/tmp"},
        {"/var/work", "/var/work"},
        {"/var/work//", "/var/work"},
    };
    for (const Case& c : cases) {
        ScopedTmpdir tmpdir(c.tmpdir);
        EXPECT_EQ(pellora::PrivateTempFolderPath(), std::string(c.root) + "/" + OwnName())
            << (c.tmpdir ? c.tmpdir : "(unset)");
    }
}

TEST(TempFolderTest, ARelativeTmpdirMakesNoFolderBelowTheWorkingFolder) {
    char pattern[] = "/tmp/pellora-core-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path scratch = pattern;
    fs::create_directory(scratch / "tmp");
    const fs::path here = fs::current_path();
    fs::current_path(scratch);
    std::string folder;
    {
        ScopedTmpdir tmpdir("tmp");
        folder = pellora::PrivateTempFolder();
    }
    fs::current_path(here);
    const bool madeBelow = fs::exists(scratch / "tmp" / OwnName());
    fs::remove_all(scratch);
    EXPECT_FALSE(madeBelow);
    EXPECT_EQ(folder, "/tmp/" + OwnName());
}

}  // namespace

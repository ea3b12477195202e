#pragma once
// A fresh page for each test: the definition program's string table, a recording message sink, an
// empty profile, the built-in page settings, no custom strings and no hooks; and the helpers that
// write a page file to bytes and read bytes as a page file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "drawing/CustomStrings.h"
#include "drawing/DynText.h"
#include "drawing/PageDefaults.h"
#include "drawing/PageFileObjects.h"
#include "drawing/PageFileReader.h"
#include "drawing/PageFileWriter.h"
#include "drawing/PageHooks.h"
#include "drawing/PageSettings.h"
#include "framework/LineFile.h"
#include "framework/TempFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"

namespace pellora::test {

// The program's page as a fresh program has it.
inline void ResetPageState() {
    InstallObjectSections(nullptr);
    TheObjectSections().ResetObjects(ThePageSettings());
    ThePageSettings() = BuiltInPageSettings();
    ThePageHooks() = PageHooks{};
    ThePictureHooks() = PictureHooks{};
    TheCustomStrings() = CCustomStrings{};
    InstallProjectIdentificationSource(nullptr);
}

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        sink_ = std::make_shared<pellora::RecordingMessageSink>();
        scopedSink_ = std::make_unique<pellora::ScopedMessageSink>(sink_);
        profile_ = std::make_shared<pellora::MemoryProfileStore>();
        pellora::InstallProfileStore(profile_);
        ResetPageState();
    }
    void TearDown() override { ResetPageState(); }

    pellora::RecordingMessageSink& Sink() { return *sink_; }
    pellora::MemoryProfileStore& Profile() { return *profile_; }

    // The bytes WritePageFile gives for the settings and object sections.
    std::string WriteToBytes(const PageSettings& settings, PageFileObjectSections& objects) {
        const std::string path = folder_.File("written.qn2");
        int file = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        EXPECT_GE(file, 0);
        EXPECT_EQ(WritePageFile(file, settings, objects), 1);
        EXPECT_EQ(WriteLine(file, "clearbuf"), 1);
        ::close(file);
        return folder_.Read("written.qn2");
    }
    std::string WriteToBytes() { return WriteToBytes(ThePageSettings(), TheObjectSections()); }

    // Reads `bytes` as a page file with `read` (one of the readers, given the open file).
    template <class Reader>
    int ReadBytes(const std::string& bytes, Reader read) {
        folder_.Write("read.qn2", bytes);
        int file = ::open(folder_.File("read.qn2").c_str(), O_RDONLY);
        EXPECT_GE(file, 0);
        ResetLineReader();
        int result = read(file);
        ReadLine(file, "clearbuf");
        ::close(file);
        return result;
    }
    int ReadPageFile(const std::string& bytes, PageFileReadMode mode, PageSettings& settings,
                     PageFileObjectSections& objects) {
        return ReadBytes(bytes,
                         [&](int file) { return ReadPageFileSettings(file, mode, settings, objects); });
    }
    int ReadPageFile(const std::string& bytes, PageFileReadMode mode = PageFileReadMode::Full) {
        return ReadPageFile(bytes, mode, ThePageSettings(), TheObjectSections());
    }

    static std::string Fixture(const std::string& name) {
        std::ifstream in(std::string(PELLORA_FIXTURES) + "/page/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Lines joined with CR LF, each ended by one.
    static std::string Lines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }

    TempFolder folder_;

private:
    std::shared_ptr<pellora::RecordingMessageSink> sink_;
    std::unique_ptr<pellora::ScopedMessageSink> scopedSink_;
    std::shared_ptr<pellora::MemoryProfileStore> profile_;
};

}  // namespace pellora::test

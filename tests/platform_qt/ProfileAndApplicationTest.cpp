/*
 * Checks the profile store by writing values and reading them back through a second store on the
 * same folder, and by reading an INI file written by hand. The application object is then checked
 * for what it installs while it lives, what is back in place once it is destroyed, and how it
 * treats numbers under a comma locale. Temporary folders keep the store tests' files apart.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/DesktopApplication.h"
#include "platform/qt/QSettingsProfileStore.h"
#include "support/CommaLocale.h"
#include "support/QtTestApplication.h"

using namespace pellora;

TEST(QSettingsProfileStore, ValuesSurviveInAnIniFileUnderTheOrganisationFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string dir = folder.path().toStdString();
    // Holds a zero, a line feed (10) and a carriage return (13), bytes that would cut or split a
    // value kept as plain text.
    const std::vector<unsigned char> placement = {0, 1, 2, 255, 0, 44, 10, 13};
    const std::vector<std::string> texts = {"C:\\Models\\dam, upstream.qnd", "a = b; \"quoted\"",
                                            "  padded  ", "Überlauf °C", ""};
    {
        // The inner scope destroys this store before the next one opens the file, so the values
        // read below have been through the disk.
        QSettingsProfileStore store("PELLORA DEFINE v5", dir);
        EXPECT_EQ(store.FilePath(), dir + "/Morvane/PELLORA DEFINE v5.ini");
        EXPECT_TRUE(store.WriteInt("Settings", "UndoRedoLevel", -3));
        EXPECT_TRUE(store.WriteInt("Settings", "AutoStartSolve", 1));
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(store.WriteString("Recent File List", "File" + std::to_string(i + 1), texts[i]));
        EXPECT_TRUE(store.WriteBinary("General", "WindowPos", placement));
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "/Morvane/PELLORA DEFINE v5.ini")));

    QSettingsProfileStore reread("PELLORA DEFINE v5", dir);
    EXPECT_EQ(reread.GetInt("Settings", "UndoRedoLevel", 10), -3);
    EXPECT_EQ(reread.GetInt("Settings", "AutoStartSolve", 0), 1);
    EXPECT_EQ(reread.GetInt("Settings", "AutoExitSolve", 0), 0);  // missing: the default
    // The fifth text is empty and must come back empty, not as "none": a stored empty value
    // differs from a missing one.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reread.GetString("Recent File List", "File" + std::to_string(i + 1), "none"), texts[i]);
    EXPECT_EQ(reread.GetString("Recent File List", "File9", "none"), "none");
    std::vector<unsigned char> read;
    EXPECT_TRUE(reread.GetBinary("General", "WindowPos", read));
    EXPECT_EQ(read, placement);
    EXPECT_FALSE(reread.GetBinary("General", "BarState", read));

    // Another program's profile is another file.
    QSettingsProfileStore other("PELLORA CONTOUR v5", dir);
    EXPECT_EQ(other.GetInt("Settings", "UndoRedoLevel", 10), 10);
}

TEST(QSettingsProfileStore, HandEditedValuesReadSensibly) {
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath(QStringLiteral("Morvane")));
    QFile file(folder.filePath(QStringLiteral("Morvane/Test.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "twelve" is no number and 99999999999 does not fit a 32-bit int, so both give the caller's
    // default; the spaces around 1 are ignored.
    file.write("[Settings]\nUndoRedoLevel=twelve\nAutoStartSolve= 1 \nTitle=one, two\nHuge=99999999999\n");
    file.close();
    QSettingsProfileStore store("Test", folder.path().toStdString());
    EXPECT_EQ(store.GetInt("Settings", "UndoRedoLevel", 10), 10);
    EXPECT_EQ(store.GetInt("Settings", "AutoStartSolve", 0), 1);
    EXPECT_EQ(store.GetInt("Settings", "Huge", 7), 7);
    // QSettings reads an unquoted comma as a list separator, so the title arrives as two strings
    // and comes back joined without the space.
    EXPECT_EQ(store.GetString("Settings", "Title", ""), "one,two");
}

TEST(DesktopApplication, NamesTheProgramInstallsItsServicesAndRunsTheLoopUntilPostQuit) {
    int argc = 1;
    char name[] = "Pellora2";
    char* argv[] = {name, nullptr};
    auto before = CurrentMessageSink();
    {
        DesktopApplication app(argc, argv, "PELLORA SOLVE v5", false);
        EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Morvane"));
        EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("PELLORA SOLVE v5"));
        EXPECT_EQ(CurrentMessageSink().get(), &app.Sink());
        EXPECT_FALSE(app.Sink().IsAnswerable());
        EXPECT_NE(dynamic_cast<QSettingsProfileStore*>(CurrentProfileStore().get()), nullptr);
        EXPECT_TRUE(IsHeadlessPlatform());
        EXPECT_FALSE(ProgramArguments().empty());

        int order = 0, firstAt = 0;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { firstAt = ++order; }, Qt::QueuedConnection);
        // The lambda is already queued, so it runs first and sets firstAt to 1; then the loop ends
        // and Run returns the 7 given here.
        PostQuit(7);  // posted before the loop runs; what was queued before it runs first
        EXPECT_EQ(app.Run(), 7);
        EXPECT_EQ(firstAt, 1);
    }
    EXPECT_EQ(CurrentMessageSink(), before);
    EXPECT_EQ(dynamic_cast<QSettingsProfileStore*>(CurrentProfileStore().get()), nullptr);
}

// The application object takes the desktop's locale; the numbers of files and fields keep their point.
TEST(DesktopApplication, NumbersKeepTheirDecimalPointUnderADesktopLocaleWithAComma) {
    // Must come before the application object, which would otherwise start under another locale.
    pellora::test::ScopedCommaLocale comma;
    if (!pellora::test::ScopedCommaLocale::CommaIsTheDecimalPoint())
        GTEST_SKIP() << "no locale with a decimal comma can be had here";
    int argc = 1;
    char name[] = "Pellora1";
    char* argv[] = {name, nullptr};
    DesktopApplication app(argc, argv, "PELLORA DEFINE v5", false);
    char text[32];
    // With a decimal comma in force this would print "1,5 +2,50000e-01", and strtod would stop at
    // the point and return 2.
    std::snprintf(text, sizeof text, "%.1f %+12.5e", 1.5, 0.25);
    EXPECT_STREQ(text, "1.5 +2.50000e-01");
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
}

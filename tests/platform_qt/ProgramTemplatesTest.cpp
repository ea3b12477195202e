// Every dialog template of every program, built by the host as a user sees it: one control per line in
// the files, ids once per dialog, no mnemonic letter twice in a dialog, every caption within its
// rectangle in the dialog font, and lists that show whole lines with no scroll bar they did not ask for.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/ListBoxWidget.h"
#include "support/QtTestApplication.h"

namespace fs = std::filesystem;
using namespace pellora;

namespace {

struct TemplateFile {
    std::string path, text;
};

std::vector<TemplateFile> ProgramTemplateFiles() {
    const fs::path resources = fs::path(PELLORA_FIXTURES).parent_path().parent_path() / "resources";
    std::vector<TemplateFile> files;
    for (const auto& program : fs::directory_iterator(resources)) {
        if (!program.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(program.path())) {
            const std::string name = file.path().filename().string();
            if (name.size() < 12 || name.substr(name.size() - 12) != "dialogs.json") continue;
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            files.push_back({file.path().string(), text.str()});
        }
    }
    return files;
}

// The letter after a single '&', lower case; 0 for none.
char Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

QString Shown(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return s;
}

// What does not fit in one control, or "" when it fits.
std::string Overflow(const ControlTemplate& c, QWidget* w) {
    if (c.text.empty() || c.kind == ControlKind::Icon) return {};
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    const QString text = Shown(c.text);
    int needed = 0, room = w->width();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap()) {
            const int height = label->heightForWidth(label->width());
            if (height > label->height())
                return "needs " + std::to_string(height) + " pixels of height, has " + std::to_string(label->height());
            return {};
        }
        needed = fm.horizontalAdvance(label->text());
        room = label->contentsRect().width();
    } else if (qobject_cast<QPushButton*>(w)) {
        needed = fm.horizontalAdvance(text) + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    } else if (qobject_cast<QCheckBox*>(w)) {
        needed = fm.horizontalAdvance(text) + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                 style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    } else if (qobject_cast<QRadioButton*>(w)) {
        needed = fm.horizontalAdvance(text) + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                 style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    } else if (qobject_cast<QGroupBox*>(w)) {
        needed = fm.horizontalAdvance(text) + 2 * fm.averageCharWidth();
    } else {
        return {};
    }
    if (needed <= room) return {};
    return "needs " + std::to_string(needed) + " pixels, has " + std::to_string(room);
}

class ProgramTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = ProgramTemplateFiles();
        ASSERT_FALSE(files.empty());
    }
    std::vector<TemplateFile> files;
};

}  // namespace

TEST_F(ProgramTemplatesTest, FilesHoldOneControlPerLineAndParse) {
    for (const TemplateFile& file : files) {
        SCOPED_TRACE(file.path);
        std::istringstream lines(file.text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            std::size_t kinds = 0;
            for (std::size_t at = line.find("\"kind\""); at != std::string::npos; at = line.find("\"kind\"", at + 1))
                ++kinds;
            EXPECT_LE(kinds, 1u) << "line " << number << " holds " << kinds << " controls";
            if (kinds == 1) {
                EXPECT_EQ(line.find_first_not_of(' '), line.find('{')) << "line " << number;
                EXPECT_TRUE(line.back() == '}' || line.substr(line.size() - 2) == "},") << "line " << number;
            }
        }
        ResourceDocument doc;
        std::string error;
        EXPECT_TRUE(ParseResourceDocument(file.text, doc, error)) << error;
    }
}

TEST_F(ProgramTemplatesTest, EveryDialogAsTheHostBuildsIt) {
    for (const TemplateFile& file : files) {
        ResourceDocument doc;
        std::string error;
        ASSERT_TRUE(ParseResourceDocument(file.text, doc, error)) << error;
        ASSERT_TRUE(InstallResourceDocument(file.text));
        for (const DialogTemplate& t : doc.dialogs) {
            SCOPED_TRACE(file.path + ", dialog " + std::to_string(t.id));
            std::map<char, std::string> letters;
            for (const ControlTemplate& c : t.controls) {
                if (c.kind == ControlKind::Static && c.Has("noprefix")) continue;
                const char letter = Mnemonic(c.text);
                if (!letter) continue;
                auto [at, fresh] = letters.emplace(letter, c.text);
                EXPECT_TRUE(fresh) << "'" << letter << "' of \"" << c.text << "\" is also that of \"" << at->second << "\"";
            }
            for (const ResizeAnchor& anchor : t.anchors)
                EXPECT_TRUE(std::any_of(t.controls.begin(), t.controls.end(),
                                        [&](const ControlTemplate& c) { return c.id == anchor.id; }))
                    << "an anchor for control " << anchor.id << ", which the dialog lacks";

            Dialog* dialog = Dialog::Create(t, nullptr, nullptr, DialogMode::Modeless);
            ASSERT_NE(dialog, nullptr);
            const QList<QWidget*> built = dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            std::size_t index = 0;
            for (const ControlTemplate& c : t.controls) {
                QWidget* w = c.id != -1 ? dialog->item(c.id) : nullptr;
                if (!w) {  // unnamed controls are built in template order
                    while (index < static_cast<std::size_t>(built.size()) &&
                           built[static_cast<qsizetype>(index)]->property("pelloraControlId").toInt() != -1)
                        ++index;
                    if (index >= static_cast<std::size_t>(built.size())) break;
                    w = built[static_cast<qsizetype>(index++)];
                }
                const std::string overflow = Overflow(c, w);
                EXPECT_TRUE(overflow.empty()) << "\"" << c.text << "\" at " << c.x << "," << c.y << ": " << overflow;
                if (auto* list = qobject_cast<ListBoxWidget*>(w)) {
                    if (!c.Has("vscroll"))
                        EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "list " << c.id;
                    if (!c.Has("nointegral")) {
                        const int lines = list->viewport()->height() / list->itemHeight();
                        EXPECT_GE(lines, 1) << "list " << c.id;
                        EXPECT_EQ(list->viewport()->height() % list->itemHeight(), 0) << "list " << c.id << " shows part of a line";
                    }
                }
            }
            delete dialog;
        }
    }
}

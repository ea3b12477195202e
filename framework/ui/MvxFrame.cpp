/*
 * Builds and runs a main window whose toolbars, status bar, zoom box and grid edits act through
 * hooks and a command table. CreateFrame reads the display flags and makes the bars,
 * ShowInitialWindow then restores the saved placement and bar layout, and SaveFrameState writes
 * both back. Idle calls to UpdateStatusPanes refresh the panes and, through UpdateBarControls, the
 * zoom and spacing texts. Typed values travel the other way: eventFilter catches Enter and loss of
 * focus and passes the value to the hooks. The list bars_ ties each command id to its bar and
 * fixes the row order in the Toolbars dialog.
 */
#include "framework/ui/MvxFrame.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "framework/IdleProcessing.h"
#include "framework/ui/BarHelpMode.h"
#include "framework/StringTable.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Menus.h"
#include "platform/qt/SavedPlacement.h"

namespace {

// UpdateStatusPanes puts this string id in place of any prompt id that is zero or negative.
constexpr int kIdlePrompt = 57345;
// The bars' icons, and the smallest they are made to keep every button of a bar in sight.
constexpr int kBarIconSide = 19;
constexpr int kSmallestBarIconSide = 10;
constexpr const char* kZoomItems[] = {"500%", "300%", "200%", "150%", "100%", "75%", "50%", "25%"};
// These two texts are both shown in the zoom box and compared in ApplyZoomText, so list and test
// must keep sharing the constants.
constexpr const char* kWholePage = "Whole Page";
constexpr const char* kAllObjects = "All Objects";

// The store is fetched anew at each use and may be null; the callers here test it and then go on
// with defaults or save nothing.
std::shared_ptr<pellora::ProfileStore> Profile() {
    return pellora::CurrentProfileStore();
}

// Pads to three places, so 1.5 gives "150%" and 0.75 gives " 75%"; atof skips the leading blank
// when ApplyZoomText reads the text back.
QString ZoomText(double factor) {
    char text[32];
    std::snprintf(text, sizeof text, "%3.0f%%", factor * 100.0);
    return QString::fromLatin1(text);
}

// The size a window opens at on a screen of `available` extent: `wanted` where the screen holds it,
// else, in the direction it does not, nine tenths of the screen, room left for the window's frame.
QSize SizeOnScreen(const QSize& wanted, const QRect& available) {
    if (available.isEmpty()) return wanted;
    // Each direction is judged alone: 1000 x 720 on an area of 1366 x 700 keeps its width and gets
    // 700 * 9 / 10 = 630 as its height.
    auto fit = [](int length, int room) { return length <= room ? length : room * 9 / 10; };
    return {fit(wanted.width(), available.width()), fit(wanted.height(), available.height())};
}

// The available area of the screen at `point`, or of the primary screen; empty without screens.
QRect AvailableAround(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// An overlap of any size counts; ShowInitialWindow afterwards moves the rectangle fully inside the
// screen.
bool OnAScreen(const QRect& r) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(r)) return true;
    return false;
}

}  // namespace

// The field order must match the one ParseWindowPos reads, or placements already stored would be
// misread.
std::string FormatWindowPos(const SavedWindowPos& p) {
    char text[160];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCommand, p.minX, p.minY,
                  p.maxX, p.maxY, p.left, p.top, p.right, p.bottom);
    return text;
}

// Reads into a local first, so `p` keeps its old values when the text is refused. Anything after
// the tenth number is ignored.
bool ParseWindowPos(const std::string& text, SavedWindowPos& p) {
    SavedWindowPos read;
    if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &read.flags, &read.showCommand, &read.minX,
                    &read.minY, &read.maxX, &read.maxY, &read.left, &read.top, &read.right,
                    &read.bottom) != 10)
        return false;
    const long width = static_cast<long>(read.right) - read.left,
               height = static_cast<long>(read.bottom) - read.top;
    // Right and bottom are exclusive edges, so left 100 and right 1100 give a width of 1000.
    // Besides empty and inverted rectangles, an extent above 32768 is refused too.
    if (width <= 0 || height <= 0 || width > 1 << 15 || height > 1 << 15) return false;
    p = read;
    return true;
}

// Makes no bars yet: CreateControlBars is virtual, and a call from this constructor would not
// reach a derived frame's override. CreateFrame does that work once the object is complete.
CMVXFrame::CMVXFrame(MvxFrameIds ids, QWidget* parent) : pellora::Frame("", parent), ids_(std::move(ids)) {
    setDockNestingEnabled(true);
}

CMVXFrame::~CMVXFrame() = default;

// Falls back by the number of lines: without a line break the whole string is the title, with two
// lines the second is, and from three on the third is, cut before any fourth.
std::string CMVXFrame::BarTitle(int barId) {
    const std::string text = LoadProgramString(barId);
    const std::size_t first = text.find('\n');
    if (first == std::string::npos) return text;
    const std::size_t second = text.find('\n', first + 1);
    if (second == std::string::npos) return text.substr(first + 1);
    const std::size_t third = text.find('\n', second + 1);
    return text.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
}

bool CMVXFrame::CreateFrame() {
    // The flags must be known before the bars are made, because MakeStatusBar already lays out the
    // analysis pane by analysisPane_. Without a store both keep their default of true.
    if (std::shared_ptr<pellora::ProfileStore> profile = Profile()) {
        toolTips_ = profile->GetInt(kFrameSection, kToolTipsValue, 1) != 0;
        analysisPane_ = profile->GetInt(kFrameSection, kAnalysisPaneValue, 1) != 0;
    }
    if (!CreateControlBars()) return false;
    Commands().Add(
        ids_.statusBar, [this] { SetStatusBarVisible(!StatusBarVisible()); }, {},
        [this] { return StatusBarVisible(); });
    Commands().Add(ids_.toolbarsCommand, [this] { RunToolbarsDialog(); });
    // The filter lets eventFilter see F1 in an open menu. Only menus that exist at this moment get
    // it; one added later needs its own installEventFilter call.
    if (Menu())
        for (QMenu* menu : Menu()->findChildren<QMenu*>()) menu->installEventFilter(this);
    return true;
}

// Works through the list given to SetBaseBars, which therefore has to be set before CreateFrame.
// The first bar that fails ends the work, and no status bar is made then.
bool CMVXFrame::CreateControlBars() {
    for (const MvxBarLayout& layout : baseBars_)
        if (!AddBar(layout)) return false;
    MakeStatusBar();
    return true;
}

QToolBar* CMVXFrame::AddBar(const MvxBarLayout& layout) {
    QToolBar* bar = InstallToolBar(layout.resourceName);
    if (!bar) return nullptr;
    // saveState and restoreState recognise a toolbar by its object name, so changing this pattern
    // would detach the bars from layouts already saved.
    bar->setObjectName(QStringLiteral("Bar%1").arg(layout.id));
    bar->setWindowTitle(QString::fromStdString(BarTitle(layout.id)));
    bar->setIconSize(QSize(kBarIconSide, kBarIconSide));
    bar->installEventFilter(this);  // tool tips follow the frame's flag
    if (layout.kind == MvxBarKind::Zoom) MakeZoomBox(bar);
    if (layout.kind == MvxBarKind::Grid) MakeGridEdits(bar);
    addToolBar(layout.area, bar);
    bars_.emplace_back(layout.id, bar);
    const int id = layout.id;
    // The bar's id doubles as its command id. The handlers look the bar up by id at each call and
    // treat an id without a bar as hidden.
    Commands().Add(
        id, [this, id] { SetBarVisible(id, Bar(id) && !Bar(id)->isVisible()); }, {},
        [this, id] { return Bar(id) && Bar(id)->isVisible(); });
    return bar;
}

void CMVXFrame::resizeEvent(QResizeEvent* event) {
    pellora::Frame::resizeEvent(event);
    // After the layout has given the bars their places.
    if (barFitQueued_) return;
    // Several resizes before the event loop runs again share one queued fit. The flag is cleared
    // before FitBarIcons runs, so a resize that the fit itself causes can queue another.
    barFitQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            barFitQueued_ = false;
            FitBarIcons();
        },
        Qt::QueuedConnection);
}

// Tries one common icon size for all bars, from 19 down to 10, and stops at the first that fits.
// If none does, the bars stay at 10.
void CMVXFrame::FitBarIcons() {
    auto fits = [](const QToolBar* bar) {
        // Hidden and floating bars count as fitting, so they never force smaller icons on the
        // others.
        if (!bar->isVisible() || bar->isFloating()) return true;
        const QSize need = bar->sizeHint();
        return bar->orientation() == Qt::Horizontal ? need.width() <= bar->width()
                                                    : need.height() <= bar->height();
    };
    for (int side = kBarIconSide; side >= kSmallestBarIconSide; --side) {
        for (const auto& [id, bar] : bars_) bar->setIconSize(QSize(side, side));
        // The layout has to be recomputed at once; otherwise the test below would compare against
        // bar widths that belong to the previous icon size.
        layout()->invalidate();
        layout()->activate();
        if (std::all_of(bars_.begin(), bars_.end(), [&](const auto& entry) { return fits(entry.second); }))
            return;
    }
}

QToolBar* CMVXFrame::Bar(int id) const {
    for (const auto& [barId, bar] : bars_)
        if (barId == id) return bar;
    return nullptr;
}

void CMVXFrame::SetBarVisible(int id, bool visible) {
    if (QToolBar* bar = Bar(id)) bar->setVisible(visible);
    RefreshCommands();
}

void CMVXFrame::MakeStatusBar() {
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    promptLabel_ = new QLabel(status);
    promptLabel_->setMinimumWidth(90);
    // The stretch of 1 gives the prompt all spare width, while the permanent panes stay at the
    // right at the width of their sample texts.
    status->addWidget(promptLabel_, 1);
    auto pane = [status](const std::string& sample) {
        auto* label = new QLabel(status);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromStdString(sample)) + 8);
        status->addPermanentWidget(label);
        return label;
    };
    analysisLabel_ = pane(ids_.analysisPaneSample);
    // Kept because UpdateStatusPanes sets the minimum width to 0 while the pane is hidden and
    // needs this value to bring it back.
    analysisWidth_ = analysisLabel_->minimumWidth();
    xLabel_ = pane(ids_.readoutSample);
    yLabel_ = pane(ids_.readoutSample);
    setStatusBar(status);
    // The call fills in the idle prompt: shownPrompt_ starts at -2, which equals no id that
    // UpdateStatusPanes compares it with.
    UpdateStatusPanes(-1);
}

bool CMVXFrame::StatusBarVisible() const {
    return statusBar() && statusBar()->isVisible();
}

void CMVXFrame::SetStatusBarVisible(bool on) {
    if (statusBar()) statusBar()->setVisible(on);
    RefreshCommands();
}

void CMVXFrame::SetToolTips(bool on) {
    toolTips_ = on;
}

void CMVXFrame::SetAnalysisPane(bool on) {
    analysisPane_ = on;
    // Passing the id already shown refreshes the analysis pane and leaves the prompt as it is.
    UpdateStatusPanes(shownPrompt_);
}

void CMVXFrame::UpdateStatusPanes(int promptId) {
    if (analysisLabel_) {
        if (analysisPane_) analysisLabel_->setText(QString::fromStdString(GetAnalysisPaneText()));
        // A hidden pane keeps no width; shown again it takes the width it was made with.
        analysisLabel_->setVisible(analysisPane_);
        analysisLabel_->setMinimumWidth(analysisPane_ ? analysisWidth_ : 0);
        analysisLabel_->setEnabled(analysisPane_);
    }
    // Mapped before the comparison, so repeated idle calls with -1 or 0 match shownPrompt_ and do
    // not load the string again.
    if (promptId <= 0) promptId = kIdlePrompt;
    if (promptLabel_ && promptId != shownPrompt_) {
        promptLabel_->setText(QString::fromStdString(LoadProgramString(promptId)).trimmed());
        shownPrompt_ = promptId;
    }
    UpdateBarControls();
}

std::string CMVXFrame::PromptText() const {
    return promptLabel_ ? promptLabel_->text().toStdString() : std::string();
}

void CMVXFrame::SetPointerReadouts(const std::string& x, const std::string& y) {
    if (xLabel_) xLabel_->setText(QString::fromStdString(x));
    if (yLabel_) yLabel_->setText(QString::fromStdString(y));
}

void CMVXFrame::SetFrameTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

void CMVXFrame::SetFrameHelp(std::function<bool()> busy, std::function<void()> contents) {
    helpBusy_ = std::move(busy);
    helpContents_ = std::move(contents);
}

void CMVXFrame::SetBarHelp(std::function<void(int)> showHelp) {
    delete barHelp_;
    // The contents callback reads helpContents_ only when it is called, so SetFrameHelp may come
    // before or after this.
    barHelp_ = new BarHelpMode(this, std::move(showHelp), [this] {
        if (helpContents_) helpContents_();
    });
}

// Both F1 forms are consumed even when a drag is under way or no help is set. The modifiers must
// match exactly, so Ctrl+F1, for one, goes on to the base class.
void CMVXFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (!(helpBusy_ && helpBusy_()) && helpContents_) helpContents_();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::ShiftModifier) {
        if (!(helpBusy_ && helpBusy_()) && barHelp_) barHelp_->Enter();
        return;
    }
    pellora::Frame::keyPressEvent(event);
}

bool CMVXFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && qobject_cast<QToolBar*>(watched) && !toolTips_) return true;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An open menu receives the keys itself, so keyPressEvent does not see this F1.
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && key->key() == Qt::Key_F1) {
            const int command = pellora::MenuItemCommand(menu->activeAction());
            if (menuHelp_) menuHelp_(command);
            return true;
        }
        if (watched == zoomBox_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            ApplyZoomText(zoomBox_->currentText().toStdString());
            if (centralWidget()) centralWidget()->setFocus();
            return true;
        }
        if ((watched == gridX_ || watched == gridY_) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter only moves the focus away; the FocusOut branch below then passes the spacing
            // on, so it is applied once. Without a central widget the value waits until the edit
            // loses the focus in another way.
            if (centralWidget()) centralWidget()->setFocus();
            return true;
        }
    }
    // While this is set, UpdateBarControls leaves the box alone; otherwise an idle refresh would
    // overwrite a half-typed percentage.
    if (event->type() == QEvent::FocusIn && watched == zoomBox_) zoomEditing_ = true;
    if (event->type() == QEvent::FocusOut && watched == zoomBox_) {
        // Cleared before the text is applied, so that the refresh inside ApplyZoomText may write
        // the box again.
        zoomEditing_ = false;
        ApplyZoomText(zoomBox_->currentText().toStdString());
    }
    if (event->type() == QEvent::FocusOut && (watched == gridX_ || watched == gridY_) &&
        gridHooks_.setSpacing) {
        auto* edit = static_cast<QLineEdit*>(watched);
        gridHooks_.setSpacing(edit == gridX_, std::atof(edit->text().toLatin1().constData()));
        // Writes back what the `spacing` hook now reports, since a change in one direction can
        // alter the other as well.
        UpdateBarControls();
    }
    return pellora::Frame::eventFilter(watched, event);
}

QMenu* CMVXFrame::createPopupMenu() {
    auto* menu = new QMenu(this);
    for (const auto& [id, bar] : bars_) {
        QAction* action = menu->addAction(bar->windowTitle());
        action->setCheckable(true);
        action->setChecked(bar->isVisible());
        const int barId = id;
        // Goes through the command table with the bar's id, so this menu and the command share one
        // handler. Only a user's choice emits `triggered`; the setChecked call above does not.
        connect(action, &QAction::triggered, this, [this, barId] { Commands().Execute(barId); });
    }
    if (statusBar()) {
        menu->addSeparator();
        QAction* action = menu->addAction(QString::fromStdString(
            BarTitle(ids_.statusBar).empty() ? std::string("Status Bar") : BarTitle(ids_.statusBar)));
        action->setCheckable(true);
        action->setChecked(StatusBarVisible());
        connect(action, &QAction::triggered, this, [this] { Commands().Execute(ids_.statusBar); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Toolbars...")), &QAction::triggered, this,
            [this] { Commands().Execute(ids_.toolbarsCommand); });
    return menu;
}

void CMVXFrame::MakeZoomBox(QToolBar* bar) {
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("ZoomBox"));
    zoomBox_->setEditable(true);
    // Typed percentages are applied but not added to the list.
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : kZoomItems) zoomBox_->addItem(QString::fromLatin1(item));
    zoomBox_->addItem(QString::fromLatin1(kWholePage));
    zoomBox_->addItem(QString::fromLatin1(kAllObjects));
    zoomBox_->setMinimumContentsLength(8);
    zoomBox_->installEventFilter(this);
    // textActivated comes only from a user's choice in the list, so the setEditText calls of a
    // refresh do not change the zoom. The focus then returns to the drawing.
    connect(zoomBox_, &QComboBox::textActivated, this, [this](const QString& text) {
        ApplyZoomText(text.toStdString());
        if (centralWidget()) centralWidget()->setFocus();
    });
    bar->addWidget(zoomBox_);
}

// Handles list choices, Enter and loss of focus alike: the two named entries run a command, and
// other text is read as a percentage.
void CMVXFrame::ApplyZoomText(const std::string& text) {
    if (text == kWholePage || text == kAllObjects) {
        if (zoomHooks_.command)
            zoomHooks_.command(text == kWholePage ? zoomHooks_.zoomPageCommand
                                                  : zoomHooks_.zoomObjectsCommand);
        UpdateBarControls();
        return;
    }
    const double value = std::atof(text.c_str());
    const double current = zoomHooks_.zoomFactor ? zoomHooks_.zoomFactor() : 1.0;
    // Compares whole percents, because the box shows no more. A factor of 0.6667 is shown as 67%;
    // leaving the box untouched reads 67, which equals the rounded 66.67, so the zoom is not
    // shifted to 0.67.
    if (std::lround(value) != std::lround(current * 100.0) && zoomHooks_.setZoom)
        zoomHooks_.setZoom(value * 0.01);
    // Shows the factor the program reports after the change, which need not be the one typed. The
    // typed value is shown only when there is no zoomFactor hook.
    if (zoomBox_)
        zoomBox_->setEditText(ZoomText(zoomHooks_.zoomFactor ? zoomHooks_.zoomFactor() : value * 0.01));
}

void CMVXFrame::MakeGridEdits(QToolBar* bar) {
    // Makes one labelled edit with its two arrow buttons, and is run once per direction. The fifth
    // letter of `name` decides the direction, so the names must keep the form "GridX" and "GridY".
    auto edit = [this, bar](const char* label, const char* name) {
        bar->addSeparator();
        auto* text = new QLabel(QString::fromLatin1(label), bar);
        bar->addWidget(text);
        auto* field = new QLineEdit(bar);
        field->setObjectName(QString::fromLatin1(name));
        field->setFixedWidth(63);
        field->installEventFilter(this);
        // The buddy makes the label's mnemonic work: Alt+X or Alt+Y puts the focus into the edit.
        text->setBuddy(field);
        bar->addWidget(field);
        // The spin arrows: down doubles both spacings, up halves them.
        const bool isX = name[4] == 'X';
        for (const auto& [arrow, factor] : {std::pair{Qt::UpArrow, 0.5}, std::pair{Qt::DownArrow, 2.0}}) {
            auto* spin = new QToolButton(bar);
            spin->setArrowType(arrow);
            spin->setObjectName(QString::fromLatin1(name) + (arrow == Qt::UpArrow ? "Up" : "Down"));
            spin->setAutoRaise(true);
            // Copied to a plain variable because a structured binding cannot be captured by a
            // lambda in C++17.
            const double by = factor;
            connect(spin, &QToolButton::clicked, this,
                    [this, field, isX, by] { SpinGridSpacing(field, isX, by); });
            bar->addWidget(spin);
        }
        return field;
    };
    gridX_ = edit("&X:", "GridX");
    gridY_ = edit("&Y:", "GridY");
}

// Starts from the number shown in the edit: with 10 in the field, the up arrow asks for 5 and the
// down arrow for 20.
void CMVXFrame::SpinGridSpacing(QLineEdit* field, bool isX, double factor) {
    if (!gridHooks_.setSpacing) return;
    gridHooks_.setSpacing(isX, std::atof(field->text().toLatin1().constData()) * factor);
    UpdateBarControls();
}

void CMVXFrame::UpdateBarControls() {
    if (zoomBox_ && !zoomEditing_ && zoomHooks_.zoomFactor)
        zoomBox_->setEditText(ZoomText(zoomHooks_.zoomFactor()));
    if (gridHooks_.spacing) {
        double x = 0.0, y = 0.0;
        gridHooks_.spacing(x, y);
        char text[40];
        // An edit with the focus is skipped so that typing is not overwritten. The others show
        // five significant digits, so 12.34567 appears as 12.346.
        if (gridX_ && !gridX_->hasFocus()) {
            std::snprintf(text, sizeof text, "%1.5g", x);
            gridX_->setText(QString::fromLatin1(text));
        }
        if (gridY_ && !gridY_->hasFocus()) {
            std::snprintf(text, sizeof text, "%1.5g", y);
            gridY_->setText(QString::fromLatin1(text));
        }
    }
}

// Needs CreateFrame first, since restoreState can only place bars that already exist. The geometry
// is set before the window is maximised, so that it remains the size to return to.
void CMVXFrame::ShowInitialWindow() {
    std::shared_ptr<pellora::ProfileStore> profile = Profile();
    SavedWindowPos pos;
    const bool saved = profile && ParseWindowPos(profile->GetString(kFrameSection, kWindowPosValue, ""), pos);
    // The window opens whole on its screen: a scale larger than the one it was left at, or a smaller
    // screen, would otherwise push its bottom and its status bar out of sight.
    if (saved) {
        const QRect normal(pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top);
        // A placement that touches no present screen, such as one from a monitor since unplugged,
        // is dropped and the window keeps its default geometry.
        if (OnAScreen(normal)) {
            const QRect available = AvailableAround(normal.center());
            setGeometry(pellora::FitInside(QRect(normal.topLeft(), SizeOnScreen(normal.size(), available)),
                                           available));
        }
    } else {
        resize(SizeOnScreen(QSize(1000, 720), AvailableAround(QPoint())));
    }
    std::vector<unsigned char> state;
    if (profile && profile->GetBinary(kFrameSection, kBarStateValue, state))
        restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<int>(state.size())));
    // A window left minimised opens restored; one left maximised opens maximised.
    if (saved && (pos.showCommand == kShowMaximized || (pos.flags & kRestoreToMaximized)))
        showMaximized();
    else
        show();
    // Comes after the window is shown, because isVisible is false for bars of a hidden window and
    // their commands would appear unchecked.
    RefreshCommands();
}

void CMVXFrame::SaveFrameState() {
    std::shared_ptr<pellora::ProfileStore> profile = Profile();
    if (!profile) return;
    const QByteArray state = saveState();
    profile->WriteBinary(kFrameSection, kBarStateValue,
                         std::vector<unsigned char>(state.begin(), state.end()));
    profile->WriteInt(kFrameSection, kToolTipsValue, toolTips_ ? 1 : 0);
    profile->WriteInt(kFrameSection, kAnalysisPaneValue, analysisPane_ ? 1 : 0);
    SavedWindowPos pos;
    // For a maximised or minimised window the normal geometry is stored, so that restoring it
    // later gives back its former size.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    pos.flags = isMaximized() ? kRestoreToMaximized : 0;
    pos.showCommand = isMaximized() ? kShowMaximized : (isMinimized() ? kShowMinimized : kShowNormal);
    pos.left = normal.left();
    pos.top = normal.top();
    // Built from left plus width, because QRect::right() is one less: left 100 and width 1000 give
    // 1100, from which ShowInitialWindow gets 1000 back.
    pos.right = normal.left() + normal.width();
    pos.bottom = normal.top() + normal.height();
    // An empty rectangle is not written, as ParseWindowPos would refuse it; the placement stored
    // earlier stays.
    if (normal.width() > 0 && normal.height() > 0)
        profile->WriteString(kFrameSection, kWindowPosValue, FormatWindowPos(pos));
}

void CMVXFrame::RunToolbarsDialog() {
    // Carries the whole state of the dialog over to the frame. It runs at every change, so the
    // effect shows at once and there is no separate step to confirm it.
    auto apply = [this](pellora::Dialog& dialog) {
        SetAnalysisPane(dialog.check(IDC_SHOW_ANALYSIS_PANE).isChecked());
        SetToolTips(dialog.check(IDC_SHOW_TOOL_TIPS).isChecked());
        if (dialog.hasItem(IDC_SHOW_STATUS_BAR) && statusBar()) {
            SetStatusBarVisible(dialog.check(IDC_SHOW_STATUS_BAR).isChecked());
            RunIdleProcessing();
        }
        // Rows and bars are matched by position alone, so the list must stay in the order of bars_
        // and must not be sorted.
        if (auto* list = qobject_cast<QListWidget*>(dialog.item(IDC_BAR_LIST)))
            for (int k = 0; k < list->count() && k < static_cast<int>(bars_.size()); ++k)
                bars_[k].second->setVisible(list->item(k)->checkState() == Qt::Checked);
        // The analysis pane is part of the status bar, so its check box can be used only while the
        // status bar is switched on.
        dialog.control(IDC_SHOW_ANALYSIS_PANE)
            .setEnabled(!statusBar() || dialog.check(IDC_SHOW_STATUS_BAR).isChecked());
        RefreshCommands();
    };
    pellora::Dialog::RunModal(
        ids_.toolbarsDialog, this,
        [this, apply](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
            if (event.message == pellora::DialogMessage::Init) {
                auto* list = qobject_cast<QListWidget*>(dialog.item(IDC_BAR_LIST));
                if (list) {
                    for (const auto& [id, bar] : bars_) {
                        auto* item = new QListWidgetItem(bar->windowTitle(), list);
                        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                        item->setCheckState(bar->isVisible() ? Qt::Checked : Qt::Unchecked);
                    }
                    // Connected only after the rows are filled. setCheckState also emits
                    // itemChanged, and an early `apply` would read check boxes that are not yet
                    // set and overwrite the frame's flags.
                    QObject::connect(list, &QListWidget::itemChanged, &dialog,
                                     [&dialog, apply] { apply(dialog); });
                }
                dialog.check(IDC_SHOW_STATUS_BAR).setChecked(StatusBarVisible());
                dialog.control(IDC_SHOW_STATUS_BAR).setVisible(statusBar() != nullptr);
                dialog.check(IDC_SHOW_TOOL_TIPS).setChecked(toolTips_);
                dialog.check(IDC_SHOW_ANALYSIS_PANE).setChecked(analysisPane_);
                dialog.control(IDC_SHOW_ANALYSIS_PANE).setEnabled(!statusBar() || StatusBarVisible());
                return 1;
            }
            // Only clicks on these three check boxes are applied here; changes in the bar list
            // arrive through itemChanged.
            if (event.message == pellora::DialogMessage::Command &&
                (event.id == IDC_SHOW_STATUS_BAR || event.id == IDC_SHOW_TOOL_TIPS ||
                 event.id == IDC_SHOW_ANALYSIS_PANE) &&
                event.notify == pellora::Notify::Clicked) {
                apply(dialog);
                return 1;
            }
            return 0;
        });
}

#pragma once
// The splash: a program's start-up picture in a thin-bordered window centred over its main window.
//
// Steps: 0 show and wait until the splash is closed; 1 show after start-up, closed by a key or a
// click or 800 ms later; 2, 3, 4 show during start-up; 5 close (at the first tick of the step-1 timer
// when that has not come yet). Steps 1 to 4 do nothing when the program was started with arguments
// on its command line (a data file to open).

#include <QRect>

class QWidget;

// Always returns -1. The picture is the bitmap resource `bitmapId` of the first call.
int ShowSplash(QWidget* owner, int bitmapId, int step);

// Whether the program was started with arguments; by default, whether its command line has more
// than the program name.
void SetSplashCommandLineHasArguments(bool hasArguments);

// The splash window while it exists (nullptr otherwise).
QWidget* SplashWindow();

// Where a splash of `size` goes over an owner window at `owner` (screen coordinates).
QPoint SplashPositionOverOwner(const QRect& owner, const QSize& size);

// Time from step 1 until the splash closes by itself.
constexpr int kSplashCloseMilliseconds = 800;

#pragma once
// The program's application object and message loop. main() creates one first; it names the program
// for its settings (organisation "Morvane"), installs the profile store and the message sink that
// shows boxes on the UI thread, and restores the previous ones when it goes. Numbers are written and
// read in the C locale's form from then on, whatever the desktop's locale.

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/QtMessageSink.h"

namespace pellora {

class DesktopApplication {
public:
    // `argc` must outlive the object, as for QApplication (an application that exists already is used
    // as it is). `answerable`: whether a person can answer message boxes (false for a batch run with
    // no display).
    DesktopApplication(int& argc, char** argv, const std::string& applicationName, bool answerable = true);
    ~DesktopApplication();
    DesktopApplication(const DesktopApplication&) = delete;
    DesktopApplication& operator=(const DesktopApplication&) = delete;

    // Runs the message loop until `PostQuit` and returns the code it was given.
    int Run();

    QtMessageSink& Sink() { return *sink_; }

private:
    std::unique_ptr<QApplication> app_;
    std::shared_ptr<QtMessageSink> sink_;
    std::shared_ptr<MessageSink> previousSink_;
    std::shared_ptr<ProfileStore> previousStore_;
};

// Queues the end of the message loop with an exit code; the messages queued before it are handled
// first, and one posted before the loop starts ends the loop as soon as it runs.
void PostQuit(int exitCode);

// The program's command line as given (argument 0 is the program), UTF-8.
std::vector<std::string> ProgramArguments();

// True when the windowing platform shows nothing (offscreen, minimal): no one can click a box.
bool IsHeadlessPlatform();

}  // namespace pellora

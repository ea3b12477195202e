#pragma once
// Where the programs' message boxes go. A desktop program installs a sink that shows a real box on its
// UI thread; a headless run prints to stderr and takes the default answer; tests record what was shown
// and answer from a script.

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pellora {

// Message-box styles and results, with the values the programs pass and compare.
enum MessageBoxStyle : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum MessageBoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// The window a box belongs to: a link endpoint or window id, 0 for none.
using OwnerId = long long;

struct MessageBoxRequest {
    OwnerId owner = 0;
    std::string text;
    std::string caption;
    unsigned style = MB_OK;
};

// The answer a box takes when nobody can click it: its default button.
int DefaultMessageBoxAnswer(unsigned style);

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows one box and returns the button pressed, or 0 when no box could be shown.
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Prints "caption: text" to stderr and returns the default answer.
class StderrMessageSink : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override;
};

// Keeps every box shown and answers from a queue of scripted answers (the default answer once the
// queue is empty). Safe to use from several threads.
class RecordingMessageSink : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override;

    void Answer(int result);  // queue one scripted answer
    std::vector<MessageBoxRequest> Shown() const;
    std::vector<std::string> Texts() const;  // the texts shown, in order
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> shown_;
    std::deque<int> answers_;
};

// The process-wide sink. Until one is installed, boxes go to a StderrMessageSink.
std::shared_ptr<MessageSink> CurrentMessageSink();
// Installs a sink (nullptr restores stderr) and returns the one it replaces.
std::shared_ptr<MessageSink> InstallMessageSink(std::shared_ptr<MessageSink> sink);

// Installs a sink for the lifetime of a scope and restores the previous one afterwards.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(std::shared_ptr<MessageSink> sink)
        : previous_(InstallMessageSink(std::move(sink))) {}
    ~ScopedMessageSink() { InstallMessageSink(previous_); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    std::shared_ptr<MessageSink> previous_;
};

}  // namespace pellora

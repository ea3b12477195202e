/*
 * Answers message boxes without a user and holds the sink that the whole process shares. Both
 * sinks here fall back on DefaultMessageBoxAnswer, which works out the default button from the
 * style bits. The shared slot is read and replaced under one mutex, and callers receive their own
 * shared pointer to the sink.
 */
#include "platform/core/MessageSink.h"

#include <cstdio>

namespace pellora {

// The row is the button set and the column the default button. Style 0x124 (MB_YESNO, question
// icon, MB_DEFBUTTON2) gives row 4, column 1: IDNO. Rows with fewer than three buttons repeat the
// last one.
int DefaultMessageBoxAnswer(unsigned style) {
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},             // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},            // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
    };
    unsigned type = style & MB_TYPEMASK;
    // The mask lets through values up to 15, but the table has six rows.
    if (type > MB_RETRYCANCEL) type = MB_OK;
    unsigned which = (style & MB_DEFMASK) >> 8;
    if (which > 2) which = 0;
    return buttons[type][which];
}

int StderrMessageSink::Show(const MessageBoxRequest& request) {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
    return DefaultMessageBoxAnswer(request.style);
}

int RecordingMessageSink::Show(const MessageBoxRequest& request) {
    // One lock covers recording and answering, so boxes shown from several threads take the
    // scripted answers in the order they are recorded.
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.push_back(request);
    if (answers_.empty()) return DefaultMessageBoxAnswer(request.style);
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void RecordingMessageSink::Answer(int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(result);
}

std::vector<MessageBoxRequest> RecordingMessageSink::Shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

std::vector<std::string> RecordingMessageSink::Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& r : shown_) texts.push_back(r.text);
    return texts;
}

std::size_t RecordingMessageSink::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_.size();
}

// Drops unused scripted answers as well, so they cannot reach later boxes.
void RecordingMessageSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.clear();
    answers_.clear();
}

namespace {
std::mutex g_sinkMutex;
// Created on first use, so it works even during static initialisation elsewhere. Callers must hold
// g_sinkMutex.
std::shared_ptr<MessageSink>& SinkSlot() {
    static std::shared_ptr<MessageSink> sink = std::make_shared<StderrMessageSink>();
    return sink;
}
}  // namespace

// The returned copy keeps the sink alive for its caller even if another thread installs a new one
// meanwhile.
std::shared_ptr<MessageSink> CurrentMessageSink() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return SinkSlot();
}

std::shared_ptr<MessageSink> InstallMessageSink(std::shared_ptr<MessageSink> sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    // Replacing null here means the slot always holds a sink.
    if (!sink) sink = std::make_shared<StderrMessageSink>();
    std::shared_ptr<MessageSink> previous = SinkSlot();
    SinkSlot() = std::move(sink);
    return previous;
}

}  // namespace pellora

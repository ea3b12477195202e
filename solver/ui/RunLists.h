#pragma once
// The run dialog's three lists (iterations, time steps, balance) as buffers of lines that outlive the
// dialog, which is made again when the layout changes.

#include <string>
#include <vector>

namespace pellora {
class Dialog;
}

// Lines waiting for one list of the dialog.
class RunListBuffer {
public:
    void Attach(pellora::Dialog* dialog, int listId);
    void Reset();
    void Append(const std::string& text);
    void Flush();
    int ShownCount() const { return shown_; }

private:
    std::vector<std::string> pending_;
    int shown_ = 0;
    pellora::Dialog* dialog_ = nullptr;
    int listId_ = 0;
};

// The three lists' buffers (the program's application object keeps them).
struct RunLists {
    RunListBuffer iterations, steps, balance;
    void Attach(pellora::Dialog* dialog);
    void Reset();
};

#pragma once
// The run dialog's three lists (iterations, time steps, balance) as buffers of lines that outlive the
// dialog, which is made again when the layout changes.

#include <cstddef>
#include <string>
#include <vector>

namespace pellora {
class Dialog;
class ListHandle;
}

// Lines waiting for one list of the dialog.
class RunListBuffer {
public:
    void Attach(pellora::Dialog* dialog, int listId);
    void Reset();
    void Append(const std::string& text);
    // Puts the waiting lines into the list. `held`: the list is not drawn again until Resume, and takes
    // the lines then.
    void Flush(bool held = false);
    void Resume();
    // Draws the list again now, unless it waits for Resume.
    void Redraw();
    int ShownCount() const { return shown_; }

private:
    void Insert(pellora::ListHandle& list);
    std::vector<std::string> pending_;
    std::size_t taken_ = 0;  // the first lines of pending_, counted as shown, wait for Resume
    int shown_ = 0;
    pellora::Dialog* dialog_ = nullptr;
    int listId_ = 0;
    bool held_ = false;
};

// The three lists' buffers (the program's application object keeps them).
struct RunLists {
    RunListBuffer iterations, steps, balance;
    void Attach(pellora::Dialog* dialog);
    void Reset();
    // A line for one of the lists. A run sends a line at every iteration, hundreds a second on a small
    // model, and drawing the list for each took as long as a tenth of the run: the lines that come within
    // a short while of one drawn are put in the list and drawn together at its end.
    void Show(RunListBuffer& list, const std::string& text);
    // Lists the lines that wait and draws the lists again now.
    void Redraw();

private:
    void ResumeAll();
    pellora::Dialog* dialog_ = nullptr;
};

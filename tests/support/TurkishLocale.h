#pragma once
// Switches the process's character classes to Turkish, as a desktop session may: there 'I' lowers to
// dotless i and 'i' uppers to dotted I, so the C library's tolower, toupper and strcasecmp no longer
// pair 'I' with 'i'. Takes an installed locale or compiles one into a temporary folder; restores the
// previous locale and LOCPATH when it goes out of scope. Tests skip themselves when none could be had.

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/TempFolder.h"

namespace pellora::test {

class ScopedTurkishLocale {
public:
    ScopedTurkishLocale() {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        saved_ = current ? current : "C";
        for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8"})
            if (std::setlocale(LC_CTYPE, name)) return;
        const std::string command =
            "localedef -i tr_TR -f UTF-8 '" + folder_.File("tr_TR.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) return;
        if (const char* path = std::getenv("LOCPATH")) savedPath_ = path;
        setenv("LOCPATH", folder_.Path().c_str(), 1);
        changedPath_ = true;
        std::setlocale(LC_CTYPE, "tr_TR.UTF-8");
    }
    ~ScopedTurkishLocale() {
        std::setlocale(LC_CTYPE, saved_.c_str());
        if (!changedPath_) return;
        if (savedPath_)
            setenv("LOCPATH", savedPath_->c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    ScopedTurkishLocale(const ScopedTurkishLocale&) = delete;
    ScopedTurkishLocale& operator=(const ScopedTurkishLocale&) = delete;

    // Whether the C library now lowers 'I' to something other than 'i'.
    static bool IsInForce() { return std::tolower('I') != 'i'; }

private:
    TempFolder folder_;
    std::string saved_;
    std::optional<std::string> savedPath_;
    bool changedPath_ = false;
};

}  // namespace pellora::test

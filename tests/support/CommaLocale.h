#pragma once
// Switches the process to a locale whose decimal separator is a comma, as a desktop session may: an
// installed one, or one compiled here into a temporary folder. Restores the previous locale when it
// goes out of scope. Tests skip themselves when no such locale could be had.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/TempFolder.h"

namespace pellora::test {

// Compiles "xx_COMMA", a locale that defines only its numbers, with a decimal comma, into `folder`
// (for LOCPATH). False when it could not be made.
inline bool CompileCommaLocale(TempFolder& folder) {
    folder.Write("comma.src",
                 "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    const std::string command = "localedef -c -i '" + folder.File("comma.src") + "' '" +
                                folder.File("xx_COMMA") + "' >/dev/null 2>&1";
    return std::system(command.c_str()) != -1 &&
           std::ifstream(folder.File("xx_COMMA") + "/LC_NUMERIC").good();
}

class ScopedCommaLocale {
public:
    ScopedCommaLocale() {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = current ? current : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) return;
        if (!CompileCommaLocale(folder_)) return;
        setenv("LOCPATH", folder_.Path().c_str(), 1);
        changedPath_ = true;
        std::setlocale(LC_NUMERIC, "xx_COMMA");
    }
    ~ScopedCommaLocale() {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        if (changedPath_) unsetenv("LOCPATH");
    }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    static bool CommaIsTheDecimalPoint() {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }

private:
    TempFolder folder_;
    std::string saved_;
    bool changedPath_ = false;
};

}  // namespace pellora::test

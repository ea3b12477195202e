/*
 * Joins string-table texts and numbers into one message and shows it under the solver's caption.
 */
#include "solver/ComposedMessage.h"

#include <cstdio>
#include <string>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "solver/RunMessages.h"

namespace {

std::string Text(int id) {
    return id == 0 ? std::string() : LoadProgramString(id, 550);
}

}  // namespace

int ShowComposedMessage(long long owner, int text1, int number1, int text2, int number2, int text3,
                        unsigned style) {
    const std::string a = Text(text1), b = Text(text2), c = Text(text3);
    std::string message;
    // The second number is tested first: when it is not 0, the first is printed even as 0, which
    // it otherwise never is.
    if (number2 != 0)
        message = a + std::to_string(number1) + b + std::to_string(number2) + c;
    else if (number1 != 0)
        message = a + std::to_string(number1) + b + c;
    else
        message = a + b + c;
    return ShowCaptionedMessage(owner, style, Text(kSolveCaptionText).c_str(), message.c_str());
}

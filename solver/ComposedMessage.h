#pragma once
// A warning composed of up to three string-table texts and two numbers, with the caption
// "PELLORA SOLVE": "%s%d%s%d%s" when the second number is not 0, "%s%d%s%s" when only the first is
// not 0, "%s%s%s" otherwise. A string id of 0 stands for an empty text. Returns the button pressed.

int ShowComposedMessage(long long owner, int text1, int number1, int text2, int number2, int text3,
                        unsigned style);

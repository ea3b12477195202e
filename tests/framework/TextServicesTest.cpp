/*
 * Checks the tokenizer and the helpers that tidy text in place. A CTokenizer takes a text, a
 * delimiter set and a quote switch, holds the resulting tokens until it is cleared, and hands them
 * out by numbers that start at 1. The buffer helpers exist for character arrays and for strings,
 * and both forms run through the same table so that they cannot drift apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/TextBuffers.h"
#include "framework/Tokenizer.h"

namespace {
// Collects the tokens for comparison as a whole; the loop runs from 1 up to and including the
// count.
std::vector<std::string> Tokens(const CTokenizer& t) {
    std::vector<std::string> out;
    for (int i = 1; i <= t.TokenCount(); ++i) out.push_back(t.Token(i));
    return out;
}
using V = std::vector<std::string>;
}  // namespace

// A delimiter ends a token, so "a," has one token and ",a" has two, the first of them empty. CR
// and LF side by side, in either order, count as one end if both are delimiters: "a\r\n\r\nb"
// therefore has just one empty token in the middle.
TEST(CTokenizer, SplitsAtDelimiters) {
    struct Case {
        std::string text;
        const char* delimiters;
        int dropQuotes;
        V tokens;
    } cases[] = {
        {"1,2,,3,", ",", 0, {"1", "2", "", "3"}},           // empty inner token kept, trailing one not
        {"a,,b", ",", 0, {"a", "", "b"}},
        {",a", ",", 0, {"", "a"}},
        {"a,", ",", 0, {"a"}},
        {"", ",", 0, {}},
        {"a\r\nb\n\rc", "\r\n", 0, {"a", "b", "c"}},         // one line end, one token end
        {"a\r\n\r\nb", "\r\n", 0, {"a", "", "b"}},           // two line ends: an empty line between
        {"a\r\nb", "\n", 0, {"a\r", "b"}},                    // CR is data when only LF splits
        {"\"one\",\"two\"", ",", 1, {"one", "two"}},
        {"\"one\",\"two\"", ",", 0, {"\"one\"", "\"two\""}},
        {"12/25-99.7", "/.-", 0, {"12", "25", "99", "7"}},
        {"1\t2 3", "\t ", 0, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        CTokenizer t(c.text, c.delimiters, c.dropQuotes);
        EXPECT_EQ(Tokens(t), c.tokens) << "text: " << c.text;
    }
}

TEST(CTokenizer, DelimiterSetIsCutToNineCharacters) {
    // The ninth character, '9', still splits; 'X' and '0' are cut off, which leaves "c0d" whole.
    CTokenizer t("a1b9c0d", "123456789X0", 0);  // '0' is the eleventh character
    EXPECT_EQ(Tokens(t), (V{"a", "b", "c0d"}));
}

TEST(CTokenizer, SetTextRefusesWhileHoldingATextAndTokensAreOneBased) {
    CTokenizer t;
    ASSERT_EQ(t.SetText("x,y", nullptr, 0), 1);  // the default set is ","
    // A second text is refused with 0 and the first one's tokens remain; Clear has to come in
    // between, as further down.
    EXPECT_EQ(t.SetText("p;q", ";", 0), 0);
    EXPECT_EQ(Tokens(t), (V{"x", "y"}));

    // A number outside 1 to the token count returns false and also empties the target, so no old
    // token can be mistaken for a result.
    std::string token = "stale";
    EXPECT_FALSE(t.GetToken(0, token));
    EXPECT_EQ(token, "");
    token = "stale";
    EXPECT_FALSE(t.GetToken(3, token));
    EXPECT_EQ(token, "");
    EXPECT_TRUE(t.GetToken(2, token));
    EXPECT_EQ(token, "y");
    EXPECT_EQ(t.Token(-5), "");

    t.Clear();
    EXPECT_EQ(t.TokenCount(), 0);
    ASSERT_EQ(t.SetText("p;q", ";", 0), 1);
    EXPECT_EQ(Tokens(t), (V{"p", "q"}));
}

// A run shrinks to its first character, whichever kind that is: blank, blank, tab, blank becomes a
// blank, and two tabs become one tab. Runs at the ends are shortened, not removed.
TEST(CollapseBlanks, KeepsTheFirstBlankOfEachRun) {
    std::string text = "a  \t b\t\tc d  ";
    CollapseBlanks(text);
    EXPECT_EQ(text, "a b\tc d ");
    std::string tabFirst = "\t  x";
    CollapseBlanks(tabFirst);
    EXPECT_EQ(tabFirst, "\tx");
}

TEST(TextBuffers, TrimsAndQuotesOnBuffersAndStrings) {
    struct Case {
        // The two pointer types pick the matching overload, which is why each row names the same
        // function twice.
        void (*bufferOp)(char*);
        void (*stringOp)(std::string&);
        const char* in;
        const char* out;
    } cases[] = {
        {TrimLeft, TrimLeft, " \t NODE 5 ", "NODE 5 "},
        {TrimLeft, TrimLeft, "   ", "   "},  // blanks only: left as they are
        {TrimLeft, TrimLeft, "", ""},
        {TrimLeft, TrimLeft, "x", "x"},
        {TrimRight, TrimRight, " NODE 5 \t ", " NODE 5"},
        {TrimRight, TrimRight, " \t", ""},
        {StripQuotes, StripQuotes, "\"C:\\data\\dam.qnd\"", "C:\\data\\dam.qnd"},
        {StripQuotes, StripQuotes, "\"a\" b\" c", "a\" b"},  // up to the last quote; the rest is dropped
        {StripQuotes, StripQuotes, "\"\"", ""},
        {StripQuotes, StripQuotes, "\"open", "\"open"},       // no closing quote: unchanged
        {StripQuotes, StripQuotes, "plain \"x\"", "plain \"x\""},
        {StripQuotes, StripQuotes, "", ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // No size is passed, so the target has to be a real array whose length the call can take
        // from its type.
        CopyText(buffer, c.in);
        c.bufferOp(buffer);
        EXPECT_STREQ(buffer, c.out) << "in: [" << c.in << "]";
        std::string s = c.in;
        c.stringOp(s);
        EXPECT_EQ(s, c.out) << "in: [" << c.in << "]";
    }
}

TEST(TextBuffers, PaddedBuffersCopiesAndCharacterSets) {
    char field[8];
    ClearPaddedBuffer(field, sizeof field);
    // Built with an explicit length, because the first byte is already a terminator: of 8 bytes
    // the first and last are zero and the 6 between are blanks.
    EXPECT_EQ(std::string(field, sizeof field), std::string("\0      \0", 8));
    char one[1] = {'x'};
    ClearPaddedBuffer(one, 1);
    EXPECT_EQ(one[0], '\0');

    char small[5];
    EXPECT_EQ(CopyText(small, "abcdefgh"), small);
    EXPECT_STREQ(small, "abcd");  // cut to fit, always terminated
    CopyText(small, "ab");
    EXPECT_STREQ(small, "ab");

    EXPECT_TRUE(IsCharInSet("/.-", '.'));
    EXPECT_FALSE(IsCharInSet("/.-", ','));
    // The terminator does not belong to the set, although a plain strchr would find it there.
    EXPECT_FALSE(IsCharInSet("/.-", '\0'));
}

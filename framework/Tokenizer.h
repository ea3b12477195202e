#pragma once
// Splitting a text at a set of delimiter characters (pasted table rows, dates, lists of numbers).

#include <string>
#include <string_view>
#include <vector>

class CTokenizer {
public:
    // An empty tokenizer with the delimiter set ",".
    explicit CTokenizer(int dropQuotes = 0);
    // Copies the text and splits it at once at the first 9 characters of `delimiters`.
    CTokenizer(std::string_view text, const char* delimiters, int dropQuotes);
    ~CTokenizer() = default;
    CTokenizer(const CTokenizer&) = delete;
    CTokenizer& operator=(const CTokenizer&) = delete;

    // Splits a new text. Fails (returns 0) and changes nothing while a text is held: Clear() first.
    // With `dropQuotes` set, double quotes are left out of the tokens.
    int SetText(std::string_view text, const char* delimiters, int dropQuotes);
    // Forgets the text and every token.
    void Clear();

    // Token `index` (1-based) into `token`; false and an empty `token` when out of range.
    bool GetToken(int index, std::string& token) const;
    std::string Token(int index) const;
    int TokenCount() const { return static_cast<int>(tokens_.size()); }

    static constexpr std::size_t kMaxDelimiters = 9;

private:
    void Split();

    int dropQuotes_ = 0;
    std::string delimiters_ = ",";
    std::vector<std::string> tokens_;
    bool hasText_ = false;
    std::string text_;
};

// Shrinks every run of blanks and tabs in `text` to its first character.
void CollapseBlanks(std::string& text);

/*
 * Cuts a held copy of a text into tokens at single delimiter characters and gives them out by
 * 1-based index. SetText stores the text and its settings and then runs Split, so the tokens are
 * ready when it returns. An instance takes one text at a time, and Clear must come before the
 * next. CollapseBlanks is independent of the class.
 */
#include "framework/Tokenizer.h"

CTokenizer::CTokenizer(int dropQuotes) : dropQuotes_(dropQuotes) {}

CTokenizer::CTokenizer(std::string_view text, const char* delimiters, int dropQuotes) {
    // hasText_ is still false here, so SetText cannot refuse.
    SetText(text, delimiters, dropQuotes);
}

int CTokenizer::SetText(std::string_view text, const char* delimiters, int dropQuotes) {
    if (hasText_) return 0;
    dropQuotes_ = dropQuotes;
    // A null delimiter pointer means a comma.
    delimiters_ = std::string(delimiters ? delimiters : ",").substr(0, kMaxDelimiters);
    text_.assign(text);
    hasText_ = true;
    Split();
    return 1;
}

void CTokenizer::Clear() {
    // The delimiters and the quote setting stay, but the next SetText replaces both.
    tokens_.clear();
    text_.clear();
    hasText_ = false;
}

bool CTokenizer::GetToken(int index, std::string& token) const {
    if (index < 1 || index > TokenCount()) {
        token.clear();
        return false;
    }
    token = tokens_[static_cast<std::size_t>(index - 1)];
    return true;
}

std::string CTokenizer::Token(int index) const {
    std::string token;
    GetToken(index, token);
    return token;
}

void CTokenizer::Split() {
    tokens_.clear();
    // When both line-end characters are delimiters, a CR LF or LF CR pair ends one token only.
    bool lineEnds =
        delimiters_.find('\r') != std::string::npos && delimiters_.find('\n') != std::string::npos;
    std::string current;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        char c = text_[i];
        // Delimiters are tested before quotes, so quotes do not shield them: "a,b" in quotes still
        // splits in two at the comma. Neighbouring delimiters give an empty token, so "a,,b" has
        // three.
        if (delimiters_.find(c) != std::string::npos) {
            tokens_.push_back(std::move(current));
            current.clear();
            if (lineEnds && i + 1 < text_.size()) {
                char next = text_[i + 1];
                if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ++i;
            }
        } else if (!(dropQuotes_ && c == '"')) {
            current += c;
        }
    }
    // A trailing delimiter does not start an empty last token.
    if (!current.empty()) tokens_.push_back(std::move(current));
}

void CollapseBlanks(std::string& text) {
    std::string out;
    out.reserve(text.size());
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks at the input, not at the output, so a run of mixed blanks and tabs shrinks to
        // whichever came first.
        if (i > 0 && blank(text[i]) && blank(text[i - 1])) continue;
        out += text[i];
    }
    text = std::move(out);
}

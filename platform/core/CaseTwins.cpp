/*
 * Records titles that occur in a folder in more than one casing, keyed by their lowered form, so
 * that a lookup can refuse a match ignoring case that belongs to another of them.
 */
#include "platform/core/CaseTwins.h"

#include "platform/core/FileLookup.h"

namespace pellora {

namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string_view NameTitle(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

void CaseTwins::Note(std::string_view name, const std::vector<std::string>& sameIgnoringCase) {
    const std::string_view title = NameTitle(name);
    for (const std::string& other : sameIgnoringCase) {
        const std::string_view otherTitle = NameTitle(other);
        // "A.qnd" beside "A.QND" differs only after the dot: that is one title, not twins.
        if (otherTitle == title) continue;
        auto& titles = titles_[Lowered(title)];
        titles.emplace(title);
        titles.emplace(otherTitle);
    }
}

bool CaseTwins::Separates(std::string_view asked, std::string_view found) const {
    const std::string_view askedTitle = NameTitle(asked), foundTitle = NameTitle(found);
    if (askedTitle == foundTitle || !EqualsIgnoringCase(askedTitle, foundTitle)) return false;
    auto it = titles_.find(Lowered(askedTitle));
    // A casing that was never recorded separates nothing: with Model and model noted, asking for
    // MODEL.qnd may still take Model.qnd.
    return it != titles_.end() && it->second.find(askedTitle) != it->second.end();
}

}  // namespace pellora

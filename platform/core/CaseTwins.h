#pragma once
// Names that differ only in case are different files here: "Model.qnd" and "model.qnd" in one folder are
// two models, each with its own result files. A lookup that ignores case must not hand one of them the
// other's files. Two titles (the names before their last '.') that differ only in case and both name a
// file of one extension are twins; a lookup of a name of a twin takes only names of that title exactly.

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pellora {

// The part of a name before its last '.' (the whole name when it has none).
std::string_view NameTitle(std::string_view name);

class CaseTwins {
public:
    // Takes in `name`, given the names of the folder taken in before that equal it ignoring case.
    void Note(std::string_view name, const std::vector<std::string>& sameIgnoringCase);
    // Whether a lookup of `asked` (a name, or a pattern whose title has no wildcard) must pass over
    // `found`, a name of the folder that matched it ignoring case: the asked title has a twin, and the
    // found name's title is another.
    bool Separates(std::string_view asked, std::string_view found) const;

private:
    std::unordered_map<std::string, std::set<std::string, std::less<>>> titles_;  // by lowered title
};

}  // namespace pellora

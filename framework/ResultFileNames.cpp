/*
 * Builds result file names from base, stem and step, and derives a companion's name by exchanging
 * only the extension's letters.
 */
#include "framework/ResultFileNames.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "framework/PathServices.h"

std::string ResultFileName(const std::string& resultBase, const char* stem, int step) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", step);
    return resultBase + stem + digits;
}

bool ChangeResultExtension(const std::string& path, const char* letters, std::string& companion) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < static_cast<std::size_t>(FileNameOffset(path))) return false;
    std::size_t keep = path.size();
    while (keep > dot + 1 && std::isdigit(static_cast<unsigned char>(path[keep - 1]))) --keep;
    // "in" counts as a suffix only when no digits were found: "dam.qhin" with "qcf" keeps the last
    // two letters and gives "dam.qcfin".
    if (keep == path.size() && path.size() >= dot + 3 &&
        ToLowerAscii(std::string_view(path).substr(path.size() - 2)) == "in")
        keep -= 2;
    companion = path.substr(0, dot + 1) + letters + path.substr(keep);
    return true;
}

/*
 * Holds one process-wide map from id to text and hands out copies of its entries. ParseStringTable
 * builds a map without touching the shared one, InstallStringTable swaps it in, and
 * LoadProgramString looks texts up. The last two take the same mutex, so a lookup sees either the
 * old table or the new one whole.
 */
#include "framework/StringTable.h"

#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_tableMutex;
// The reference is for use under g_tableMutex only; this function takes no lock itself.
std::map<int, std::string>& Table() {
    static std::map<int, std::string> table;
    return table;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

void InstallStringTable(std::map<int, std::string> table) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    Table() = std::move(table);
}

std::map<int, std::string> ParseStringTable(std::string_view source) {
    std::map<int, std::string> table;
    std::size_t pos = 0;
    while (pos < source.size()) {
        std::size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        std::string idText(line.substr(0, tab));
        char* stop = nullptr;
        long id = std::strtol(idText.c_str(), &stop, 10);
        // The whole field before the tab must be a number: "12x" or an empty id drops the line.
        if (stop == idText.c_str() || *stop != '\0') continue;
        // A repeated id keeps the text of its last line.
        table[static_cast<int>(id)] = Unescape(line.substr(tab + 1));
    }
    return table;
}

std::string LoadProgramString(int id, std::size_t maxLength) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto it = Table().find(id);
    if (it == Table().end()) return {};
    return it->second.substr(0, maxLength);
}

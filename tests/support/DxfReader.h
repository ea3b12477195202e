#pragma once
// A small reader of release 12 DXF files for the tests: the header variables, the layers and the
// entities, with every fault of the line format it meets; and the group codes each entity kind must
// carry.

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pellora::test {

struct Group {
    int code;
    std::string value;
};

struct DxfEntity {
    std::string kind;
    std::vector<Group> groups;  // after the kind

    std::set<int> Codes() const {
        std::set<int> codes;
        for (const Group& g : groups) codes.insert(g.code);
        return codes;
    }
    std::string Value(int code) const {
        for (const Group& g : groups)
            if (g.code == code) return g.value;
        return std::string();
    }
};

// What a release 12 reader needs of a file: its header variables, its layers and its entities.
// Every line pair must be a code right-aligned in three characters and a value; numbers must parse.
struct DxfFile {
    std::map<std::string, std::vector<Group>> header;
    std::vector<std::string> layers;
    std::vector<DxfEntity> entities;
    std::vector<std::string> faults;
};

inline bool IsNumber(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

inline DxfFile ReadDxf(const std::string& bytes) {
    DxfFile f;
    std::vector<Group> pairs;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t codeEnd = bytes.find("\r\n", at);
        const std::size_t valueEnd = codeEnd == std::string::npos ? codeEnd : bytes.find("\r\n", codeEnd + 2);
        if (valueEnd == std::string::npos) {
            f.faults.push_back("a line without CR LF or a code without its value");
            break;
        }
        const std::string code = bytes.substr(at, codeEnd - at),
                          value = bytes.substr(codeEnd + 2, valueEnd - codeEnd - 2);
        if (code.size() != 3 || !IsNumber(code)) f.faults.push_back("code '" + code + "'");
        pairs.push_back(Group{std::atoi(code.c_str()), value});
        at = valueEnd + 2;
    }
    std::string section, variable;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Group& g = pairs[i];
        if (g.code == 0 && g.value == "SECTION") {
            section = pairs.at(i + 1).value;
            ++i;
        } else if (g.code == 0 && (g.value == "ENDSEC" || g.value == "EOF")) {
            section.clear();
        } else if (section == "HEADER") {
            if (g.code == 9)
                variable = g.value;
            else
                f.header[variable].push_back(g);
        } else if (section == "TABLES" && g.code == 2 && i > 0 && pairs[i - 1].value == "LAYER") {
            f.layers.push_back(g.value);
        } else if (section == "ENTITIES") {
            if (g.code == 0)
                f.entities.push_back(DxfEntity{g.value, {}});
            else if (!f.entities.empty())
                f.entities.back().groups.push_back(g);
        }
        // Coordinates, heights, angles and colours are numbers.
        if ((g.code >= 10 && g.code <= 59) || (g.code >= 62 && g.code <= 79))
            if (!IsNumber(g.value))
                f.faults.push_back("value '" + g.value + "' of code " + std::to_string(g.code));
    }
    if (pairs.empty() || pairs.back().value != "EOF") f.faults.push_back("no EOF");
    return f;
}

// The group codes each kind of entity must carry.
inline const std::map<std::string, std::set<int>>& RequiredCodes() {
    static const std::map<std::string, std::set<int>> codes = {
        {"LINE", {8, 62, 10, 20, 30, 11, 21, 31}},
        {"TEXT", {8, 62, 10, 20, 30, 11, 21, 31, 72, 73, 40, 50, 1}},
        {"POLYLINE", {8, 62, 6, 66}},
        {"VERTEX", {8, 62, 6, 10, 20, 30}},
        {"SEQEND", {8}},
        {"SOLID", {8, 62, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}},
        {"CIRCLE", {8, 62, 10, 20, 30, 40}},
        {"ARC", {8, 62, 10, 20, 30, 40, 50, 51}},
    };
    return codes;
}

}  // namespace pellora::test

#pragma once
// The node rows of a head file the solver writes, for the tests that solve a model made here.

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace pellora::test {

// Node number -> total head, from the node rows of a head file.
inline std::map<int, double> ReadHeads(const std::string& path) {
    std::map<int, double> heads;
    std::ifstream in(path);
    std::string line;
    bool rows = false;
    while (std::getline(in, line)) {
        if (line.rfind("=====", 0) == 0) {
            rows = true;
            continue;
        }
        if (!rows) continue;
        std::istringstream fields(line);
        int node = 0;
        double head = 0.0;
        if (fields >> node >> head) heads[node] = head;
    }
    return heads;
}

}  // namespace pellora::test

#pragma once
// Where the window tests of this folder leave their pictures: one per dialog and scale (run under
// QT_SCALE_FACTOR=2 for the 200 % ones).

#include <cstdlib>
#include <string>

namespace pellora::test {

inline std::string WindowShotPath(const std::string& name) {
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    return std::string(PELLORA_TEST_OUTPUT) + "/" + name +
           (scale && std::string(scale) == "2" ? "-200" : "-100") + ".png";
}

}  // namespace pellora::test

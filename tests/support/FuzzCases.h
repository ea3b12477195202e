#pragma once
// How many mutated cases a fuzz test runs for each reader or format: PELLORA_FUZZ_CASES, or the given
// default when it is not set to a positive number.

#include <cstdlib>

namespace pellora::test {

inline int FuzzCaseCount(int fallback = 300) {
    const char* text = std::getenv("PELLORA_FUZZ_CASES");
    const int cases = text ? std::atoi(text) : 0;
    return cases > 0 ? cases : fallback;
}

}  // namespace pellora::test

#pragma once
// How many mutated cases a fuzz test runs for each reader or format: PELLORA_FUZZ_CASES, or the given
// default when it is not set to a positive number. The seed of the mutations: PELLORA_FUZZ_SEED, or the
// given default.

#include <cstdlib>

namespace pellora::test {

inline int FuzzCaseCount(int fallback = 300) {
    const char* text = std::getenv("PELLORA_FUZZ_CASES");
    const int cases = text ? std::atoi(text) : 0;
    return cases > 0 ? cases : fallback;
}

inline unsigned FuzzSeed(unsigned fallback) {
    const char* text = std::getenv("PELLORA_FUZZ_SEED");
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

}  // namespace pellora::test

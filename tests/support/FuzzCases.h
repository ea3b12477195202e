#pragma once
// How many mutated cases a fuzz test runs for each reader or format: PELLORA_FUZZ_CASES, or the given
// default when it is not set to a positive number. The seed of the mutations: PELLORA_FUZZ_SEED, or the
// given default. The mutations of a text that the fuzz tests of text readers share.

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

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

// One to four mutations of `text`, drawn from `random`: a byte flipped, a separator added, a field (a
// run without separators) replaced by one of `fields`, a run erased, the text cut short, a line doubled
// elsewhere or dropped.
inline std::string MutateText(const std::string& text, std::mt19937& random,
                              const std::vector<const char*>& fields) {
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::string out = text;
    for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n) {
        if (out.empty()) out = "1";
        const std::size_t at = pick(out.size());
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
            case 0:
                out[at] = static_cast<char>(pick(256));
                break;
            case 1:
                out.insert(at, 1, ",; \t\r\n.-e"[pick(10)]);
                break;
            case 2: {
                const std::size_t from = out.find_last_of(",; \t\r\n", at) + 1;
                std::size_t to = out.find_first_of(",; \t\r\n", at);
                if (to == std::string::npos) to = out.size();
                if (from <= to) out.replace(from, to - from, fields[pick(fields.size())]);
                break;
            }
            case 3:
                out.erase(at, 1 + pick(30));
                break;
            case 4:
                out.resize(at);
                break;
            case 5: {
                const std::size_t start =
                    out.rfind('\n', at) == std::string::npos ? 0 : out.rfind('\n', at) + 1;
                const std::size_t end = out.find('\n', at);
                const std::string line =
                    out.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
                out.insert(pick(out.size() + 1), line);
                break;
            }
            default: {
                const std::size_t end = out.find('\n', at);
                const std::size_t start =
                    out.rfind('\n', at) == std::string::npos ? 0 : out.rfind('\n', at) + 1;
                out.erase(start, end == std::string::npos ? std::string::npos : end - start + 1);
                break;
            }
        }
    }
    return out;
}

}  // namespace pellora::test

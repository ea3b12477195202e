#pragma once
// Checks of faults that only our own code can cause: an index outside a table our code sized, an entry
// outside the sparse pattern, a view used before it was installed. Active in the test and debug builds,
// compiled out of release builds. Bad data (a file, a field, a partner's message) never reaches one: it
// gets its message through the sink and a failure return instead, and a user never sees a wiring fault
// as a message box.

#include <cstdio>
#include <cstdlib>

namespace pellora {

[[noreturn]] inline void AssertionFailed(const char* condition, const char* file, int line, const char* why) {
    std::fprintf(stderr, "%s:%d: internal check failed: %s (%s)\n", file, line, condition, why);
    std::abort();
}

// Whether this build stops at a failed check: tests of the checks themselves run only where it does.
#ifdef NDEBUG
inline constexpr bool kAssertionsActive = false;
#else
inline constexpr bool kAssertionsActive = true;
#endif

}  // namespace pellora

#ifdef NDEBUG
#define PELLORA_ASSERT(condition, why) ((void)0)
#else
#define PELLORA_ASSERT(condition, why) \
    ((condition) ? (void)0 : ::pellora::AssertionFailed(#condition, __FILE__, __LINE__, why))
#endif

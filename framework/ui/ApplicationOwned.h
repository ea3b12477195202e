#pragma once
// Window state that belongs to the running program as a whole (the help topics its dialogs map to, its
// splash, what a dialog remembers between openings) is held by the program's QApplication, so it lives
// exactly as long as the application and no window file keeps a variable of its own. Each kind of state
// is a struct of its own: the struct's type names it, and it is made with its defaults on first use.
// User-interface thread only.

#include <memory>

namespace pellora::detail {
// The value under `key` that the application holds, made by `make` the first time it is asked for.
void* ApplicationValue(const void* key, std::shared_ptr<void> (*make)());
// One address per state type (also for a type private to one file).
template <class State>
inline constexpr char kApplicationValueKey = 0;
}  // namespace pellora::detail

// The application's one `State`. A QApplication must exist.
template <class State>
State& ApplicationOwned() {
    return *static_cast<State*>(pellora::detail::ApplicationValue(
        &pellora::detail::kApplicationValueKey<State>,
        [] { return std::shared_ptr<void>(std::make_shared<State>()); }));
}

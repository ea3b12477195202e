#pragma once
// Keeps a model table's block locked for one scope: the pointer it gives stays the table's records
// until the guard is unlocked or leaves its scope (also when an exception passes). It holds the handle
// (the table, or a plain block) and the pointer that locking returned; an empty handle or a table
// without records gives a null pointer, which callers report as a block that cannot be accessed.
// Guards of several blocks in one scope are released in reverse order, as C++ destroys them.

#include <cstddef>

#include "platform/core/RecordTable.h"

template <class T>
class GlobalLockGuard {
public:
    GlobalLockGuard() = default;
    explicit GlobalLockGuard(pellora::RecordTable<T>* table)
        : handle_(table), pointer_(table && table->IsAllocated() ? table->Data() : nullptr) {}
    explicit GlobalLockGuard(pellora::RecordTable<T>& table) : GlobalLockGuard(&table) {}
    explicit GlobalLockGuard(T* block) : handle_(block), pointer_(block) {}
    ~GlobalLockGuard() { Unlock(); }

    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;

    T* Pointer() const { return pointer_; }
    bool IsLocked() const { return pointer_ != nullptr; }
    T& operator[](std::size_t index) const { return pointer_[index]; }

    // Unlocks now; the guard then does nothing at the end of its scope.
    void Unlock() {
        handle_ = nullptr;
        pointer_ = nullptr;
    }

private:
    const void* handle_ = nullptr;
    T* pointer_ = nullptr;
};

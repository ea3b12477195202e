#pragma once
// A small growable array that carries equation lists into the sparse systems and solutions out of them.
// The storage belongs to whoever holds the data pointer: copies are shallow views, the destructor frees
// nothing, and the owner releases the storage with FreeStorage() when it is done. Storage is plain C
// allocation, so a vector filled by one routine can be freed by another.

#include <cstdint>
#include <cstdlib>
#include <type_traits>

template <class T>
class CDenseVector {
    static_assert(std::is_trivially_copyable_v<T>, "storage is moved with realloc");

public:
    CDenseVector() = default;
    // n elements of `value`; nothing is allocated for n <= 0 (and size stays 0 when allocation fails).
    CDenseVector(int n, const T& value) { ResizeFill(n, value); }
    // Adopts storage held elsewhere; the two holders must agree on who frees it.
    CDenseVector(int size, int capacity, T* data) : size_(size), capacity_(capacity), data_(data) {}

    std::uintptr_t ElementAddress(int i) const { return reinterpret_cast<std::uintptr_t>(data_ + i); }
    // No bound checks: callers index within Size().
    T& At(int i) { return data_[i]; }
    const T& At(int i) const { return data_[i]; }
    T* Begin() { return data_; }
    T* Data() { return data_; }
    const T* Data() const { return data_; }
    T* End() { return data_ + size_; }
    const T* End() const { return data_ + size_; }
    int Size() const { return size_; }
    int Capacity() const { return capacity_; }

    // Grows the storage to exactly n elements (no spare growth), keeping the contents and zero-filling the
    // new tail; never shrinks. Returns the capacity afterwards: below n when the allocation failed, in
    // which case the vector is unchanged.
    int Reserve(int n) {
        if (n <= capacity_) return capacity_;
        void* grown = std::realloc(static_cast<void*>(data_), static_cast<std::size_t>(n) * sizeof(T));
        if (grown == nullptr) return capacity_;
        data_ = static_cast<T*>(grown);
        // From an unsigned start: GCC cannot tell that the capacity is never negative, and warns of a fill
        // before the storage otherwise.
        for (std::size_t i = static_cast<std::size_t>(capacity_); i < static_cast<std::size_t>(n); ++i)
            data_[i] = T();
        capacity_ = n;
        return capacity_;
    }
    // Reserve(n), then size = n; a smaller n keeps the storage. When the storage cannot grow the size
    // stays as it was; the result (the capacity) then is below n.
    int Resize(int n) {
        if (n < 0) n = 0;
        int capacity = Reserve(n);
        if (capacity >= n) size_ = n;
        return capacity;
    }
    // Reserve(n); the elements from the old size up to n take `value`; size = n (unchanged on failure).
    void ResizeFill(int n, const T& value) {
        if (n < 0) n = 0;
        if (Reserve(n) < n) return;
        for (int i = size_; i < n; ++i) data_[i] = value;
        size_ = n;
    }

    // Releases the storage; the vector is empty afterwards.
    void FreeStorage() {
        std::free(static_cast<void*>(data_));
        data_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }

private:
    int size_ = 0;
    int capacity_ = 0;
    T* data_ = nullptr;
};

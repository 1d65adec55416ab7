#pragma once

// A list of plain values (trivially copyable) in one block of the heap that
// grows by realloc. A block of many megabytes is mapped by the system on its
// own, and realloc then moves its pages (mremap) instead of copying them: an
// overview's pass whose points outgrow the room it guessed goes on at the
// cost of a few page-table entries, where a std::vector would copy a hundred
// megabytes into memory touched for the first time. Room made by resize is
// left as it was (whoever resizes fills it).

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace chartkernel {

template <class T>
class PlainList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "a PlainList moves its values as bytes");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    PlainList() = default;
    PlainList(const PlainList& other) { append(other.begin(), other.end()); }
    PlainList(PlainList&& other) noexcept { swap(other); }
    PlainList& operator=(const PlainList& other) {
        if (this != &other) {
            clear();
            append(other.begin(), other.end());
        }
        return *this;
    }
    PlainList& operator=(PlainList&& other) noexcept {
        if (this != &other) {
            PlainList gone(std::move(other));
            swap(gone);
        }
        return *this;
    }
    ~PlainList() { std::free(data_); }

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(size_t n) {
        if (n > capacity_) setCapacity(n);
    }
    void resize(size_t n) {
        grow(n);
        size_ = n;
    }
    void clear() { size_ = 0; }
    void pop_back() { --size_; }
    void push_back(const T& value) {
        if (size_ == capacity_) {
            const T copy = value;  // the value may lie in the room that moves
            grow(size_ + 1);
            data_[size_++] = copy;
        } else {
            data_[size_++] = value;
        }
    }
    // The values first..last after the list's own (they may not be its own).
    template <class It>
    void append(It first, It last) {
        const auto n = static_cast<size_t>(std::distance(first, last));
        grow(size_ + n);
        std::copy(first, last, data_ + size_);
        size_ += n;
    }
    void shrink_to_fit() {
        if (size_ == capacity_) return;
        if (size_ == 0) {
            std::free(data_);
            data_ = nullptr;
            capacity_ = 0;
        } else {
            setCapacity(size_);
        }
    }
    void swap(PlainList& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    // Room for at least `need`, doubling so that pushing one by one stays linear.
    void grow(size_t need) {
        if (need > capacity_) setCapacity(std::max({need, capacity_ * 2, size_t{16}}));
    }
    void setCapacity(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        // Also for an empty list: a fresh block would be touched page by
        // page again, where realloc keeps the pages the old one has.
        void* moved = std::realloc(data_, n * sizeof(T));
        if (!moved) throw std::bad_alloc();
        data_ = static_cast<T*>(moved);
        capacity_ = n;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace chartkernel

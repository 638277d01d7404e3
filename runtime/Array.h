#pragma once
// One-based arrays as the suite's data model has them: an array of n values is dimensioned with
// elements 0 to n, element 0 exists and is never read, every access is bounds-checked and a
// bad index raises error 9 "Subscript out of range". A cleared array has no storage at all.
#include <cstddef>
#include <vector>

#include "runtime/RuntimeError.h"

namespace rt {

template <class T>
class Array1 {
 public:
  Array1() = default;
  explicit Array1(int upper) { ReDim(upper); }

  // Dimension anew to elements 0..upper, every element default (upper -1 clears).
  void ReDim(int upper) {
    if (upper < -1) raise(errSubscriptOutOfRange);
    data_.assign(static_cast<std::size_t>(upper + 1), T{});
  }
  // Keep the existing values while changing the upper bound.
  void ReDimPreserve(int upper) {
    if (upper < -1) raise(errSubscriptOutOfRange);
    data_.resize(static_cast<std::size_t>(upper + 1));
  }
  void Erase() { data_.clear(); data_.shrink_to_fit(); }

  bool IsAllocated() const { return !data_.empty(); }
  // Upper bound; an array without storage raises error 9, as the old language did.
  int UBound() const {
    if (data_.empty()) raise(errSubscriptOutOfRange);
    return static_cast<int>(data_.size()) - 1;
  }
  // Number of used elements (upper bound, or 0 without storage).
  int Count() const { return data_.empty() ? 0 : static_cast<int>(data_.size()) - 1; }

  T& operator()(int i) { return data_[check(i)]; }
  const T& operator()(int i) const { return data_[check(i)]; }

  // Elements 1..n as a contiguous range (for algorithms); element 0 is not part of it.
  T* begin() { return data_.empty() ? nullptr : data_.data() + 1; }
  T* end() { return data_.empty() ? nullptr : data_.data() + data_.size(); }
  const T* begin() const { return data_.empty() ? nullptr : data_.data() + 1; }
  const T* end() const { return data_.empty() ? nullptr : data_.data() + data_.size(); }

  bool operator==(const Array1&) const = default;

 private:
  std::size_t check(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= data_.size()) raise(errSubscriptOutOfRange);
    return static_cast<std::size_t>(i);
  }
  std::vector<T> data_;
};

template <class T>
class Array2 {
 public:
  Array2() = default;
  Array2(int upper1, int upper2) { ReDim(upper1, upper2); }

  // Dimension anew to (0..upper1, 0..upper2), every element default.
  void ReDim(int upper1, int upper2) {
    if (upper1 < 0 || upper2 < 0) raise(errSubscriptOutOfRange);
    n1_ = upper1 + 1;
    n2_ = upper2 + 1;
    data_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_), T{});
  }
  // Keep the values while changing the last dimension's upper bound (the old language's rule).
  void ReDimPreserve(int upper1, int upper2) {
    if (data_.empty()) { ReDim(upper1, upper2); return; }
    if (upper1 + 1 != n1_) raise(errSubscriptOutOfRange);
    Array2 next(upper1, upper2);
    for (int i = 0; i < n1_; ++i)
      for (int j = 0; j < n2_ && j <= upper2; ++j) next(i, j) = (*this)(i, j);
    *this = std::move(next);
  }
  void Erase() { data_.clear(); data_.shrink_to_fit(); n1_ = n2_ = 0; }

  bool IsAllocated() const { return !data_.empty(); }
  // Upper bound of dimension 1 or 2; without storage raises error 9.
  int UBound(int dim = 1) const {
    if (data_.empty() || (dim != 1 && dim != 2)) raise(errSubscriptOutOfRange);
    return (dim == 1 ? n1_ : n2_) - 1;
  }

  T& operator()(int i, int j) { return data_[check(i, j)]; }
  const T& operator()(int i, int j) const { return data_[check(i, j)]; }

  bool operator==(const Array2&) const = default;

 private:
  std::size_t check(int i, int j) const {
    if (i < 0 || j < 0 || i >= n1_ || j >= n2_) raise(errSubscriptOutOfRange);
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(n2_) + static_cast<std::size_t>(j);
  }
  int n1_ = 0;
  int n2_ = 0;
  std::vector<T> data_;
};

}  // namespace rt

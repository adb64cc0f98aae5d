#pragma once
// The quicksort of the texts with their tags: the middle element of each range is the pivot,
// taken as a value before the range is partitioned, and equal keys do not keep their order (which
// of two texts with equal keys comes first, and so where their tags go, is this sequence of
// exchanges). The caller gives access through three functions. The two ranges left after a
// partition are disjoint, so handling the smaller one first changes no result and keeps the
// list of pending ranges short whatever the data.
#include <cstdint>
#include <utility>
#include <vector>

namespace zortools {

// Sorts the positions lo to hi. `pivotAt(k)` gives the value of element k; `compare(k, pivot)`
// is negative, 0 or positive as element k sorts before, with or after the pivot in ascending
// order; `exchange(i, j)` swaps two elements (also called with i == j).
template <typename PivotAt, typename Compare, typename Exchange>
void MiddlePivotSort(int64_t lo, int64_t hi, bool ascending, PivotAt pivotAt, Compare compare, Exchange exchange) {
  std::vector<std::pair<int64_t, int64_t>> pending;
  if (lo < hi) pending.emplace_back(lo, hi);
  while (!pending.empty()) {
    const auto [first, last] = pending.back();
    pending.pop_back();
    const auto pivot = pivotAt(first + (last - first) / 2);
    const auto before = [&](int64_t k) { return ascending ? compare(k, pivot) < 0 : compare(k, pivot) > 0; };
    const auto after = [&](int64_t k) { return ascending ? compare(k, pivot) > 0 : compare(k, pivot) < 0; };
    int64_t i = first, j = last;
    do {
      while (i < last && before(i)) ++i;
      while (j > first && after(j)) --j;
      if (i <= j) {
        exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    // The larger range waits; the smaller one is taken next.
    std::pair<int64_t, int64_t> left{first, j}, right{i, last};
    const bool hasLeft = j > first, hasRight = i < last;
    if (hasLeft && hasRight) {
      if (left.second - left.first < right.second - right.first) std::swap(left, right);
      pending.push_back(left);
      pending.push_back(right);
    } else if (hasLeft) {
      pending.push_back(left);
    } else if (hasRight) {
      pending.push_back(right);
    }
  }
}

}  // namespace zortools

#pragma once
// Spreading independent pieces of work (one file each) over the machine's
// cores, the largest first, so that the longest piece starts at once rather
// than after the small ones.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tessaline::store {

// The positions of `sizes` from the largest size to the smallest (equal
// sizes keep their order).
std::vector<std::size_t> LargestFirst(std::span<const std::uintmax_t> sizes);

// Calls work(i) for every i of `order`, in that order, on the calling
// thread and helper threads (at least one, whatever the machine reports);
// returns when every call has returned. `work` must not throw.
void RunInParallel(std::span<const std::size_t> order, const std::function<void(std::size_t)>& work);

}  // namespace tessaline::store

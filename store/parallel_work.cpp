#include "store/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace tessaline::store {

std::vector<std::size_t> LargestFirst(std::span<const std::uintmax_t> sizes) {
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  return order;
}

void RunInParallel(std::span<const std::size_t> order, const std::function<void(std::size_t)>& work) {
  if (order.empty()) return;
  std::atomic<std::size_t> next{0};
  const auto drain = [&] {
    for (std::size_t n = next++; n < order.size(); n = next++) work(order[n]);
  };
  // Writing files waits on the disk as much as it computes: even one core
  // gains from a second thread.
  const std::size_t threads = std::min<std::size_t>(order.size(), std::max(2U, std::thread::hardware_concurrency()));
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(drain);
  drain();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace tessaline::store

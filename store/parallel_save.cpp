#include "store/parallel_save.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include "store/atomic_file.h"

namespace tessaline::store {

std::vector<std::string> SaveTablesInParallel(std::span<Table* const> tables) {
  std::vector<std::string> failures(tables.size());
  // The largest files first, so that the longest write starts at once
  // rather than after the small ones.
  std::vector<std::size_t> order(tables.size());
  std::vector<std::uintmax_t> sizes(tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    std::error_code ec;
    sizes[i] = std::filesystem::file_size(tables[i]->path(), ec);
    if (ec) sizes[i] = 0;
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t n = next++; n < tables.size(); n = next++) {
      const std::size_t i = order[n];
      try {
        WriteFileAtomically(tables[i]->path(), tables[i]->encode());
      } catch (const std::exception& error) {
        failures[i] = error.what();
        if (failures[i].empty()) failures[i] = tables[i]->path().string() + ": cannot be written";
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(tables.size(), std::max(2U, std::thread::hardware_concurrency())) -
                              (tables.empty() ? 0 : 1);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < tables.size(); ++i)
    if (failures[i].empty()) tables[i]->markSaved();
  return failures;
}

}  // namespace tessaline::store

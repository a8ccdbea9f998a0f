/*
 * Builds Huffman code lengths capped at a maximum, and the canonical codes for them. An ordinary
 * tree gives each used symbol a depth. Depths are clamped to the cap and the per-length counts are
 * repaired until the Kraft sum is exact. Lengths are then dealt out by descending frequency, and
 * CanonicalCodes rebuilds the bit patterns from the lengths alone.
 */
#include "archive/huffman_lengths.h"

#include <algorithm>

#include <queue>

namespace tessaline::archive {
namespace {

// Depth of every used symbol in an ordinary Huffman tree.
std::vector<int> TreeDepths(std::span<const std::uint32_t> frequencies, const std::vector<std::size_t>& used) {
  struct Node {
    std::uint64_t weight;
    int left;
    int right;
  };
  std::vector<Node> nodes;
  using Entry = std::pair<std::uint64_t, int>;  // weight, node index; ties go to the older node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  for (std::size_t symbol : used) {
    nodes.push_back({frequencies[symbol], -1, -1});
    queue.emplace(frequencies[symbol], static_cast<int>(nodes.size() - 1));
  }
  // Each round merges the two lightest nodes; n leaves yield n-1 internal nodes appended after
  // them, so the root is the last node.
  while (queue.size() > 1) {
    auto [w1, n1] = queue.top();
    queue.pop();
    auto [w2, n2] = queue.top();
    queue.pop();
    nodes.push_back({w1 + w2, n1, n2});
    queue.emplace(w1 + w2, static_cast<int>(nodes.size() - 1));
  }
  std::vector<int> depth(nodes.size(), 0);
  // Walking backwards visits every parent before its children, because parents are appended later.
  // The leaves are the first used.size() nodes, so the resize keeps only their depths.
  for (std::size_t i = nodes.size(); i-- > 0;) {
    if (nodes[i].left >= 0) {
      depth[static_cast<std::size_t>(nodes[i].left)] = depth[i] + 1;
      depth[static_cast<std::size_t>(nodes[i].right)] = depth[i] + 1;
    }
  }
  depth.resize(used.size());
  return depth;
}

}  // namespace

std::vector<std::uint8_t> LimitedHuffmanLengths(std::span<const std::uint32_t> frequencies, int max_length) {
  std::vector<std::uint8_t> lengths(frequencies.size(), 0);
  std::vector<std::size_t> used;
  for (std::size_t s = 0; s < frequencies.size(); ++s)
    if (frequencies[s] != 0) used.push_back(s);
  if (used.size() < 2) return lengths;

  const std::vector<int> depth = TreeDepths(frequencies, used);
  // Count leaves per length, pushing every too-deep leaf up to the limit, then
  // restore the Kraft sum by moving leaves down one level at a time.
  std::vector<std::uint32_t> count(static_cast<std::size_t>(max_length) + 1, 0);
  for (int d : depth) ++count[static_cast<std::size_t>(std::min(d, max_length))];
  const auto max_len = static_cast<std::size_t>(max_length);
  std::uint64_t kraft = 0;
  // Kraft sum scaled by 2^max: a leaf of length len adds 2^(max-len), and the code is complete
  // when the sum is 2^max. For example, with max 2, depths 1,2,3,3 clamp to counts {1,3} and a sum
  // of 2+3=5.
  for (std::size_t len = 1; len <= max_len; ++len) kraft += std::uint64_t{count[len]} << (max_len - len);
  // Each round drops one leaf at the cap (-1) and splits a shorter leaf into two one level down.
  // The split adds nothing, so the sum falls by one and the leaf count is unchanged. Tracing
  // counts {1,3}: they become {0,4}, which sums to 4.
  while (kraft > (std::uint64_t{1} << max_len)) {
    --count[max_len];
    std::size_t len = max_len - 1;
    while (count[len] == 0) --len;
    --count[len];
    count[len + 1] += 2;
    --kraft;
  }

  // The most frequent symbols get the shortest lengths.
  std::vector<std::size_t> order = used;
  // stable_sort keeps lower symbol numbers first among equal frequencies, so the lengths are
  // deterministic.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return frequencies[a] > frequencies[b]; });
  std::size_t next = 0;
  for (std::size_t len = 1; len <= max_len; ++len)
    for (std::uint32_t i = 0; i < count[len]; ++i) lengths[order[next++]] = static_cast<std::uint8_t>(len);
  return lengths;
}

std::vector<std::uint16_t> CanonicalCodes(std::span<const std::uint8_t> lengths) {
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  std::uint32_t code = 0;
  for (int len = 1; len <= 16; ++len) {
    for (std::size_t s = 0; s < lengths.size(); ++s)
      if (lengths[s] == len) codes[s] = static_cast<std::uint16_t>(code++);
    code <<= 1;
  }
  return codes;
}

}  // namespace tessaline::archive

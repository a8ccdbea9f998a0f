// Runs a fuzz target without libFuzzer: every file of the given corpus
// folders, then a fixed number of generated inputs (random bytes and
// mutations of the corpus files), so ordinary test runs exercise the target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the file as raw bytes; a file that cannot be opened yields an empty input, which is still
// run.
Bytes ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The target's return value is dropped; a target reports a failure by ending the process, as with
// abort.
void Run(const Bytes& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

// Makes 1 to 8 edits, each one of: overwrite a byte, truncate, insert a byte, flip one bit. An
// empty input can only grow by an insert.
Bytes Mutate(Bytes input, std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  const int edits = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < edits; ++i) {
    switch (rng() % 4) {
      case 0:
        if (!input.empty()) input[rng() % input.size()] = static_cast<std::uint8_t>(byte(rng));
        break;
      case 1:
        // The new length is below the old one, so a one-byte input always becomes empty.
        if (!input.empty()) input.resize(rng() % input.size());
        break;
      case 2:
        // Inserts before an existing byte, never after the last one; an empty input gets its byte
        // at the start.
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(input.empty() ? 0 : rng() % input.size()),
                     static_cast<std::uint8_t>(byte(rng)));
        break;
      default:
        if (!input.empty()) input[rng() % input.size()] ^= static_cast<std::uint8_t>(1U << (rng() % 8));
        break;
    }
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  long generated = 0;
  std::vector<Bytes> corpus;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--generated" && i + 1 < argc) {
      // Text that is not a number gives 0, and a negative count runs nothing.
      generated = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    std::error_code ec;
    // Arguments that are not folders are skipped silently.
    if (!std::filesystem::is_directory(arg, ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
      if (entry.is_regular_file()) corpus.push_back(ReadWholeFile(entry.path()));
    }
  }
  for (const auto& input : corpus) Run(input);

  // A fixed seed makes each run with the same corpus generate the same inputs, so a crash can be
  // reproduced.
  std::mt19937 rng(20261216);
  std::uniform_int_distribution<int> byte(0, 255);
  for (long n = 0; n < generated; ++n) {
    // Even steps mutate a corpus file and odd steps use fresh random bytes; with no corpus every
    // step is random.
    if (!corpus.empty() && n % 2 == 0) {
      Run(Mutate(corpus[rng() % corpus.size()], rng));
    } else {
      // Random inputs are 0 to 511 bytes long.
      Bytes input(rng() % 512);
      for (auto& b : input) b = static_cast<std::uint8_t>(byte(rng));
      Run(input);
    }
  }
  std::cout << "replayed " << corpus.size() << " corpus inputs and " << generated << " generated inputs\n";
  return 0;
}

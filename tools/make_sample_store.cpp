// Writes the thirteen dossier tables of a generated sample store into a
// folder, for trying the program out, screenshots and timing:
//   make_sample_store FOLDER DOSSIERS [SEED]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "store/testing/store_generator.h"

int main(int argc, char* argv[]) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_sample_store FOLDER DOSSIERS [SEED]\n");
    return 2;
  }
  const int dossiers = std::atoi(argv[2]);
  if (dossiers < 0) {
    std::fprintf(stderr, "make_sample_store: the number of dossiers must not be negative\n");
    return 2;
  }
  const auto seed = argc == 4 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1U;
  try {
    std::filesystem::create_directories(argv[1]);
    tessaline::store::testing::WriteStore(argv[1], dossiers, seed);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_sample_store: %s\n", error.what());
    return 1;
  }
  return 0;
}

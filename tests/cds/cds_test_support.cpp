/*
 * TempDir makes a unique folder with mkdtemp from a template under the system temporary folder,
 * throws if that fails, and removes the folder recursively when destroyed, ignoring errors.
 */
#include "tests/cds/cds_test_support.h"

#include <cstdlib>
#include <stdexcept>

namespace tessaline::store::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaline-store-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tessaline::store::testing

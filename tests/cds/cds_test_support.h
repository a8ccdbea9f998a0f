#pragma once
// Helpers shared by the store tests.

#include <filesystem>
#include <string>

namespace tessaline::store::testing {

inline std::filesystem::path RealCdsDir() { return std::filesystem::path(TESSALINE_SHARED_DIR) / "fixtures/cds/real"; }

// A fresh empty folder under the system's temporary folder, removed when
// the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tessaline::store::testing

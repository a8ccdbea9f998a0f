#pragma once
// A scratch folder of one fuzzing process, in memory where the machine has
// a memory-backed folder (targets fill and empty it for every input), made
// at first use and removed when the process ends.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace tessaline::fuzz {

inline const std::filesystem::path& ScratchFolder(const char* target) {
  namespace fs = std::filesystem;
  struct Removed {
    fs::path path;
    ~Removed() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static const Removed folder{[target] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path made = base / (std::string(target) + "-" + std::to_string(::getpid()));
    fs::create_directories(made);
    return made;
  }()};
  return folder.path;
}

}  // namespace tessaline::fuzz

// The LHA extraction path on arbitrary bytes: reading every member in
// memory, then a full extraction into a scratch folder. Neither may crash,
// and the extraction may leave nothing but plain files directly inside the
// target folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_error.h"
#include "archive/lha_extract.h"
#include "archive/lha_reader.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using tessaline::archive::ArchiveError;

void Check(bool condition) {
  if (!condition) std::abort();
}

void ReadInMemory(const std::uint8_t* data, std::size_t size) {
  try {
    tessaline::archive::LhaArchiveReader reader(std::vector<std::uint8_t>(data, data + size), "fuzz.lzh");
    while (auto member = reader.Next()) {
      const tessaline::archive::BareName bare = tessaline::archive::BareFileName(member->path);
      if (bare.ok()) Check(bare.name.find('/') == std::string::npos && bare.name != ".." && bare.name != ".");
      if (member->size <= (1U << 24)) reader.ReadData();
    }
  } catch (const ArchiveError&) {
  }
}

const fs::path& Scratch() { return tessaline::fuzz::ScratchFolder("fuzz-lha-extract"); }

void ExtractFromFile(const std::uint8_t* data, std::size_t size) {
  const fs::path archive = Scratch() / "in.lzh";
  const fs::path target = Scratch() / "target";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tessaline::archive::ExtractLimits limits;
  limits.max_members = 1000;
  limits.max_total_bytes = 1U << 24;
  try {
    tessaline::archive::ExtractLhaArchive(archive, target, {}, limits);
  } catch (const ArchiveError&) {
  }
  // Only the archive and the target beside each other; only plain files inside.
  for (const auto& entry : fs::directory_iterator(Scratch())) Check(entry.path() == archive || entry.path() == target);
  if (fs::exists(target)) {
    for (const auto& entry : fs::directory_iterator(target)) Check(entry.is_regular_file() && !entry.is_symlink());
    fs::remove_all(target);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadInMemory(data, size);
  ExtractFromFile(data, size);
  return 0;
}

#pragma once
// Pixel size of GIF and JPEG pictures read from their headers only. The
// extension decides the format; nothing here ever fails: a missing,
// unreadable or foreign file has the size 0 × 0.

#include <cstdint>
#include <filesystem>
#include <istream>

namespace tessaline {

struct ImageSize {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

ImageSize GifSize(std::istream& in);
ImageSize JpegSize(std::istream& in);
ImageSize GifSize(const std::filesystem::path& path);
ImageSize JpegSize(const std::filesystem::path& path);

// ".gif" and ".jpg" (any letter case) only; ".jpeg" and every other name give 0.
std::uint16_t ImageWidth(const std::filesystem::path& path);
std::uint16_t ImageHeight(const std::filesystem::path& path);

}  // namespace tessaline

/*
 * Reads pixel sizes from the first bytes of GIF and JPEG data. The path overloads open the file in
 * binary mode and pass the stream to the stream readers; SizeOfFile picks a reader by lower-cased
 * extension for ImageWidth and ImageHeight. When a read fails, fields not yet read stay 0.
 */
#include "common/image_size.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace tessaline {
namespace {

// Reads one byte; false at the end of the stream or on a read error.
bool ReadByte(std::istream& in, int& byte) {
  byte = in.get();
  return byte != std::char_traits<char>::eof();
}

bool ReadU16(std::istream& in, std::uint16_t& value, bool bigEndian) {
  int a = 0;
  int b = 0;
  if (!ReadByte(in, a) || !ReadByte(in, b)) return false;
  // Example: bytes 0x20 0x01 give 0x0120 = 288 little-endian, 0x2001 big-endian.
  value = static_cast<std::uint16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  return true;
}

bool IsFrameHeader(int marker) {
  // Start-of-frame markers; 0xC4, 0xC8 and 0xCC lie in the range but are not frame headers.
  return (marker >= 0xC0 && marker <= 0xC3) || (marker >= 0xC9 && marker <= 0xCB) || (marker >= 0xCD && marker <= 0xCF);
}

// Reads up to the next marker byte: skips to a 0xFF, then over any fill
// bytes 0xFF that may stand before the marker.
bool NextMarker(std::istream& in, int& marker) {
  int byte = 0;
  do {
    if (!ReadByte(in, byte)) return false;
  } while (byte != 0xFF);
  do {
    if (!ReadByte(in, marker)) return false;
  } while (marker == 0xFF);
  return true;
}

std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return ext;
}

ImageSize SizeOfFile(const std::filesystem::path& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".gif") return GifSize(path);
  if (ext == ".jpg") return JpegSize(path);
  return {};
}

}  // namespace

ImageSize GifSize(std::istream& in) {
  ImageSize size;
  char head[6];
  // Six bytes: "GIF" plus a version that is not checked; the width and then the height follow,
  // little-endian.
  if (!in.read(head, sizeof head) || std::string_view(head, 3) != "GIF") return size;
  if (ReadU16(in, size.width, false)) ReadU16(in, size.height, false);
  return size;
}

ImageSize JpegSize(std::istream& in) {
  ImageSize size;
  int marker = 0;
  // Start of image.
  do {
    if (!NextMarker(in, marker)) return size;
  } while (marker != 0xD8);

  while (NextMarker(in, marker)) {
    if (marker == 0xD8) continue;
    // A marker below 0xC0 other than 0x01, met before any frame header, ends the search with 0 ×
    // 0.
    if (marker != 0x01 && marker < 0xC0) return size;
    std::uint16_t length = 0;
    // The length counts its own two bytes, so a value below 2 is impossible and length - 2 payload
    // bytes follow.
    if (!ReadU16(in, length, true) || length < 2) return size;
    if (IsFrameHeader(marker)) {
      int precision = 0;
      // A precision byte comes first, then height before width, both big-endian.
      if (ReadByte(in, precision) && ReadU16(in, size.height, true)) ReadU16(in, size.width, true);
      return size;
    }
    if (!in.ignore(length - 2) || in.gcount() != length - 2) return size;
  }
  return size;
}

ImageSize GifSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? GifSize(in) : ImageSize{};
}

ImageSize JpegSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? JpegSize(in) : ImageSize{};
}

std::uint16_t ImageWidth(const std::filesystem::path& path) { return SizeOfFile(path).width; }

std::uint16_t ImageHeight(const std::filesystem::path& path) { return SizeOfFile(path).height; }

}  // namespace tessaline

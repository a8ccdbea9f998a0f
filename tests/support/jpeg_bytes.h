#pragma once
// The bytes of a JPEG file as far as the picture checks read it.

#include <cstddef>
#include <string>

namespace tessaline::test {

// A JPEG header of the given width (height 10), padded to `size` bytes.
inline std::string JpegBytes(int width, std::size_t size) {
  std::string bytes = "\xFF\xD8\xFF\xC0";
  bytes += std::string("\x00\x11\x08\x00\x0A", 5);
  bytes += static_cast<char>(width >> 8);
  bytes += static_cast<char>(width & 0xFF);
  bytes += std::string(10, '\x01');
  if (bytes.size() < size) bytes += std::string(size - bytes.size(), '\0');
  return bytes;
}

}  // namespace tessaline::test

// The picture header probes over any bytes: no crash, no hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/image_size.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream gif(bytes);
  (void)tessaline::GifSize(gif);
  std::istringstream jpeg(bytes);
  (void)tessaline::JpegSize(jpeg);
  return 0;
}

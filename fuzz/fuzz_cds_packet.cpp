// The table-file reader over any bytes: no crash, no hang, no huge
// allocation; whatever it accepts can be merged and written again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cds/cds_packet.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessaline::store;
  try {
    CdsPacket packet = DecodeCdsPacket(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)EncodeCdsPacket(packet);
    MergeChangeLog(packet);
    const std::string merged = EncodeCdsPacket(packet);
    (void)DecodeCdsPacket(merged);
  } catch (const CdsError&) {
  }
  return 0;
}

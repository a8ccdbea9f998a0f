// The table-file reader over any bytes: no crash, no hang, no huge
// allocation; whatever it accepts can be merged and written again, and its
// rows read in place (as a table keeps them) give the values the packet
// gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cds/cds_packet.h"
#include "cds/row_codec.h"
#include "fuzz/fuzz_target.h"

namespace {

using namespace tessaline::store;

// Equal values; a NaN (a file may hold one) equals a NaN.
bool Same(const Value& a, const Value& b) {
  if (a.holds<double>() && b.holds<double>() && std::isnan(a.get<double>()) && std::isnan(b.get<double>())) return true;
  return a == b;
}

void ExpectRowsInPlaceAgree(std::string_view bytes, const CdsPacket& packet) {
  try {
    const CdsPacketHead head = DecodeCdsPacketHead(bytes);
    const RowCodec codec(head.fields);
    std::size_t at = head.rowsAt;
    for (std::uint32_t r = 0; r < head.rowCount; ++r) {
      bool merged = false;
      const std::size_t size = codec.check(bytes, at, merged);
      const std::string_view row = bytes.substr(at, size);
      at += size;
      if (!merged) continue;
      const std::vector<Value> values = codec.values(row);
      for (std::size_t f = 0; f < values.size(); ++f) {
        if (!Same(values[f], packet.rows[r].values[f]) || !Same(codec.value(row, f), values[f])) std::abort();
        const auto text = codec.textInPlace(row, f);
        if (text.has_value() != values[f].holds<std::string>() || (text && *text != values[f].bytes())) std::abort();
      }
    }
  } catch (const CdsError&) {
    std::abort();  // the packet read these bytes whole
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    CdsPacket packet = DecodeCdsPacket(bytes);
    ExpectRowsInPlaceAgree(bytes, packet);
    (void)EncodeCdsPacket(packet);
    MergeChangeLog(packet);
    const std::string merged = EncodeCdsPacket(packet);
    (void)DecodeCdsPacket(merged);
  } catch (const CdsError&) {
  }
  return 0;
}

#pragma once
// Text forms of a data packet for the cdsdump tool and for tests: a
// readable listing, and TAB-separated rows.

#include <string>

#include "cds/cds_packet.h"

namespace tessaline::store {

// Header line of field names, then one line per row. Null is \N; text is
// UTF-8 decoded from the packet's LCID code page (1033 and 2057:
// windows-1252, otherwise CP932) with \ TAB LF CR escaped; numbers in the
// shortest form that reads back the same; dates yyyy/mm/dd; times
// hh:nn:ss[.zzz]; binary bytes 0x + lowercase hex.
std::string DumpTsv(const CdsPacket& packet);

// The field list (name, type, size, attributes, properties), the packet
// properties and the rows, one "name: value" per line.
std::string DumpReadable(const CdsPacket& packet);

// One value in the TSV form above, without the escaping.
std::string ValueDumpText(const FieldDef& field, const Value& value, int lcid);

}  // namespace tessaline::store

#pragma once
// Realistic dossier stores for tests and benchmarks: every dossier table
// filled with plausible CP932 texts, numbers and dates.

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "cds/cds_packet.h"
#include "store/schemas.h"

namespace tessaline::store::testing {

// "XXK-" + six digits.
std::string RegNoOf(int dossier);

// One row of `schema` for the dossier, filled by field type and name; `ordinal`
// numbers the dossier's rows of that table from 1.
std::vector<Value> GenerateRow(const TableSchema& schema, int dossier, int ordinal, std::mt19937& rng);

// Packets of the thirteen dossier tables for `dossiers` dossiers, with row
// counts per dossier drawn like a real store's (one-row tables sometimes
// missing, a few contacts, records and cost lines).
std::map<std::string, CdsPacket> GenerateStore(int dossiers, std::uint32_t seed = 1);

// Writes GenerateStore's tables as `<table>.cds` files into `folder`.
void WriteStore(const std::filesystem::path& folder, int dossiers, std::uint32_t seed = 1);

}  // namespace tessaline::store::testing

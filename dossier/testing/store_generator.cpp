/*
 * Builds synthetic dossier stores. GenerateStore walks every dossier and every schema from
 * DossierTableSchemas, takes a row count per table from RowsPerDossier and fills each row through
 * GenerateRow, which chooses a value by field name first and by field type second. One mt19937,
 * seeded once, feeds all of these steps, so the order of draws fixes the whole output for a seed:
 * adding or removing a single draw anywhere shifts every later value. WriteStore saves each packet
 * as a <table>.cds file in a folder it creates.
 */
#include "dossier/testing/store_generator.h"

#include <cstdio>

#include "cds/cds_file.h"

namespace tessaline::store::testing {

namespace {

// Pieces of Japanese civil-engineering text in CP932.
const char* const kWords[] = {
    "\x8D\x48\x96\x40",                                  // 工法
    "\x8B\x8B\x97\xC0",                                  // 橋梁
    "\x95\xE2\x8B\xAD",                                  // 補強
    "\x83\x52\x83\x93\x83\x4E\x83\x8A\x81\x5B\x83\x67",  // コンクリート
    "\x83\x67\x83\x93\x83\x6C\x83\x8B",                  // トンネル
    "\x8E\x7B\x8D\x48",                                  // 施工
    "\x8A\xC7\x97\x9D",                                  // 管理
    "\x8A\x94\x8E\xAE\x89\xEF\x8E\xD0",                  // 株式会社
    "\x8B\x5A\x8F\x70",                                  // 技術
    "\x8A\xC2\x8B\xAB",                                  // 環境
    "\x88\xC0\x91\x53",                                  // 安全
    "\x81\x40",                                          // full-width blank
    "\x82\x50\x82\x51\x82\x52",                          // １２３
    "\xBA\xDD\xB8\xD8\xB0\xC4",                          // half-width ｺﾝｸﾘｰﾄ
    "\x95\x5C",                                          // 表 (trail byte 0x5C)
    "m3 ",
};

// Appends whole words until the next one would pass a target drawn between a quarter of maxBytes
// and maxBytes, so a multi-byte word is never cut; with maxBytes 40 the target lies in 10…40, and
// the text stays empty if the first word drawn is longer than the target.
std::string Text(std::mt19937& rng, std::size_t maxBytes) {
  std::string text;
  const std::size_t target = std::uniform_int_distribution<std::size_t>(maxBytes / 4, maxBytes)(rng);
  for (;;) {
    const char* word = kWords[rng() % std::size(kWords)];
    if (text.size() + std::char_traits<char>::length(word) > target) break;
    text += word;
  }
  return text;
}

// One ASCII digit per draw; a count of zero gives an empty string.
std::string Digits(std::mt19937& rng, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + rng() % 10));
  return out;
}

// NT_TBL_MAIN and unknown table names return without drawing from rng; every other table draws
// once. Unlisted tables get no rows.
int RowsPerDossier(const std::string& table, std::mt19937& rng) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  if (table == "NT_TBL_MAIN") return 1;
  if (table == "NT_TBL_DETAIL" || table == "NT_TBL_DESCRIPTION" || table == "NT_TBL_PICTURE" ||
      table == "NT_TBL_DETAIL_FREE" || table == "NT_TBL_COMPARE_MAIN")
    return pick(0, 9) == 0 ? 0 : 1;  // a dossier may have only its main row
  if (table == "NT_TBL_CONST_CONDITION") return pick(0, 6);
  if (table == "NT_TBL_INFO_IMAGES") return pick(0, 7);
  if (table == "NT_TBL_COMPANY") return pick(0, 5);
  if (table == "NT_TBL_EVALUATE_RESULT") return pick(0, 3);
  if (table == "PL_TBL_PROJECT_MOC" || table == "PL_TBL_PROJECT_PRIVATE") return pick(0, 6);
  if (table == "NT_TBL_COMPARE_DETAIL") return pick(0, 12);
  return 0;
}

}  // namespace

// The modulo wraps past 999999, so dossier 1000001 gets the same number as dossier 1, XXK-000001.
std::string RegNoOf(int dossier) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "XXK-%06d", dossier % 1000000);
  return buf;
}

// Name rules are tested before type rules, so a REC_ID or ORD gets its own value whatever its
// type; each branch draws from rng in a fixed way, so the order of the schema's fields decides the
// sequence of draws.
std::vector<Value> GenerateRow(const TableSchema& schema, int dossier, int ordinal, std::mt19937& rng) {
  static const char kSlots[] = "ABSTGHI";
  std::vector<Value> row;
  row.reserve(schema.fields.size());
  for (const FieldDef& field : schema.fields) {
    const std::string& name = field.name;
    if (name == "REG_NO") {
      row.emplace_back(RegNoOf(dossier));
    } else if (name == "REC_ID" && schema.name.find("COMPARE") != std::string::npos) {
      row.emplace_back(static_cast<double>(dossier));
    } else if (name == "REC_ID" || name == "MOC_ID" || name == "PRIVATE_ID" || name == "EVALUATE_ID") {
      row.emplace_back(static_cast<double>(ordinal));
    } else if (name == "ORD") {
      // A float ORD pairs the rows by integer division (ordinals 1, 2, 3, 4 give 1, 1, 2, 2); a
      // text ORD is the ordinal itself.
      if (field.code() == TypeCode::kFloat)
        row.emplace_back(static_cast<double>((ordinal + 1) / 2));
      else
        row.emplace_back(std::to_string(ordinal));
    } else if (name == "RECORD_TYPE") {
      // Odd ordinals get "0" and even ones "1", so the two halves of each ORD pair differ.
      row.emplace_back(std::string(ordinal % 2 == 1 ? "0" : "1"));
    } else if (name == "IMAGES_TYPE") {
      row.emplace_back(std::string(1, kSlots[(ordinal - 1) % 7]));
    } else if (name == "SALES_ORDER_OTHER") {
      // Every fourth ordinal gets 9999; the others get their ordinal.
      row.emplace_back(ordinal % 4 == 0 ? 9999.0 : static_cast<double>(ordinal));
    } else if (name == "REG_VERSION") {
      row.emplace_back(7800.0);
    } else if (name == "TYPE") {
      // One of five type letters, chosen modulo 5.
      row.emplace_back(std::string(1, "MNRST"[rng() % 5]));
    } else if (schema.name == "NT_TBL_DETAIL" && name.starts_with("EVALUATE_")) {
      // The evaluation entries of the detail row come as consistent groups
      // (number, date and body together) or not at all; generated dossiers
      // leave them empty so that they pass the checks of a save.
      row.emplace_back();
    } else if (name.starts_with("RESULTS_")) {
      // Record counts: whole numbers of at most four digits, as the entry page keeps them.
      row.emplace_back(static_cast<double>(rng() % 120));
    } else if (field.code() == TypeCode::kFloat) {
      // One float in four is left empty; the others are quarter steps from 0 up to 24999.75.
      if (rng() % 4 == 0)
        row.emplace_back();
      else
        row.emplace_back(static_cast<double>(rng() % 100000) / 4.0);
    } else if (field.code() == TypeCode::kDate) {
      // One date in three is empty; the others fall within the 11000 days that start at
      // 1995-01-01.
      if (rng() % 3 == 0)
        row.emplace_back();
      else
        row.emplace_back(Date{DateFromYmd(1995, 1, 1).day + static_cast<std::int32_t>(rng() % 11000)});
    } else if (schema.name == "NT_TBL_DESCRIPTION" && name.ends_with("_TABLE")) {
      // A text table in its stored form, as the entry page writes it. The
      // random draws of a memo are made all the same, so the other fields
      // of a seed stay as they were.
      (void)Text(rng, rng() % 3 == 0 ? 40 : 600);
      // The cell is the dossier number, so every dossier's tables differ; dossier 12 and
      // SUMMARY_TABLE give "2\t2\t1\t0\r\n12\tSUMMARY_TABLE\r\n\t12\r\n".
      const std::string cell = std::to_string(dossier);
      row.emplace_back("2\t2\t1\t0\r\n" + cell + "\t" + name + "\r\n\t" + cell + "\r\n");
    } else if (field.isMemo()) {
      // A memo gets at most 40 bytes one time in three and at most 600 otherwise.
      row.emplace_back(Text(rng, rng() % 3 == 0 ? 40 : 600));
    } else if (field.code() == TypeCode::kString && (field.attributes & attribute::kFixed) != 0 &&
               field.width() <= 10) {
      // Fixed strings of width ten or less are filled completely with digits, so width 4 gives
      // four digits.
      row.emplace_back(Digits(rng, field.width()));
    } else if (field.code() == TypeCode::kString) {
      // Other strings are empty one time in five; otherwise they are text capped at the smaller of
      // 60 bytes and the field width.
      if (rng() % 5 == 0)
        row.emplace_back();
      else
        row.emplace_back(Text(rng, std::min(field.width(), 60)));
    } else {
      // Any other type stays empty.
      row.emplace_back();
    }
  }
  return row;
}

// Every table's packet is created first, so a table that gets no rows still carries its fields and
// version; rows are then appended dossier by dossier, which keeps each table's rows in dossier
// order.
std::map<std::string, CdsPacket> GenerateStore(int dossiers, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::map<std::string, CdsPacket> store;
  for (const TableSchema& schema : DossierTableSchemas()) {
    CdsPacket& packet = store[schema.name];
    packet.fields = schema.fields;
    packet.majorVersion = PacketVersionFor(schema.fields);
  }
  for (int dossier = 1; dossier <= dossiers; ++dossier) {
    for (const TableSchema& schema : DossierTableSchemas()) {
      const int rows = RowsPerDossier(schema.name, rng);
      // Ordinals start at 1, as GenerateRow's slot and ORD rules expect.
      for (int ordinal = 1; ordinal <= rows; ++ordinal)
        store[schema.name].rows.push_back(CdsRow{0, {}, GenerateRow(schema, dossier, ordinal, rng)});
    }
  }
  return store;
}

void WriteStore(const std::filesystem::path& folder, int dossiers, std::uint32_t seed) {
  // create_directories succeeds when the folder already exists and throws
  // std::filesystem::filesystem_error when it cannot be created.
  std::filesystem::create_directories(folder);
  for (const auto& [name, packet] : GenerateStore(dossiers, seed)) WriteCdsFile(folder / (name + ".cds"), packet);
}

}  // namespace tessaline::store::testing

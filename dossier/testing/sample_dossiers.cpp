/*
 * Generates a store of sample dossiers with believable CP932 text drawn from the sample catalogue.
 * GenerateSampleStore runs one SampleWriter over dossier numbers 1 to n. For each number, Dossier
 * fills every dossier table through SampleRow, which sets values by field name, and appends the
 * rows to that table's packet. Technology, company, edition and row counts are chosen from the
 * dossier number by remainders, so the same number always gives the same dossier. Comparison runs
 * before Detail because the detail row repeats the cost rate it computes, and Pictures records
 * each picture file in the store's picture list.
 */
#include "dossier/testing/sample_dossiers.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "common/cp932_codec.h"
#include "common/number_text.h"
#include "dossier/condition_definitions.h"
#include "dossier/cost_comparison.h"
#include "dossier/testing/sample_catalogue.h"
#include "dossier/testing/store_generator.h"
#include "dossier/text_table.h"
#include "store/schemas.h"

namespace tessaline::store::testing {

namespace {

std::string Sjis(std::string_view utf8) {
  Cp932Encoded encoded = Utf8ToCp932(utf8);
  // Any character that CP932 cannot hold throws, naming the sample text, instead of storing a
  // lossy string.
  if (!encoded.ok()) throw std::invalid_argument("sample text without a CP932 form: " + std::string(utf8));
  return std::move(encoded.bytes);
}

// One row of a table, filled by field name; a name the table lacks is a
// mistake in the sample and throws.
class SampleRow {
 public:
  // Every field starts as a default Value and stays so unless set.
  explicit SampleRow(const TableSchema& schema) : schema_(schema), values_(schema.fields.size()) {}

  SampleRow& Set(std::string_view field, Value value) {
    // Linear search by name; a second Set of the same field overwrites the first.
    for (std::size_t i = 0; i < schema_.fields.size(); ++i) {
      if (schema_.fields[i].name == field) {
        values_[i] = std::move(value);
        return *this;
      }
    }
    throw std::invalid_argument(schema_.name + " has no field " + std::string(field));
  }
  SampleRow& Text(std::string_view field, std::string_view utf8) { return Set(field, Sjis(utf8)); }

  // Moves the values out, so a row is built and added only once.
  CdsRow Take() { return CdsRow{0, {}, std::move(values_)}; }

 private:
  const TableSchema& schema_;
  std::vector<Value> values_;
};

Date Day(int year, int month, int day) { return DateFromYmd(year, month, day); }

std::string TableTextOf(const SampleTable& table) {
  // On the heap: clang 14 (the fuzz build) crashes on this grid as a local.
  const auto grid = std::make_unique<TextGrid>();
  // Sample rows and columns count from 0, while grid cells count from 1 with the column first:
  // rows[0][1] lands in Cell(2, 1).
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    for (std::size_t c = 0; c < table.rows[r].size(); ++c)
      grid->Cell(static_cast<int>(c) + 1, static_cast<int>(r) + 1) = Sjis(table.rows[r][c]);
  // The heading column and row counts are passed as their decimal text.
  return TableText(*grid, std::to_string(table.headingCols), std::to_string(table.headingRows), Sjis(table.title));
}

// Seven slot letters: index 0 is A and index 6 is I.
const char kSlots[] = "ABSTGHI";

// Numbers a condition in the unit would take (a range's ends; a single
// number is the first).
std::pair<double, double> PlausibleRange(const std::string& unit) {
  static const std::pair<const char*, std::pair<double, double>> kRanges[] = {
      {"mm", {300, 1600}}, {"m", {2, 25}},      {"cm", {4, 10}},     {"％", {10, 95}},
      {"kN", {100, 800}},  {"kN/m2", {200, 1000}}, {"m2/日", {300, 800}}, {"層", {1, 4}},
  };
  // The unit is matched against the CP932 form of each name.
  for (const auto& [name, range] : kRanges)
    if (unit == Sjis(name)) return range;
  // Any unit not listed, the empty one included, gets 1 to 10.
  return {1, 10};
}

// What the direction groups beside a rate store: better, the same, worse.
std::string DirectionCode(double rate) {
  // The rate is judged through its formatted text. A negative item means no direction and stores
  // an empty code; otherwise item 0 becomes "1", item 1 becomes "2", and so on.
  const int item = cost_comparison::DirectionItem(cost_comparison::RateDirection(FormatNumber(rate)));
  return item < 0 ? std::string() : std::to_string(item + 1);
}

class SampleWriter {
 public:
  SampleWriter(std::string_view conditionDefinitions) : definitions_(conditionDefinitions) {
    // Every dossier table gets its packet here, with fields and version, so a table that no
    // dossier fills is still present in the store.
    for (const TableSchema& schema : DossierTableSchemas()) {
      CdsPacket& packet = store_.tables[schema.name];
      packet.fields = schema.fields;
      packet.majorVersion = PacketVersionFor(schema.fields);
    }
  }

  void Dossier(int d) {
    const auto technologies = SampleTechnologies();
    const auto companies = SampleCompanies();
    // Dossiers cycle through the technologies, and round counts the passes. With, say, 12
    // technologies, dossier 13 gets technology 0 in round 1 and so the second edition suffix.
    const int t = (d - 1) % static_cast<int>(technologies.size());
    const SampleTechnology& tech = technologies[static_cast<std::size_t>(t)];
    const SampleCompany& company = companies[static_cast<std::size_t>((d - 1) % static_cast<int>(companies.size()))];
    const int round = (d - 1) / static_cast<int>(technologies.size());
    const std::string regNo = RegNoOf(d);
    // Every tenth dossier misses one required item, in turn the year, the
    // summary text and the lower classification levels.
    const bool incomplete = IsIncompleteSample(d);
    // Traced: dossier 10 gives 1 and loses its summary, 20 gives 2 and loses levels 3 and 4, and
    // 30 gives 0 and loses its year.
    const int missing = (d / 10) % 3;

    Main(d, regNo, tech, company, round, incomplete && missing == 0, incomplete && missing == 2);
    // This must come before Detail, which stores the cost rate and its direction.
    const double rateCost = Comparison(d, regNo, tech);
    Detail(d, regNo, tech, company, rateCost);
    Description(regNo, tech, incomplete && missing == 1);
    Pictures(d, regNo, t, tech, company);
    Conditions(regNo, tech);
    Records(d, regNo);
    Contacts(d, regNo);
    Evaluations(d, regNo);
    Free(regNo);
  }

  SampleStore Take() { return std::move(store_); }

 private:
  // Each row starts from the current schema of the named table.
  SampleRow Row(const char* table) { return SampleRow(SchemaOf(table)); }
  void Add(const char* table, SampleRow& row) { store_.tables[table].rows.push_back(row.Take()); }

  void Main(int d, const std::string& regNo, const SampleTechnology& tech, const SampleCompany& company, int round,
            bool withoutYear, bool withoutLevels) {
    static const char* const kEditions[] = {"", "（改良型）", "（Ｓ型）", "（第２世代）"};
    static const char* const kOffices[] = {"031", "021", "041", "051", "061", "071", "081", "091"};
    static const char* const kDevelopment[] = {"1", "7", "8", "9"};
    const std::string level4 = tech.level4;
    SampleRow row = Row("NT_TBL_MAIN");
    row.Set("REG_NO", regNo)
        .Text("TECH_TITLE", std::string(tech.title) + kEditions[round % 4])
        .Text("TECH_SUBTITLE", tech.subtitle)
        .Set("REG_DATE", Day(2020 + d % 5, 1 + d % 12, 1 + d % 28))
        .Set("GATHER_MOC_CODE", kOffices[d % 8])
        .Set("GRP_CODE1", tech.category)
        .Set("DVLP_TYPE_CODE", kDevelopment[d % 4])
        .Text("TECH_DVLP_COMPANY", company.name)
        .Set("DB_REG_DATE", Day(2024 + d % 2, 1 + d % 12, 1 + (d * 7) % 28))
        .Set("REG_VERSION", 7800.0)
        .Set("OPEN_DIV_CD", d % 3 == 0 ? "0" : "2")
        .Set("DATA_TYPE_CODE", "1")
        .Set("LEVEL1_COMBO", level4.substr(0, 3))
        .Set("LEVEL2_COMBO", level4.substr(0, 5))
        .Text("SUMMARY", tech.summary);
    // Levels 1 and 2 stay set even in incomplete dossiers; only levels 3 and 4 are dropped.
    if (!withoutLevels) row.Set("LEVEL3_COMBO", level4.substr(0, 7)).Set("LEVEL4_COMBO", level4);
    if (!withoutYear) row.Set("TECH_DVLP_YEAR", std::to_string(2012 + d % 12));
    // Only development kinds other than "1" name a cooperating company, taken two places further
    // on in the company list.
    if (kDevelopment[d % 4] != std::string("1"))
      row.Text("DVLP_COOPERATIVE", SampleCompanies()[static_cast<std::size_t>(d + 2) % SampleCompanies().size()].name);
    Add("NT_TBL_MAIN", row);
  }

  // The comparison row and its cost lines; gives the cost rate.
  double Comparison(int d, const std::string& regNo, const SampleTechnology& tech) {
    // Amounts are kept apart per side for RecomputeCostFigures.
    std::vector<std::optional<double>> newAmounts, oldAmounts;
    // ORD runs as one sequence over both lists: new lines take 1 … n, and conventional lines carry
    // on from n + 1.
    int ord = 0;
    for (const auto* lines : {&tech.newLines, &tech.conventionalLines}) {
      const bool conventional = lines == &tech.conventionalLines;
      for (const SampleCostLine& line : *lines) {
        // value() throws std::bad_optional_access if the quantity and price give no amount.
        const auto amount =
            cost_comparison::LineAmount(FormatNumber(line.quantity), FormatNumber(line.unitPrice)).value();
        (conventional ? oldAmounts : newAmounts).push_back(amount);
        SampleRow row = Row("NT_TBL_COMPARE_DETAIL");
        // REC_ID ties the lines to the comparison row below; both hold the dossier number.
        row.Set("REC_ID", static_cast<double>(d))
            .Set("ORD", static_cast<double>(++ord))
            .Set("RECORD_TYPE", conventional ? "1" : "0")
            .Text("ITEM", line.item)
            .Text("METHOD", line.method)
            .Set("F_VALUE", line.quantity)
            .Text("F_UNIT", line.unit)
            .Set("UNIT_PRICE", line.unitPrice)
            .Set("PRICE", amount);
        Add("NT_TBL_COMPARE_DETAIL", row);
      }
    }
    // The sums and rate come from the amounts just stored, so the main row agrees with its lines.
    const auto figures = cost_comparison::RecomputeCostFigures(newAmounts, oldAmounts);
    SampleRow row = Row("NT_TBL_COMPARE_MAIN");
    row.Set("REC_ID", static_cast<double>(d))
        .Set("REG_NO", regNo)
        .Set("BASE_VALUE", tech.baseValue)
        .Text("BASE_UNIT", tech.baseUnit)
        .Set("N_COST", figures.newSum)
        .Set("O_COST", figures.conventionalSum)
        .Set("RATE_COST", figures.rate)
        .Set("N_PROCESS", tech.newDays)
        .Set("O_PROCESS", tech.conventionalDays)
        .Set("RATE_PROCESS", cost_comparison::ChangeRate(tech.newDays, tech.conventionalDays));
    Add("NT_TBL_COMPARE_MAIN", row);
    // The returned rate is the same value stored in RATE_COST.
    return figures.rate;
  }

  void Detail(int d, const std::string& regNo, const SampleTechnology& tech, const SampleCompany& company,
              double rateCost) {
    SampleRow row = Row("NT_TBL_DETAIL");
    row.Set("REG_NO", regNo);
    const std::string mail = std::string("info@") + company.domain;
    const std::string url = std::string("https://www.") + company.domain + "/";
    // Fills the ordinary contact and the _BUSINESS one from the same company; only the business
    // section differs.
    for (const char* suffix : {"", "_BUSINESS"}) {
      const std::string s = suffix;
      row.Text("SALES_COMPANY" + s, company.name)
          .Text("SALES_SECTION" + s, s.empty() ? company.section : "営業本部 営業部")
          .Text("SALES_STUFF" + s, company.person)
          .Text("SALES_ADDRESS" + s, company.address)
          .Set("SALES_TEL_NO" + s, company.phone)
          .Set("SALES_POST_CODE" + s, company.postCode)
          .Set("SALES_E_MAIL" + s, mail)
          .Set("SALES_URL" + s, url);
    }
    static const char* const kYesNo[] = {
        "KEYWD_SAFETY_YN",      "KEYWD_ENV_YN",        "KEYWD_INFO_YN",        "KEYWD_COST_YN",
        "KEYWD_QUALITY_YN",     "KEYWD_LANDSCAPE_YN",  "KEYWD_TRADITION_YN",   "KEYWD_RECYCLE_YN",
        "TERGET_MAN_COUNT_YN",  "TERGET_MAN_POWER_YN", "TERGET_EFFICIENCY_YN", "TERGET_ACCURACY_YN",
        "TERGET_ENDURANCE_YN",  "TERGET_SAFTY_YN",     "TERGET_WORK_ENV_YN",   "TERGET_AREA_ENV_YN",
        "TERGET_EARTH_ENV_YN",  "TERGET_RESOURCE_YN",  "TERGET_RESULT_YN",     "TERGET_RECYCLE_YN",
        "TERGET_OTHER_YN"};
    // Roughly every third flag is set, shifted by the dossier number: for d = 1, indices 2, 5, 8 …
    // are "1".
    for (std::size_t i = 0; i < std::size(kYesNo); ++i) row.Set(kYesNo[i], (i + static_cast<std::size_t>(d)) % 3 == 0 ? "1" : "0");
    row.Text("COMPARE_TECH_TITLE", tech.conventional)
        .Set("COMPARE_COST", DirectionCode(rateCost))
        .Set("COMPARE_COST_RATE", cost_comparison::WholeRate(rateCost))
        .Set("COMPARE_PROCESS", DirectionCode(cost_comparison::ChangeRate(tech.newDays, tech.conventionalDays)))
        .Set("COMPARE_PROCESS_RATE",
             cost_comparison::WholeRate(cost_comparison::ChangeRate(tech.newDays, tech.conventionalDays)))
        .Text("COMPARE_COST_NOTE", "材料費は同程度で、維持管理の費用が小さい。")
        .Text("COMPARE_PROCESS_NOTE", "作業の工程が少なく、工期を短縮できる。")
        .Set("COMPARE_QUALITY", "1")
        .Text("COMPARE_QUALITY_NOTE", "工場製作または自動制御により品質が安定する。")
        .Set("COMPARE_SAFTY", "1")
        .Text("COMPARE_SAFTY_NOTE", "危険な高所作業と重機の近接作業が減る。")
        .Set("COMPARE_CONSTRUCT", d % 2 == 0 ? "1" : "2")
        .Text("COMPARE_CONSTRUCT_NOTE", "従来と同じ機械と体制で施工できる。")
        .Set("COMPARE_ENV", "2")
        .Text("COMPARE_ENV_NOTE", "騒音と振動は従来と同程度である。")
        .Text("COMPARE_OTHER_NOTE", "維持管理の手間を減らし、長く使える。")
        .Set("RESULTS_MOC", static_cast<double>(2 + d % 9))
        .Set("RESULTS_PUBLIC", static_cast<double>(5 + d % 17))
        .Set("RESULTS_PRIVATE", static_cast<double>(d % 6))
        .Set("CERTIFY_PATENT_STAT", "1")
        .Set("CERTIFY_IDEA_STAT", "4")
        .Set("CERTIFY_IDEA_GENERAL", "1")
        .Set("CERTIFY_IDEA_PRIVATE", "0")
        .Set("CST_TBL_YN", d % 2 == 0 ? "4" : "5");
    // Every fourth dossier states its costs over the life cycle.
    if (d % 4 == 0) {
      // Example: a base value of 12.5 gives 1250, so NEWTECH_COST_ONE is 1250 and OLDTECH_COST_TEN
      // is 3.9 × 1250 = 4875.
      const double base = std::round(tech.baseValue * 100);
      const double costs[] = {1.0, 1.3, 1.6, 2.2, 1.1, 1.8, 2.5, 3.9};
      const char* const names[] = {"NEWTECH_COST_ONE", "NEWTECH_COST_THREE", "NEWTECH_COST_FIVE", "NEWTECH_COST_TEN",
                                   "OLDTECH_COST_ONE", "OLDTECH_COST_THREE", "OLDTECH_COST_FIVE", "OLDTECH_COST_TEN"};
      row.Set("COST_TYPE", "7");
      for (int i = 0; i < 8; ++i) row.Set(names[i], costs[i] * base);
    } else {
      // 1 + d % 6 gives types 1 to 6, so type 7 goes only with the cycle costs.
      row.Set("COST_TYPE", std::to_string(1 + d % 6));
    }
    Add("NT_TBL_DETAIL", row);
  }

  void Description(const std::string& regNo, const SampleTechnology& tech, bool withoutSummary) {
    SampleRow row = Row("NT_TBL_DESCRIPTION");
    row.Set("REG_NO", regNo)
        .Text("FEATURE_DESC", tech.featureDesc)
        .Text("CNST_METHOD_DESC", tech.methodDesc)
        .Text("CNST_COST_DESC", tech.costDesc)
        .Text("CONDITION_DESC", tech.conditionDesc)
        .Text("CNST_ATTN_DESC", tech.attentionDesc)
        .Text("SUBJECT_DESC", tech.subjectDesc)
        .Text("TEST_DESC", tech.testDesc)
        .Text("OLD_CONST_CONDITION", "自然条件、現場条件ともに特別な制約はない。施工には専用の機械と所定の技術者が必要である。")
        .Text("APDX_DESC", "施工要領書、試験成績書")
        .Text("REF_DESC", "技術資料、施工要領書、積算資料")
        .Text("CERTIFY_NOTE", "特許は開発会社が保有し、実施は申請により許諾する。")
        .Set("SUMMARY_TABLE", TableTextOf(tech.summaryTable))
        .Set("FEATURE_TABLE", TableTextOf(tech.featureTable))
        .Set("CNST_METHOD_TABLE", TableTextOf(tech.methodTable))
        .Set("CNST_COST_TABLE", TableTextOf(tech.costTable))
        .Set("TEST_TABLE", TableTextOf(tech.testTable));
    // Left unset when the sample is to miss its summary.
    if (!withoutSummary) row.Text("SUMMARY_DESC", tech.summaryDesc);
    Add("NT_TBL_DESCRIPTION", row);
  }

  void Pictures(int d, const std::string& regNo, int t, const SampleTechnology& tech, const SampleCompany& company) {
    SampleRow row = Row("NT_TBL_PICTURE");
    // In the patent number, the modulo binds before the addition: dossier 2 gives 5'100'000 +
    // 6'434.
    row.Set("REG_NO", regNo)
        .Text("CERTIFY_PATENT_NO1", "特許第" + std::to_string(5'100'000 + d * 3'217 % 900'000) + "号")
        .Text("CERTIFY_PATENTEE1", company.name)
        .Set("CERTIFY_PATENT_FLG1", 1.0)
        .Set("CERTIFY_PATENT_GENERAL1", 1.0)
        .Set("CERTIFY_PATENT_PRIVATE1", 0.0);
    // Slots are filled in order, so dossiers 1 to 5 get 4, 5, 6, 7 and 3 pictures.
    const int count = 3 + d % 5;  // slots A, B, S always; up to all seven
    for (int slot = 0; slot < count; ++slot) {
      const std::string field = std::string("PICTURE_") + kSlots[slot];
      const std::string file = regNo + kSlots[slot] + ".jpg";
      // at() throws if the technology has fewer captions than slots used.
      const std::string caption = tech.pictureCaptions.at(static_cast<std::size_t>(slot));
      row.Text(field, caption);
      SampleRow image = Row("NT_TBL_INFO_IMAGES");
      image.Set("REG_NO", regNo)
          .Set("IMAGES_TYPE", std::string(1, kSlots[slot]))
          .Set("IMAGES_FILE", file)
          .Set("IMAGES_ORIGINAL", "DSC0" + std::to_string(1000 + d * 7 + slot) + ".jpg");
      Add("NT_TBL_INFO_IMAGES", image);
      // Records the file with its caption, technology index and slot.
      store_.pictures.push_back({file, caption, t, slot});
    }
    Add("NT_TBL_PICTURE", row);
  }

  // Answers every condition the definition file gives for the dossier's
  // level-3 code, as the conditions page stores them.
  void Conditions(const std::string& regNo, const SampleTechnology& tech) {
    // The first seven digits of the level-4 code form the level-3 code whose conditions are
    // answered.
    const std::string level3 = std::string(tech.level4).substr(0, 7);
    for (const ConditionFields& f : ConditionLinesOf(definitions_, level3)) {
      // Lines with fewer than four fields are skipped. In the rest, f[1] is the order, f[2] the
      // kind, f[3] the name, and f[4] the choices or the unit.
      if (f.size() < 4) continue;
      const std::string& kind = f[2];
      SampleRow row = Row("NT_TBL_CONST_CONDITION");
      row.Set("REG_NO", regNo).Set("ORD", f[1]).Set("TYPE", kind).Set("NAME", f[3]);
      if (kind == "M") {
        const std::size_t choices = SplitConditionChoices(f.size() > 4 ? f[4] : "").size();
        // Seven choice flags: the first choice is always ticked, and the third too when the
        // definition offers more than two.
        std::string flags = "0000000";
        flags[0] = '1';
        if (choices > 2) flags[2] = '1';
        row.Set("TXT", flags);
      } else if (kind == "N" || kind == "R") {
        const std::string unit = f.size() > 4 ? f[4] : std::string();
        const auto [low, high] = PlausibleRange(unit);
        row.Set("MIN_VAL", low);
        // A single number fills only MIN_VAL; a range fills both ends.
        if (kind == "R") row.Set("MAX_VAL", high);
        if (!unit.empty()) row.Set("F_UNIT", unit);
      } else if (kind == "S") {
        row.Set("TXT", "0");
      } else if (kind == "T") {
        row.Text("TXT", tech.conditionText);
      }
      // A kind not handled above still gets its row, holding only the order, kind and name.
      Add("NT_TBL_CONST_CONDITION", row);
    }
  }

  void Records(int d, const std::string& regNo) {
    const auto projects = SampleProjectNames();
    const auto clients = SampleClients();
    static const char* const kOffices[] = {"郡山国道事務所", "荒川下流河川事務所", "名古屋国道事務所", "岡山国道事務所"};
    static const char* const kMocClients[] = {"021", "031", "051", "061"};
    // One to three MOC projects (1 + d % 3); the loop below gives one or two private ones (2 - d %
    // 2).
    for (int i = 1; i <= 1 + d % 3; ++i) {
      const std::size_t p = static_cast<std::size_t>(d + i) % projects.size();
      SampleRow moc = Row("PL_TBL_PROJECT_MOC");
      // MOC_ID counts from 1 within each dossier. CORINS numbers are 3'100'000 + 100·d + i, so
      // dossier 12's first is 3'101'201.
      moc.Set("MOC_ID", static_cast<double>(i))
          .Set("REG_NO", regNo)
          .Set("PJT_TYPE_CODE", static_cast<double>(i % 2 == 0 ? 5 : 1))
          .Set("CLIENT_MOC_CODE", kMocClients[(d + i) % 4])
          .Text("PJT_NAME", projects[p])
          .Text("CLIENT_MOC_OFFICE", kOffices[(d + i) % 4])
          .Set("PJT_START_DATE", Day(2019 + i, 4, 1 + d % 20))
          .Set("PJT_END_DATE", Day(2020 + i, 3, 10 + d % 15))
          .Set("CORINS_NO", std::to_string(3'100'000 + d * 100 + i));
      Add("PL_TBL_PROJECT_MOC", moc);
    }
    for (int i = 1; i <= 2 - d % 2; ++i) {
      const std::size_t p = static_cast<std::size_t>(d * 3 + i) % projects.size();
      SampleRow own = Row("PL_TBL_PROJECT_PRIVATE");
      own.Set("PRIVATE_ID", static_cast<double>(i))
          .Set("REG_NO", regNo)
          .Set("CLIENT_KIND_CD", std::to_string(2 + (d + i) % 4))
          .Text("PJT_NAME", projects[p])
          .Text("CLIENT_NAME", clients[static_cast<std::size_t>(d + i) % clients.size()])
          .Set("PJT_START_DATE", Day(2018 + i, 6, 1 + d % 25))
          .Set("PJT_END_DATE", Day(2018 + i, 12, 1 + d % 25))
          .Set("CORINS_NO", std::to_string(4'200'000 + d * 100 + i));
      Add("PL_TBL_PROJECT_PRIVATE", own);
    }
  }

  void Contacts(int d, const std::string& regNo) {
    const auto companies = SampleCompanies();
    // Zero to two extra contacts (d % 3 of them), taking companies d + 1 and d + 2 around the
    // list.
    for (int i = 1; i <= d % 3; ++i) {
      const SampleCompany& other = companies[static_cast<std::size_t>(d + i) % companies.size()];
      SampleRow row = Row("NT_TBL_COMPANY");
      row.Set("REC_ID", static_cast<double>(i))
          .Set("REG_NO", regNo)
          .Text("SALES_COMPANY_OTHER", other.name)
          .Text("SALES_SECTION_OTHER", other.section)
          .Text("SALES_STUFF_OTHER", other.person)
          .Text("SALES_ADDRESS_OTHER", other.address)
          .Set("SALES_TEL_NO_OTHER", other.phone)
          .Set("SALES_POST_CODE_OTHER", other.postCode)
          .Set("SALES_E_MAIL_OTHER", std::string("contact@") + other.domain)
          .Set("SALES_ORDER_OTHER", static_cast<double>(i));
      Add("NT_TBL_COMPANY", row);
    }
  }

  void Evaluations(int d, const std::string& regNo) {
    static const char* const kItems[][3] = {
        {"耐久性", "促進劣化試験（1,000時間）", "性能の低下は見られなかった。"},
        {"施工性", "試験施工による作業時間の測定", "従来技術に比べ作業時間を約30%短縮した。"},
    };
    // d % 3 rows, never more than the two items listed.
    for (int i = 0; i < d % 3 && i < 2; ++i) {
      SampleRow row = Row("NT_TBL_EVALUATE_RESULT");
      row.Set("EVALUATE_ID", static_cast<double>(i + 1))
          .Set("REG_NO", regNo)
          .Text("ITEM", kItems[i][0])
          .Text("CONTENTS", kItems[i][1])
          .Text("RESULT", kItems[i][2]);
      Add("NT_TBL_EVALUATE_RESULT", row);
    }
  }

  void Free(const std::string& regNo) {
    // Every dossier gets the same single free item.
    SampleRow row = Row("NT_TBL_DETAIL_FREE");
    row.Set("REG_NO", regNo)
        .Text("FREE_ITEM_TITLE1", "維持管理性")
        .Set("FREE_ITEM1", "1")
        .Text("FREE_ITEM_NOTE1", "点検と補修の手間が少ない。");
    Add("NT_TBL_DETAIL_FREE", row);
  }

  std::string definitions_;
  SampleStore store_;
};

}  // namespace

// Dossiers 10, 20, 30 … are the incomplete ones.
bool IsIncompleteSample(int dossier) { return dossier % 10 == 0; }

SampleStore GenerateSampleStore(int dossiers, std::string_view conditionDefinitions) {
  SampleWriter writer(conditionDefinitions);
  // Numbers start at 1; a count of zero or less gives a store holding only the empty table
  // packets.
  for (int d = 1; d <= dossiers; ++d) writer.Dossier(d);
  return writer.Take();
}

}  // namespace tessaline::store::testing

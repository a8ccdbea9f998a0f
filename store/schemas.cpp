/*
 * Defines the field lists of every dossier and code table, and the views and lookups laid over
 * them. Each per-table builder appends fields in file order using one-letter helpers. The public
 * functions build their lists once into function-local statics and return references to them.
 */
#include "store/schemas.h"

#include <stdexcept>

namespace tessaline::store {

namespace {

// Stored types: "fixed n" strings carry the fixed-width attribute, "string"
// without a size and one-line "text" are 255 bytes, long texts are memos,
// "integer-valued" and "value" numbers are floats.
FieldDef X(const char* name, int width) { return FieldDef::Fixed(name, width); }
FieldDef S(const char* name, int width = 255) { return FieldDef::String(name, width); }
FieldDef F(const char* name) { return FieldDef::Float(name); }
FieldDef D(const char* name) { return FieldDef::Date(name); }
FieldDef I(const char* name) { return FieldDef::Integer(name); }
FieldDef M(const char* name) { return FieldDef::Memo(name); }

// Applies one two-argument maker to each name with the same width, keeping the listed order.
void AddEach(std::vector<FieldDef>& fields, std::initializer_list<const char*> names,
             FieldDef (*make)(const char*, int), int width) {
  for (const char* name : names) fields.push_back(make(name, width));
}

// Lets AddEach build string fields with an explicit width.
FieldDef SDefault(const char* name, int width) { return S(name, width); }

std::vector<FieldDef> Main() {
  // Position in this vector is the field's position in the file; the loops below append in a fixed
  // order that must stay as it is.
  std::vector<FieldDef> f = {X("REG_NO", 10),       S("TECH_TITLE"),         S("TECH_SUBTITLE"),
                             D("REG_DATE"),         X("GATHER_MOC_CODE", 3), X("TECH_DVLP_YEAR", 4),
                             X("TECH_GRP_CODE", 1), X("TECH_EVAL_YN", 1),    X("TECH_EVAL_RSLT", 1),
                             X("GRP_CODE1", 2),     X("GRP_CODE2", 2),       X("GRP_CODE3", 3),
                             X("GRP_CODE4", 2),     X("GRP_CODE5", 2),       X("DVLP_TYPE_CODE", 1),
                             S("DVLP_COOPERATIVE"), S("TECH_DVLP_COMPANY"),  D("DB_REG_DATE"),
                             X("FLG", 1),           X("WORD_FLG", 1),        X("DVLP_COMPANY_CODE", 1),
                             F("REG_VERSION"),      X("OPEN_DIV_CD", 1),     D("DB_RENEW_DATE"),
                             X("LEVEL1_COMBO", 3),  X("LEVEL2_COMBO", 5),    X("LEVEL3_COMBO", 7),
                             X("LEVEL4_COMBO", 9),  X("DATA_TYPE_CODE", 1)};
  // Four groups of four codes, widths 2, 3, 2, 2 like GRP_CODE2 to GRP_CODE5: GRP2_CODE2 comes
  // first and GRP5_CODE5 last, 16 fields in all.
  for (const char* group : {"GRP2", "GRP3", "GRP4", "GRP5"}) {
    const std::string g = group;
    f.push_back(X((g + "_CODE2").c_str(), 2));
    f.push_back(X((g + "_CODE3").c_str(), 3));
    f.push_back(X((g + "_CODE4").c_str(), 2));
    f.push_back(X((g + "_CODE5").c_str(), 2));
  }
  // Four more sets of the four level combos, widths 3, 5, 7, 9 as in LEVEL1_COMBO to LEVEL4_COMBO;
  // suffix 2 with level 3 gives LEVEL3_COMBO2 of width 7.
  for (const char* suffix : {"2", "3", "4", "5"}) {
    const int widths[] = {3, 5, 7, 9};
    for (int level = 1; level <= 4; ++level)
      f.push_back(X(("LEVEL" + std::to_string(level) + "_COMBO" + suffix).c_str(), widths[level - 1]));
  }
  // SUMMARY follows all 32 generated fields as the last field.
  f.push_back(S("SUMMARY"));
  return f;
}

std::vector<FieldDef> Detail() {
  std::vector<FieldDef> f = {X("REG_NO", 10)};
  AddEach(f,
          {"SALES_COMPANY", "SALES_SECTION", "SALES_STUFF", "SALES_ADDRESS", "SALES_TEL_NO", "SALES_FAX_NO",
           "SALES_POST_CODE", "SALES_E_MAIL", "SALES_URL", "SALES_COMPANY_BUSINESS", "SALES_SECTION_BUSINESS",
           "SALES_STUFF_BUSINESS", "SALES_ADDRESS_BUSINESS", "SALES_TEL_NO_BUSINESS", "SALES_FAX_NO_BUSINESS",
           "SALES_POST_CODE_BUSINESS", "SALES_E_MAIL_BUSINESS", "SALES_URL_BUSINESS"},
          SDefault, 255);
  AddEach(f,
          {"KEYWD_SAFETY_YN", "KEYWD_ENV_YN", "KEYWD_INFO_YN", "KEYWD_COST_YN", "KEYWD_QUALITY_YN",
           "KEYWD_LANDSCAPE_YN", "KEYWD_TRADITION_YN", "KEYWD_RECYCLE_YN"},
          X, 1);
  // Three free keywords, each a 64-byte string.
  AddEach(f, {"KEYWD_FREE1", "KEYWD_FREE2", "KEYWD_FREE3"}, SDefault, 64);
  AddEach(f,
          {"TERGET_MAN_COUNT_YN", "TERGET_MAN_POWER_YN", "TERGET_EFFICIENCY_YN", "TERGET_ACCURACY_YN",
           "TERGET_ENDURANCE_YN", "TERGET_SAFTY_YN", "TERGET_WORK_ENV_YN", "TERGET_AREA_ENV_YN", "TERGET_EARTH_ENV_YN",
           "TERGET_RESOURCE_YN", "TERGET_RESULT_YN", "TERGET_RECYCLE_YN", "TERGET_OTHER_YN"},
          X, 1);
  // TERGET_OTHER is a 50-byte string placed after the thirteen TERGET_ flags.
  f.push_back(S("TERGET_OTHER", 50));
  f.push_back(S("COMPARE_TECH_TITLE"));
  AddEach(f, {"COMPARE_BASE_YN", "COMPARE_PROCESS", "COMPARE_COST"}, X, 1);
  f.push_back(F("COMPARE_PROCESS_RATE"));
  f.push_back(F("COMPARE_COST_RATE"));
  AddEach(f, {"COMPARE_PROCESS_NOTE", "COMPARE_COST_NOTE"}, SDefault, 255);
  f.push_back(X("COMPARE_MAN_COUNT", 1));
  f.push_back(F("COMPARE_MAN_COUNT_RATE"));
  AddEach(f, {"COMPARE_MAN_COUNT_NOTE", "COMPARE_CONST_MANAGE_NOTE", "COMPARE_PURPOSE_NOTE"}, SDefault, 64);
  AddEach(f,
          {"COMPARE_CONST_MANAGE", "COMPARE_PURPOSE", "COMPARE_QUALITY", "COMPARE_SAFTY", "COMPARE_CONSTRUCT",
           "COMPARE_ENV"},
          X, 1);
  AddEach(f,
          {"COMPARE_QUALITY_NOTE", "COMPARE_SAFTY_NOTE", "COMPARE_CONSTRUCT_NOTE", "COMPARE_ENV_NOTE",
           "COMPARE_OTHER_NOTE"},
          SDefault, 255);
  // Seven result figures stored as floats.
  for (const char* name : {"RESULTS_MOC", "RESULTS_PUBLIC", "RESULTS_PRIVATE", "RESULTS_TECH_USE", "RESULTS_SPE_TECH",
                           "RESULTS_TEST", "RESULTS_RECYCLE"})
    f.push_back(F(name));
  AddEach(f, {"CERTIFY_PATENT_STAT", "CERTIFY_IDEA_STAT"}, X, 1);
  // Patent and idea numbers are fixed-width 255, unlike the 1-byte status and type flags around
  // them.
  AddEach(f, {"CERTIFY_PATENT_NO", "CERTIFY_IDEA_NO"}, X, 255);
  AddEach(f, {"CERTIFY_IDEA_GENERAL", "CERTIFY_IDEA_PRIVATE"}, X, 1);
  f.push_back(X("EVALUATE_MOC_NO", 20));
  f.push_back(D("EVALUATE_MOC_DATE"));
  f.push_back(S("EVALUATE_MOC_URL"));
  f.push_back(X("EVALUATE_PRIVATE_NO", 20));
  f.push_back(D("EVALUATE_PRIVATE_DATE"));
  f.push_back(X("EVALUATE_ORGAN_CODE", 2));
  f.push_back(S("EVALUATE_PRIVATE_URL"));
  // For suffix 3 and then 4, five strings and a date: EVALUATE_NAME3 through EVALUATE_URL3, then
  // EVALUATE_DATE3, then the same with 4.
  for (const char* n : {"3", "4"}) {
    const std::string k = n;
    for (const char* base : {"EVALUATE_NAME", "EVALUATE_NO", "EVALUATE_ORGAN_NAME", "EVALUATE_SCOPE", "EVALUATE_URL"})
      f.push_back(S((base + k).c_str()));
    f.push_back(D(("EVALUATE_DATE" + k).c_str()));
  }
  f.push_back(X("CST_TBL_YN", 1));
  // Two flags of fixed width 10.
  AddEach(f, {"POLICY_TECH_YN", "RECOMMEND_TECH_YN"}, X, 10);
  f.push_back(F("RECOMMEND_CNT"));
  f.push_back(X("THEME_TECH_YN", 4));
  f.push_back(X("COST_TYPE", 1));
  // Eight cost figures, the NEWTECH ones before the OLDTECH ones, as floats.
  for (const char* name : {"NEWTECH_COST_ONE", "NEWTECH_COST_THREE", "NEWTECH_COST_FIVE", "NEWTECH_COST_TEN",
                           "OLDTECH_COST_ONE", "OLDTECH_COST_THREE", "OLDTECH_COST_FIVE", "OLDTECH_COST_TEN"})
    f.push_back(F(name));
  return f;
}

std::vector<FieldDef> DetailFree() {
  // Every field here, REG_NO included, is an ordinary string rather than a fixed-width one.
  return {S("REG_NO", 10),           S("FREE_ITEM_TITLE1", 40), S("FREE_ITEM1", 1),  S("FREE_ITEM_NOTE1"),
          S("FREE_ITEM_TITLE2", 40), S("FREE_ITEM2", 1),        S("FREE_ITEM_NOTE2")};
}

std::vector<FieldDef> Description() {
  std::vector<FieldDef> f = {X("REG_NO", 10)};
  // Seventeen long texts, each stored as a memo.
  for (const char* name :
       {"SUMMARY_DESC", "SUMMARY_TABLE", "FEATURE_DESC", "FEATURE_TABLE", "CNST_METHOD_DESC", "CNST_METHOD_TABLE",
        "CNST_COST_DESC", "CNST_COST_TABLE", "CONDITION_DESC", "OLD_CONST_CONDITION", "CNST_ATTN_DESC", "SUBJECT_DESC",
        "TEST_DESC", "TEST_TABLE", "APDX_DESC", "REF_DESC", "CERTIFY_NOTE"})
    f.push_back(M(name));
  return f;
}

std::vector<FieldDef> Picture() {
  std::vector<FieldDef> f = {X("REG_NO", 10)};
  // Seven picture slots A, B, S, T, G, H, I, in the letter order the image views use.
  for (const char* slot : {"A", "B", "S", "T", "G", "H", "I"}) f.push_back(S(("PICTURE_" + std::string(slot)).c_str()));
  // Numbers 1 to 5 run inside each base name: CERTIFY_PATENT_NO1 to CERTIFY_PATENT_NO5, then
  // CERTIFY_PATENTEE1, 30 strings in all.
  for (const char* base : {"CERTIFY_PATENT_NO", "CERTIFY_PATENTEE", "CERTIFY_PRACTICE", "CERTIFY_PATENT_FEE",
                           "CERTIFY_PRACTICE_FORM", "CERTIFY_ADDRESS"})
    for (int i = 1; i <= 5; ++i) f.push_back(S((base + std::to_string(i)).c_str()));
  // Then 15 float fields, five per base name in the same pattern.
  for (const char* base : {"CERTIFY_PATENT_FLG", "CERTIFY_PATENT_GENERAL", "CERTIFY_PATENT_PRIVATE"})
    for (int i = 1; i <= 5; ++i) f.push_back(F((base + std::to_string(i)).c_str()));
  return f;
}

std::vector<FieldDef> CompareMain() {
  // REC_ID is the field the compare-detail views follow this table by.
  return {F("REC_ID"),      X("REG_NO", 10),  F("BASE_VALUE"),    S("BASE_UNIT"), F("N_COST"),
          F("O_COST"),      F("RATE_COST"),   F("N_PROCESS"),     F("O_PROCESS"), F("RATE_PROCESS"),
          F("N_MAN_COUNT"), F("O_MAN_COUNT"), F("RATE_MAN_COUNT")};
}

std::vector<FieldDef> CompareDetail() {
  // RECORD_TYPE is one byte; the views split detail rows on its values '0' and '1'.
  return {F("REC_ID"),  F("ORD"),        S("RECORD_TYPE", 1), S("ITEM", 64), S("METHOD", 64),
          F("F_VALUE"), S("F_UNIT", 16), F("UNIT_PRICE"),     F("PRICE"),    S("SAMMARY", 64)};
}

std::vector<FieldDef> ConstCondition() {
  // ORD is one byte; the six condition views each select one value from '1' to '6'.
  return {X("REG_NO", 10), S("ORD", 1), S("TYPE", 1), S("NAME"), S("TXT"), F("MIN_VAL"), F("MAX_VAL"), S("F_UNIT")};
}

std::vector<FieldDef> Company() {
  return {F("REC_ID"),
          X("REG_NO", 10),
          S("SALES_COMPANY_OTHER"),
          S("SALES_SECTION_OTHER"),
          S("SALES_STUFF_OTHER"),
          S("SALES_ADDRESS_OTHER"),
          S("SALES_TEL_NO_OTHER"),
          S("SALES_FAX_NO_OTHER"),
          S("SALES_POST_CODE_OTHER"),
          S("SALES_E_MAIL_OTHER"),
          S("SALES_URL_OTHER"),
          F("SALES_ORDER_OTHER")};
}

std::vector<FieldDef> EvaluateResult() {
  // The three text columns are strings of width 1020.
  return {F("EVALUATE_ID"), X("REG_NO", 10), S("ITEM", 1020), S("CONTENTS", 1020), S("RESULT", 1020)};
}

std::vector<FieldDef> InfoImages() {
  // IMAGES_TYPE holds one slot letter, which the seven image views filter on.
  return {X("REG_NO", 10), S("IMAGES_TYPE", 1), S("IMAGES_FILE"), S("IMAGES_ORIGINAL")};
}

std::vector<FieldDef> ProjectMoc() {
  return {F("MOC_ID"),   X("REG_NO", 10),        F("PJT_TYPE_CODE"),  X("CLIENT_MOC_CODE", 3),
          S("PJT_NAME"), S("CLIENT_MOC_OFFICE"), D("PJT_START_DATE"), D("PJT_END_DATE"),
          S("CORINS_NO")};
}

std::vector<FieldDef> ProjectPrivate() {
  return {F("PRIVATE_ID"),  X("REG_NO", 10),     X("CLIENT_KIND_CD", 1), S("PJT_NAME"),
          S("CLIENT_NAME"), D("PJT_START_DATE"), D("PJT_END_DATE"),      S("CORINS_NO")};
}

}  // namespace

const std::vector<TableSchema>& DossierTableSchemas() {
  // Each builder runs only once, on the first call; later calls return the same vector.
  static const std::vector<TableSchema> schemas = {
      {"NT_TBL_MAIN", Main()},
      {"NT_TBL_DETAIL", Detail()},
      {"NT_TBL_DETAIL_FREE", DetailFree()},
      {"NT_TBL_COMPANY", Company()},
      {"NT_TBL_DESCRIPTION", Description()},
      {"NT_TBL_PICTURE", Picture()},
      {"NT_TBL_CONST_CONDITION", ConstCondition()},
      {"NT_TBL_COMPARE_MAIN", CompareMain()},
      {"NT_TBL_COMPARE_DETAIL", CompareDetail()},
      {"NT_TBL_INFO_IMAGES", InfoImages()},
      {"NT_TBL_EVALUATE_RESULT", EvaluateResult()},
      {"PL_TBL_PROJECT_MOC", ProjectMoc()},
      {"PL_TBL_PROJECT_PRIVATE", ProjectPrivate()},
  };
  return schemas;
}

const std::vector<TableSchema>& CodeTableSchemas() {
  static const std::vector<TableSchema> schemas = {
      // Office and classification codes are whole numbers selected by ranges
      // and written into their edits in decimal: 32-bit integers hold them.
      {"PL_STBL_PJT_TYPE", {F("CD"), S("PJT_TYPE")}},
      {"PL_STBL_CLIENT_MOC", {S("CD", 3), S("CLIENT")}},
      {"PL_STBL_CLIENT_KIND", {S("CD", 1), S("CLIENT_KIND")}},
      {"NT_STBL_HAC_SAI", {I("CD"), S("HAC_SAI")}},
      {"NT_STBL_INFO_GATHER_MOC", {S("CD", 3), S("GATHER_MOC")}},
      {"NT_STBL_INFO_GRP1", {S("CD", 2), S("GRP_TITLE1")}},
      {"NT_STBL_INFO_GRP2", {I("CD"), S("GRP_TITLE2")}},
      {"NT_STBL_INFO_GRP3", {I("CD"), S("GRP_TITLE3")}},
      {"NT_STBL_INFO_GRP4", {I("CD"), S("GRP_TITLE4")}},
      {"NT_STBL_INFO_GRP5", {I("CD"), S("GRP_TITLE5")}},
      {"NT_STBL_INFO_TECH_EVAL_RSLT", {S("CD", 1), S("TECH_EVAL_RSLT")}},
      {"NT_STBL_INFO_EV_ORGAN", {S("CD", 2), S("EVALUATE_ORGAN")}},
  };
  return schemas;
}

const TableSchema& SchemaOf(std::string_view table) {
  // Dossier tables are searched before code tables; names compare exactly, letter case included.
  for (const auto* list : {&DossierTableSchemas(), &CodeTableSchemas()})
    for (const TableSchema& schema : *list)
      if (schema.name == table) return schema;
  throw std::out_of_range("no table named " + std::string(table));
}

const std::vector<ViewDefinition>& ViewDefinitions() {
  // A lambda run once fills the list, since the loops cannot sit in an initializer list.
  static const std::vector<ViewDefinition> views = [] {
    // The two compare-detail views follow the current NT_TBL_COMPARE_MAIN row through REC_ID, one
    // for RECORD_TYPE '0' and one for '1'.
    std::vector<ViewDefinition> v = {
        {"NT_TBL_COMPARE_DETAIL1", "NT_TBL_COMPARE_DETAIL", "RECORD_TYPE = '0'", "NT_TBL_COMPARE_MAIN", "REC_ID",
         "REC_ID"},
        {"NT_TBL_COMPARE_DETAIL2", "NT_TBL_COMPARE_DETAIL", "RECORD_TYPE = '1'", "NT_TBL_COMPARE_MAIN", "REC_ID",
         "REC_ID"},
    };
    // Six condition views: k = 3 gives NT_TBL_CONST_CONDITION_3 with filter ORD = '3', following
    // NT_TBL_MAIN by REG_NO.
    for (int k = 1; k <= 6; ++k)
      v.push_back({"NT_TBL_CONST_CONDITION_" + std::to_string(k), "NT_TBL_CONST_CONDITION",
                   "ORD = '" + std::to_string(k) + "'", "NT_TBL_MAIN", "REG_NO", "REG_NO"});
    // The same slot letters as Picture's PICTURE_ fields, in the same order.
    const char* slots = "ABSTGHI";
    // k = 2 takes slots[1], 'B': view NT_TBL_INFO_IMAGES2 with filter IMAGES_TYPE = 'B'; these
    // names carry no underscore before the number.
    for (int k = 1; k <= 7; ++k)
      v.push_back({"NT_TBL_INFO_IMAGES" + std::to_string(k), "NT_TBL_INFO_IMAGES",
                   std::string("IMAGES_TYPE = '") + slots[k - 1] + "'", "NT_TBL_MAIN", "REG_NO", "REG_NO"});
    return v;
  }();
  return views;
}

const std::vector<LookupDefinition>& LookupDefinitions() {
  // Each entry shows a code table's value beside a dossier field, e.g. PJT_TYPE_CODE is matched to
  // CD of PL_STBL_PJT_TYPE and PJT_TYPE is shown after PJT_NAME; CLIENT is placed after that
  // PJT_TYPE display field, so the two stand after PJT_NAME in that order.
  static const std::vector<LookupDefinition> lookups = {
      {"PL_TBL_PROJECT_MOC", "PJT_TYPE", "PJT_NAME", "PJT_TYPE_CODE", "PL_STBL_PJT_TYPE", "CD", "PJT_TYPE"},
      {"PL_TBL_PROJECT_MOC", "CLIENT", "PJT_TYPE", "CLIENT_MOC_CODE", "PL_STBL_CLIENT_MOC", "CD", "CLIENT"},
      {"PL_TBL_PROJECT_PRIVATE", "CLIENT_KIND", "PJT_NAME", "CLIENT_KIND_CD", "PL_STBL_CLIENT_KIND", "CD",
       "CLIENT_KIND"},
  };
  return lookups;
}

}  // namespace tessaline::store

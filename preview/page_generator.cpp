/*
 * Fills an HTML template with the open dossier for the preview. BuildPage runs a fixed sequence of
 * fill steps into one Page. Each step reads the current row of one data-module table and, for some
 * placeholders, what the entry controls show through ShownDossier. Page::Fill replaces a
 * placeholder only while it is still in the text, so the first step to fill a name wins, and the
 * order of steps in BuildPage decides which source fills a shared name. PreviewPage reads the
 * tab's template from the program folder, and WritePreviewPage writes the built page, or an error
 * page when the template cannot be read, over NewTech.htm.
 */
#include "preview/page_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "common/number_text.h"
#include "common/string_helpers.h"
#include "preview/html_blocks.h"
#include "preview/page_text.h"
#include "store/data_module.h"
#include "store/value_ops.h"

namespace tessaline::preview {
namespace {

using store::Cursor;

// The text put into a placeholder to tick a box or a choice on the printed form.
constexpr std::string_view kMark = "*";

// Converts UTF-8 source text to CP932 bytes, the encoding the page is written in.
std::string Cp932(std::string_view utf8) { return Utf8ToCp932(utf8).bytes; }

bool OneOf(std::string_view value, std::initializer_list<std::string_view> choices) {
  return std::find(choices.begin(), choices.end(), value) != choices.end();
}

// The page text, kept in its line form (CR LF after every line) after every
// substitution. Values are HTML already: callers escape dossier texts.
class Page {
 public:
  // The template is brought to the CR LF line form once here, and each Fill re-applies it, so a
  // value holding a lone CR or LF also ends up as CR LF.
  explicit Page(std::string_view templateText) : text_(JoinLinesCrLf(templateText)) {}

  void Fill(std::string_view name, std::string_view html) {
    const std::string placeholder = Placeholder(name);
    // An absent placeholder leaves the text as is and skips a full replace and re-join of the
    // page; it also means a name filled once cannot be filled again by a later step.
    if (text_.find(placeholder) == std::string::npos) return;
    text_ = JoinLinesCrLf(ReplaceAllText(text_, placeholder, html));
  }
  void Mark(std::string_view name) { Fill(name, kMark); }
  // A field's own placeholder gets its text, escaped.
  void FillText(std::string_view name, std::string_view text) { Fill(name, EscapeHtml(text)); }

  // Meant to be called once, at the end: the text is moved out and the Page is left with a valid
  // but unspecified string.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// One field name of a cursor's view and its value as text.
struct Field {
  std::string name;
  std::string text;
};

// The fields of the cursor's current row (empty texts when it shows none).
std::vector<Field> CurrentFields(const Cursor& cursor) {
  std::vector<Field> fields;
  for (int i = 0; i < cursor.fieldCount(); ++i)
    fields.push_back({cursor.fieldName(i), cursor.position() < 0 ? std::string() : store::FieldText(cursor.value(i))});
  return fields;
}

void FillEachField(Page& page, const Cursor& cursor) {
  // Each field fills its own placeholder, escaped, with no special cases.
  for (const Field& f : CurrentFields(cursor)) page.FillText(f.name, f.text);
}

// ---- NT_TBL_MAIN ---------------------------------------------------------

// The four classification titles of group `suffix` ("" for group 1, "2" …).
void FillClassificationTitles(Page& page, const ShownDossier& shown, const std::string& suffix) {
  // Example: suffix "3" fills GRP3_TITLE3 to GRP3_TITLE5 from Level1_3 to Level3_3 and GRP3_TITLE2
  // from Level4_3; suffix "" fills GRP_TITLE3 from Level1.
  const std::string group = "GRP" + suffix;
  const std::string control = suffix.empty() ? "" : "_" + suffix;
  page.FillText(group + "_TITLE3", shown.Text("Level1" + control));
  page.FillText(group + "_TITLE4", shown.Text("Level2" + control));
  page.FillText(group + "_TITLE5", shown.Text("Level3" + control));
  page.FillText(group + "_TITLE2", shown.Text("Level4" + control));
}

void FillMain(Page& page, const Cursor& main, const ShownDossier& shown) {
  // A code ticks a placeholder named by the field plus the value. For example, DVLP_TYPE_CODE "8"
  // ticks DVLP_TYPE2 and DVLP_TYPE_CODE8. A code outside the listed sets ticks nothing and leaves
  // the field's own placeholder unfilled.
  for (const auto& [name, v] : CurrentFields(main)) {
    if (name == "DVLP_TYPE_CODE") {
      if (OneOf(v, {"1", "2", "3"})) page.Mark("DVLP_TYPE1");
      if (OneOf(v, {"7", "8", "9", "0"})) page.Mark("DVLP_TYPE2");
      if (OneOf(v, {"1", "2", "3", "7", "8", "9", "0"})) page.Mark(name + v);
    } else if (name == "LEVEL1_COMBO") {
      // The combo's stored code is not written; the titles come from what the classification
      // controls show.
      FillClassificationTitles(page, shown, "");
    } else if (OneOf(name, {"LEVEL1_COMBO2", "LEVEL1_COMBO3", "LEVEL1_COMBO4", "LEVEL1_COMBO5"})) {
      // The last character of the combo's name is the group suffix, so LEVEL1_COMBO4 fills
      // GRP4_TITLE2 to GRP4_TITLE5.
      FillClassificationTitles(page, shown, name.substr(name.size() - 1));
    } else if (name == "OPEN_DIV_CD") {
      // Only codes 0 to 2 tick a choice, e.g. OPEN_DIV_CD "1" marks OPEN_DIV_CD1; other codes fill
      // nothing.
      if (OneOf(v, {"0", "1", "2"})) page.Mark(name + v);
    } else {
      page.FillText(name, v);
    }
  }
}

// ---- NT_TBL_DESCRIPTION --------------------------------------------------

struct GridControls {
  // Names of the screen controls for one grid: the grid, its column and row heading texts and its
  // title. grid also names the description field whose placeholder takes the grid's HTML.
  const char* grid;
  const char* headingCols;
  const char* headingRows;
  const char* title;
};

// Looked up by field name in FillDescription; a description field not listed here is written as
// plain text.
constexpr std::array<GridControls, 5> kGrids = {{
    {"SUMMARY_TABLE", "eTCntSUMMARYcol", "eTCntSUMMARYrow", "SUMMARY_TABLE_TITLE"},
    {"FEATURE_TABLE", "eTCntFEATUREcol", "eTCntFEATURErow", "FEATURE_TABLE_TITLE"},
    {"CNST_METHOD_TABLE", "eTCntCNST_METHODcol", "eTCntCNST_METHODrow", "CNST_METHOD_TABLE_TITLE"},
    {"CNST_COST_TABLE", "eTCntCNST_COSTcol", "eTCntCNST_COSTrow", "CNST_COST_TABLE_TITLE"},
    {"TEST_TABLE", "eTCntTEST_TITLEScol", "eTCntTEST_TITLESrow", "TEST_TABLE_TITLE"},
}};

void FillDescription(Page& page, const Cursor& description, const ShownDossier& shown) {
  for (const Field& field : CurrentFields(description)) {
    const auto grid =
        std::find_if(kGrids.begin(), kGrids.end(), [&](const GridControls& g) { return field.name == g.grid; });
    if (grid == kGrids.end()) {
      // Free text keeps its CR LF line breaks as <BR> in the page.
      page.Fill(field.name, EscapeHtmlWithBreaks(field.text));
      continue;
    }
    // The grid on screen, not the stored text form.
    page.Fill(field.name, GridToHtml(shown.Grid(grid->grid), shown.Text(grid->headingCols),
                                     shown.Text(grid->headingRows), shown.Text(grid->title)));
  }
}

// ---- NT_TBL_PICTURE ------------------------------------------------------

bool NumberedName(std::string_view name, std::string_view base) {
  // True when name is base followed by a single digit from 1 to 5. For example, CERTIFY_PATENT_NO3
  // matches, while CERTIFY_PATENT_NO6 and CERTIFY_PATENT_NO12 do not and are written as plain
  // text.
  return name.size() == base.size() + 1 && name.substr(0, base.size()) == base && name.back() >= '1' &&
         name.back() <= '5';
}

void FillPictures(Page& page, store::TDM1& dm, const ShownDossier& shown, const ProgramFolder& folder) {
  // Converted on first use and reused for every later page.
  static const std::string kPending = Cp932("【出願中】");
  constexpr std::string_view kSlots = "ABSTGHI";
  for (const auto& [name, v] : CurrentFields(dm.cursor("NT_TBL_PICTURE"))) {
    // A picture field is PICTURE_ plus one slot letter, and the letter's position in kSlots picks
    // the image table. For example, PICTURE_S is slot 2 and reads NT_TBL_INFO_IMAGES3. A letter
    // not in kSlots makes the field ordinary text.
    const std::size_t slot = name.size() == 9 && name.starts_with("PICTURE_") ? kSlots.find(name.back()) : kSlots.npos;
    if (slot != kSlots.npos) {
      const Cursor& images = dm.cursor("NT_TBL_INFO_IMAGES" + std::to_string(slot + 1));
      // An image table with no current row gives an empty file name.
      const std::string file = images.position() < 0 ? std::string() : images.fieldText("IMAGES_FILE");
      page.Fill(name, PictureToHtml(shown.Text(name), folder.Images(), file));
    } else if (NumberedName(name, "CERTIFY_PATENT_NO")) {
      page.Fill(name, EscapeHtmlWithBreaks(v));
    } else if (NumberedName(name, "CERTIFY_PATENT_FLG")) {
      // Flag "0" shows the pending label; any other flag empties the placeholder.
      page.Fill(name, v == "0" ? kPending : std::string());
    } else if (NumberedName(name, "CERTIFY_PATENT_GENERAL") || NumberedName(name, "CERTIFY_PATENT_PRIVATE")) {
      // Licence flags tick on "1" only and are cleared otherwise.
      page.Fill(name, v == "1" ? kMark : std::string_view());
    } else {
      page.FillText(name, v);
    }
  }
}

// ---- NT_STBL_INFO_EV_ORGAN -----------------------------------------------

void FillEvaluationOrgan(Page& page, store::TDM1& dm, const ShownDossier& shown) {
  // The organ code comes from the stored detail row, not from the control; a detail cursor with no
  // row gives an empty code.
  const std::string code = dm.cursor("NT_TBL_DETAIL").position() < 0
                               ? std::string()
                               : dm.cursor("NT_TBL_DETAIL").fieldText("EVALUATE_ORGAN_CODE");
  // The stored code and the control's text must both be non-empty, or no organ placeholder is
  // filled.
  if (code.empty() || shown.Text("EVALUATE_ORGAN_CODE").empty()) return;
  const Cursor& organs = dm.cursor("NT_STBL_INFO_EV_ORGAN");
  const int key = organs.fieldIndex("CD");
  // Scans every organ row by index, without moving the cursor. The first row whose CD text equals
  // the code fills a placeholder for each of its fields; with no match nothing is filled.
  for (int position = 0; position < organs.rowCount(); ++position) {
    if (store::FieldText(organs.valueAt(position, key)) != code) continue;
    for (int i = 0; i < organs.fieldCount(); ++i)
      page.FillText(organs.fieldName(i), store::FieldText(organs.valueAt(position, i)));
    return;
  }
}

// ---- NT_TBL_DETAIL_FREE --------------------------------------------------

void FillFreeItems(Page& page, const Cursor& free) {
  for (const auto& [name, v] : CurrentFields(free)) {
    // Values 1 to 3 are choices. FREE_ITEM1 and FREE_ITEM2 tick name plus value, e.g. FREE_ITEM2
    // "3" marks FREE_ITEM23. Any other field holding 1, 2 or 3 leaves its placeholder unfilled.
    if (!OneOf(v, {"1", "2", "3"})) {
      page.FillText(name, v);
    } else if (name == "FREE_ITEM1" || name == "FREE_ITEM2") {
      page.Mark(name + v);
    }
  }
}

// ---- NT_TBL_DETAIL -------------------------------------------------------

bool IsYesNoField(std::string_view name) {
  return OneOf(name, {"KEYWD_SAFETY_YN",     "KEYWD_ENV_YN",        "KEYWD_INFO_YN",        "KEYWD_COST_YN",
                      "KEYWD_QUALITY_YN",    "KEYWD_LANDSCAPE_YN",  "KEYWD_TRADITION_YN",   "KEYWD_RECYCLE_YN",
                      "TERGET_MAN_COUNT_YN", "TERGET_MAN_POWER_YN", "TERGET_EFFICIENCY_YN", "TERGET_ACCURACY_YN",
                      "TERGET_ENDURANCE_YN", "TERGET_SAFTY_YN",     "TERGET_WORK_ENV_YN",   "TERGET_AREA_ENV_YN",
                      "TERGET_EARTH_ENV_YN", "TERGET_RESOURCE_YN",  "TERGET_RESULT_YN",     "TERGET_RECYCLE_YN",
                      "TERGET_OTHER_YN"});
}

// Fields whose value picks one of several numbered choice placeholders.
bool IsOptionField(std::string_view name) {
  return OneOf(name, {"COMPARE_QUALITY", "COMPARE_SAFTY", "COMPARE_CONSTRUCT", "COMPARE_ENV", "CST_TBL_YN",
                      "CERTIFY_PATENT_STAT", "CERTIFY_IDEA_STAT"});
}

bool IsIdeaLicence(std::string_view name) { return name == "CERTIFY_IDEA_GENERAL" || name == "CERTIFY_IDEA_PRIVATE"; }

// The direction marks of one comparison row from the dialog's rate box and
// the change value beside the radio group.
void FillComparisonDirection(Page& page, const ShownDossier& shown, const std::string& field, const char* rateBox,
                             const char* changeLabel) {
  // A blank rate box leaves all three marks and both rate placeholders unfilled.
  const std::string rate = shown.Text(rateBox);
  if (TrimBlanks(rate).empty()) return;
  // A box holding no number marks no direction rather than guessing one.
  const std::optional<double> number = ParseNumber(rate);
  if (!number || std::isnan(*number)) return;
  const std::string change = shown.Text(changeLabel);
  // Example: rate "-12.5" with change "-3" ticks COMPARE_COST3 and fills COMPARE_COST_RATE3 with 3
  // formatted without its sign. Rate "0" ticks only COMPARE_COST2, and a positive rate writes the
  // change text as shown.
  if (*number == 0) {
    page.Mark(field + "2");
  } else if (*number > 0) {
    page.Mark(field + "1");
    page.FillText(field + "_RATE1", change);
  } else {
    page.Mark(field + "3");
    const std::optional<double> changeNumber = ParseNumber(change);
    // A change text that does not parse as a number is written as shown.
    page.FillText(field + "_RATE3", changeNumber ? FormatNumber(std::fabs(*changeNumber)) : change);
  }
}

// The post code from its two boxes, when both hold a part.
void FillPostCode(Page& page, const ShownDossier& shown, const std::string& field) {
  static const std::string kPostMark = Cp932("〒");
  // When either box is empty the joined text is empty and the placeholder is left for the FillText
  // at the end of FillDetailField.
  const std::string joined = JoinIfBoth(shown.Text(field + "1"), shown.Text(field + "2"), "-");
  if (!joined.empty()) page.Fill(field, kPostMark + EscapeHtml(joined));
}

void FillDetailField(Page& page, const ShownDossier& shown, const std::string& name, const std::string& v) {
  static const std::string kExclusiveLicence = Cp932("（専用実施権）");
  // The first matching rule handles the field. A rule that returns has done all filling for it,
  // and every case that matches no rule falls through to the plain text at the end.
  if (name == "COMPARE_COST") return FillComparisonDirection(page, shown, name, "RATE_COST", "Label119");
  if (name == "COMPARE_PROCESS") return FillComparisonDirection(page, shown, name, "RATE_PROCESS", "Label217");
  if (name == "COST_TYPE") {
    // The cost type is written as the label shows it, not as its stored code.
    page.FillText(name, shown.Text("lblCOST_TYPE"));
    // Inserted before the cost fields behind COST_TYPE fill its cells.
    if (v == "7" || v == "8") page.Fill("CYCLE_COST", CycleCostToHtml());
    return;
  }
  // Example: KEYWD_ENV_YN "1" ticks KEYWD_ENV_YN and COMPARE_SAFTY "1" ticks COMPARE_SAFTY1; any
  // other field holding "1" falls through and is written as text.
  if (v == "1") {
    if (IsYesNoField(name) || IsIdeaLicence(name)) return page.Mark(name);
    if (IsOptionField(name)) return page.Mark(name + "1");
  } else if (v == "0") {
    // "0" clears a yes-or-no or licence placeholder; option fields holding "0" are written as
    // text.
    if (IsYesNoField(name) || IsIdeaLicence(name)) return page.Fill(name, "");
  } else if (v == "2" || v == "3") {
    if (IsOptionField(name)) return page.Mark(name + v);
  } else if (v == "4") {
    if (OneOf(name, {"CERTIFY_PATENT_STAT", "CERTIFY_IDEA_STAT", "CST_TBL_YN"})) return page.Mark(name + v);
  } else if (v == "5") {
    // Status 5 ticks choice 1 and puts the exclusive licence note into the STAT5 placeholder.
    if (name == "CERTIFY_PATENT_STAT") {
      page.Mark(name + "1");
      return page.Fill(name + "5", kExclusiveLicence);
    }
    if (name == "CST_TBL_YN") return page.Mark(name + v);
  } else if (v.empty()) {
    // An empty status ticks choice 4, the same as status "4".
    if (name == "CERTIFY_PATENT_STAT" || name == "CERTIFY_IDEA_STAT") return page.Mark(name + "4");
  } else {
    // When the two boxes give a post code it fills the placeholder first, and the FillText below
    // then finds nothing; otherwise the stored value is written.
    if (name == "SALES_POST_CODE" || name == "SALES_POST_CODE_BUSINESS") FillPostCode(page, shown, name);
    // A licence field with any other value gets no mark.
    if (IsIdeaLicence(name)) page.Fill(name, "");
  }
  page.FillText(name, v);
}

void FillDetail(Page& page, const Cursor& detail, const ShownDossier& shown) {
  // Fields are handled in the cursor's field order, which is what lets COST_TYPE insert cost cells
  // before later fields fill them.
  for (const auto& [name, v] : CurrentFields(detail)) FillDetailField(page, shown, name, v);
}

}  // namespace

std::string TemplateFileName(int tab) {
  // Example: tab 3 gives Template3.htm.
  return tab == 0 ? std::string("Template.htm") : "Template" + std::to_string(tab) + ".htm";
}

std::string BuildPage(std::string_view templateText, store::TDM1& dm, const ShownDossier& shown,
                      const ProgramFolder& folder) {
  // A placeholder filled by an earlier step is gone by the time a later step looks for it, so
  // reordering these steps can change which source fills a name.
  Page page(templateText);
  FillMain(page, dm.main(), shown);
  FillDescription(page, dm.cursor("NT_TBL_DESCRIPTION"), shown);
  FillPictures(page, dm, shown, folder);
  FillEachField(page, dm.cursor("NT_TBL_EVALUATE_RESULT"));
  page.FillText("GRP_TITLE1", shown.Text("GRP_TITLE1"));
  FillEvaluationOrgan(page, dm, shown);
  page.Fill("PL_TBL_PROJECT_PRIVATE", RowsToHtml(dm.cursor("PL_TBL_PROJECT_PRIVATE"), 0, 1, 2, 0));
  page.Fill("PL_TBL_PROJECT_MOC", RowsToHtml(dm.cursor("PL_TBL_PROJECT_MOC"), 0, 1, 2, 3));
  FillFreeItems(page, dm.cursor("NT_TBL_DETAIL_FREE"));
  FillDetail(page, dm.cursor("NT_TBL_DETAIL"), shown);
  page.Fill("SALES_OTHER_TABLE", OtherContactRowsToHtml(dm.cursor("NT_TBL_COMPANY")));
  page.Fill("EVL_TABLE", RowsToHtml(dm.cursor("NT_TBL_EVALUATE_RESULT"), 0, 1, 0, 1));
  page.FillText("TOTAL_NEW_TECH", shown.Text("TOTAL_NEW_TECH"));
  page.FillText("TOTAL_OLD_TECH", shown.Text("TOTAL_OLD_TECH"));
  page.FillText("RATE_COST1", shown.Text("RATE_COST"));
  page.FillText("RATE_PROCESS1", shown.Text("RATE_PROCESS"));
  FillEachField(page, dm.cursor("NT_TBL_COMPARE_MAIN"));
  page.Fill("NT_TBL_COMPARE_DETAIL", RowsToHtml(dm.cursor("NT_TBL_COMPARE_DETAIL1"), 0, 1, 2, 0));
  page.Fill("NT_TBL_COMPARE_DETAIL2", RowsToHtml(dm.cursor("NT_TBL_COMPARE_DETAIL2"), 0, 1, 2, 0));
  return page.Take();
}

std::string MissingTemplateText(const std::filesystem::path& templateFile) {
  // UTF-8 text; MissingTemplatePage converts it to CP932.
  return "印刷用のひな形ファイル「" + templateFile.filename().string() +
         "」を読み込めません。プログラムのフォルダーにあるか確かめてください。";
}

std::string MissingTemplatePage(const std::filesystem::path& templateFile) {
  // The message is converted to CP932 and then escaped, and the page gets CR LF lines like a built
  // page; its META tag declares Shift_JIS.
  return JoinLinesCrLf(
      "<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n</HEAD>\n"
      "<BODY>\n<P>" +
      EscapeHtml(Utf8ToCp932(MissingTemplateText(templateFile)).bytes) + "</P>\n</BODY>\n</HTML>\n");
}

std::filesystem::path PreviewPageFile(const ProgramFolder& folder) { return folder.Root() / "NewTech.htm"; }

std::optional<std::string> PreviewPage(const ProgramFolder& folder, int tab, store::TDM1& dm,
                                       const ShownDossier& shown) {
  std::string templateText;
  try {
    // Only a FileError from the read yields nothing; any other exception from the read or from
    // BuildPage reaches the caller.
    templateText = store::ReadWholeFile(folder.Root() / TemplateFileName(tab));
  } catch (const store::FileError&) {
    return std::nullopt;
  }
  return BuildPage(templateText, dm, shown, folder);
}

std::filesystem::path WritePreviewPage(const ProgramFolder& folder, int tab, store::TDM1& dm,
                                       const ShownDossier& shown) {
  const std::optional<std::string> built = PreviewPage(folder, tab, dm, shown);
  // A page is always written: when the template cannot be read, the error page replaces any
  // earlier NewTech.htm.
  const std::string page = built ? *built : MissingTemplatePage(folder.Root() / TemplateFileName(tab));
  const std::filesystem::path output = PreviewPageFile(folder);
  // Throws FileError when the write fails, leaving the previous file in place.
  store::WriteFileAtomically(output, page);
  return output;
}

}  // namespace tessaline::preview

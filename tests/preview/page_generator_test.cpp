// The preview page built from small templates on a store holding one dossier
// and a screen filled by hand.
#include "preview/page_generator.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "preview/html_blocks.h"
#include "preview/page_text.h"
#include "tests/common/sjis_literal.h"
#include "tests/preview/preview_store.h"

namespace tessaline::preview {
namespace {

using test::Fields;
using test::PreviewStore;
using test::Sj;

// The page text as UTF-8, for readable expectations.
std::string Utf8(const std::string& cp932) { return Cp932ToUtf8(cp932); }

// Opens the store, expecting success, builds from the template turned into CP932, and returns the
// page as UTF-8; since the page's lines are joined with CR LF, even a one-line page ends in CR LF.
std::string BuildWith(PreviewStore& store, const std::string& templateUtf8) {
  EXPECT_TRUE(store.Open());
  return Utf8(store.Build(Sj(templateUtf8)));
}

// ---- text level -------------------------------------------------------------

TEST(PageText, ReplaceAllTextResumesBehindTheInsertedText) {
  // After each replacement the search resumes behind the inserted text, so "abab" with ab → aab
  // gives "aabaab" and replacing a placeholder by itself ends.
  const struct {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"<%=REG_NO%><%=REG_NO%>", "<%=REG_NO%>", "K-1", "K-1K-1"},  // twice in a row
      {"abab", "ab", "aab", "aabaab"},                             // inserted text not searched again
      {"x<%=A%>y<%=A%>", "<%=A%>", "", "xy"},                      // empty value deletes
      {"<%=A%>", "<%=A%>", "<%=A%>", "<%=A%>"},                    // no endless loop
      {"no placeholder", "<%=A%>", "1", "no placeholder"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceAllText(c.text, c.from, c.to), c.expected) << c.text;
}

// CR, LF and CR LF each end a line, the last line gets CR LF even without one, and an empty text
// stays empty; in "a\n\r" the LF ends "a" and the lone CR ends an empty line.
TEST(PageText, EveryLineEndsInCrLf) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"a", "a\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},
      {"a\rb\nc\r\n", "a\r\nb\r\nc\r\n"},
      {"a\n\r", "a\r\n\r\n"},  // LF then a lone CR: two line ends
      {"\r\n\r\n", "\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinLinesCrLf(c.text), c.expected) << c.text;
}

// Tab 0 takes the name without a number; any other tab appends its number.
TEST(PageText, TemplateNameCarriesTheSectionTab) {
  EXPECT_EQ(TemplateFileName(0), "Template.htm");
  EXPECT_EQ(TemplateFileName(1), "Template1.htm");
  EXPECT_EQ(TemplateFileName(3), "Template3.htm");
}

// ---- marks of the code fields ----------------------------------------------

TEST(PreviewMarks, DevelopmentTypeMarksItsGroupAndItsCode) {
  // Code 2 marks TYPE1 and CODE2, code 8 marks TYPE2 and CODE8, code 5 marks nothing, and the
  // plain DVLP_TYPE_CODE placeholder stays in every case.
  const std::string tpl =
      "[<%=DVLP_TYPE1%>|<%=DVLP_TYPE2%>|<%=DVLP_TYPE_CODE%>|<%=DVLP_TYPE_CODE2%>|<%=DVLP_TYPE_CODE8%>]";
  const struct {
    const char* code;
    const char* expected;
  } cases[] = {
      {"2", "[*|<%=DVLP_TYPE2%>|<%=DVLP_TYPE_CODE%>|*|<%=DVLP_TYPE_CODE8%>]"},
      {"8", "[<%=DVLP_TYPE1%>|*|<%=DVLP_TYPE_CODE%>|<%=DVLP_TYPE_CODE2%>|*]"},
      {"5", "[<%=DVLP_TYPE1%>|<%=DVLP_TYPE2%>|<%=DVLP_TYPE_CODE%>|<%=DVLP_TYPE_CODE2%>|<%=DVLP_TYPE_CODE8%>]"},
  };
  // A new store per case, so the rows of one code never reach the next.
  for (const auto& c : cases) {
    PreviewStore store;
    store.Row("NT_TBL_MAIN", {{"DVLP_TYPE_CODE", c.code}});
    EXPECT_EQ(BuildWith(store, tpl), std::string(c.expected) + "\r\n") << c.code;
  }
}

TEST(PreviewMarks, DetailCodeFieldsMarkTheirOption) {
  // Each placeholder is pinned per stored code: licence GENERAL "1" marks and "3" shows as stored,
  // PRIVATE "0" or "7" gives nothing, a yes/no "1" marks while "0" or empty gives nothing, and
  // COMPARE_ENV 3 and CST_TBL_YN 5 mark their numbered placeholders.
  const std::string tpl =
      "P<%=CERTIFY_PATENT_STAT1%>|<%=CERTIFY_PATENT_STAT4%>|<%=CERTIFY_PATENT_STAT5%>|<%=CERTIFY_PATENT_STAT%>\n"
      "I<%=CERTIFY_IDEA_STAT4%>|G<%=CERTIFY_IDEA_GENERAL%>|V<%=CERTIFY_IDEA_PRIVATE%>\n"
      "Y<%=TERGET_OTHER_YN%>|K<%=KEYWD_ENV_YN%>|E<%=COMPARE_ENV3%>|C<%=CST_TBL_YN5%>";
  const struct {
    const char* name;
    Fields fields;
    const char* expected;
  } cases[] = {
      {"patent 5, idea empty, licences 1 and 0, yes/no 1 and 0",
       {{"CERTIFY_PATENT_STAT", "5"},
        {"CERTIFY_IDEA_GENERAL", "1"},
        {"CERTIFY_IDEA_PRIVATE", "0"},
        {"TERGET_OTHER_YN", "1"},
        {"KEYWD_ENV_YN", "0"},
        {"COMPARE_ENV", "3"},
        {"CST_TBL_YN", "5"}},
       "P*|<%=CERTIFY_PATENT_STAT4%>|（専用実施権）|<%=CERTIFY_PATENT_STAT%>\r\n"
       "I*|G*|V\r\n"
       "Y*|K|E*|C*\r\n"},
      {"patent empty, licence 3 shows as stored, licence 7 empty, yes/no empty",
       {{"CERTIFY_IDEA_STAT", "2"}, {"CERTIFY_IDEA_GENERAL", "3"}, {"CERTIFY_IDEA_PRIVATE", "7"}},
       "P<%=CERTIFY_PATENT_STAT1%>|*|<%=CERTIFY_PATENT_STAT5%>|<%=CERTIFY_PATENT_STAT%>\r\n"
       "I<%=CERTIFY_IDEA_STAT4%>|G3|V\r\n"
       "Y|K|E<%=COMPARE_ENV3%>|C<%=CST_TBL_YN5%>\r\n"},
  };
  for (const auto& c : cases) {
    PreviewStore store;
    store.Row("NT_TBL_DETAIL", c.fields);
    EXPECT_EQ(BuildWith(store, tpl), c.expected) << c.name;
  }
}

// Numeric flags of the picture table: FLG1 0 gives a bracketed text and FLG2 1 nothing, GENERAL1 1
// a mark and PRIVATE1 0 nothing; the CR LF inside NO1 becomes <BR>.
TEST(PreviewMarks, PatentFlagsAndLicencesOfThePictureTable) {
  PreviewStore store;
  store.Row("NT_TBL_PICTURE", {{"CERTIFY_PATENT_FLG1", 0.0},
                               {"CERTIFY_PATENT_FLG2", 1.0},
                               {"CERTIFY_PATENT_GENERAL1", 1.0},
                               {"CERTIFY_PATENT_PRIVATE1", 0.0},
                               {"CERTIFY_PATENT_NO1", Sj("特許第1号\r\n特許第2号")}});
  EXPECT_EQ(BuildWith(store,
                      "<%=CERTIFY_PATENT_FLG1%>|<%=CERTIFY_PATENT_FLG2%>|<%=CERTIFY_PATENT_GENERAL1%>|"
                      "<%=CERTIFY_PATENT_PRIVATE1%>|<%=CERTIFY_PATENT_NO1%>"),
            "【出願中】||*||特許第1号<BR>特許第2号\r\n");
}

// FREE_ITEM1 "2" marks FREE_ITEM12 while its own placeholder stays, FREE_ITEM2 "9" shows as
// stored, and the title placeholder is left alone.
TEST(PreviewMarks, FreeItemsMarkTheirChoice) {
  PreviewStore store;
  store.Row("NT_TBL_DETAIL_FREE", {{"FREE_ITEM_TITLE1", "1"}, {"FREE_ITEM1", "2"}, {"FREE_ITEM2", "9"}});
  EXPECT_EQ(BuildWith(store, "<%=FREE_ITEM_TITLE1%>|<%=FREE_ITEM12%>|<%=FREE_ITEM1%>|<%=FREE_ITEM2%>"),
            "<%=FREE_ITEM_TITLE1%>|*|<%=FREE_ITEM1%>|9\r\n");
}

// Codes 0 to 2 each give exactly one mark, code 3 none, and the plain placeholder remains in every
// case.
TEST(PreviewMarks, OpenDivisionMarksOnlyItsThreeCodes) {
  for (const char* code : {"0", "1", "2", "3"}) {
    PreviewStore store;
    store.Row("NT_TBL_MAIN", {{"OPEN_DIV_CD", code}});
    const std::string page = BuildWith(store, "<%=OPEN_DIV_CD0%><%=OPEN_DIV_CD1%><%=OPEN_DIV_CD2%><%=OPEN_DIV_CD%>");
    const int marks = static_cast<int>(std::count(page.begin(), page.end(), '*'));
    EXPECT_EQ(marks, std::string(code) == "3" ? 0 : 1) << code;
    EXPECT_NE(page.find("<%=OPEN_DIV_CD%>"), std::string::npos);
  }
}

// ---- comparison -------------------------------------------------------------

TEST(PreviewComparison, RateBoxDecidesTheDirection) {
  // The RATE_COST box picks the direction: 0 marks COST2, a negative rate marks COST3 and fills
  // RATE3 without the sign, a positive one marks COST1 and fills RATE1, and an empty or
  // non-numeric box marks nothing.
  const std::string tpl =
      "<%=COMPARE_COST1%>|<%=COMPARE_COST2%>|<%=COMPARE_COST3%>|"
      "<%=COMPARE_COST_RATE1%>|<%=COMPARE_COST_RATE3%>|<%=COMPARE_COST%>";
  const struct {
    const char* rate;
    const char* change;
    const char* expected;
  } cases[] = {
      {"0", "0", "<%=COMPARE_COST1%>|*|<%=COMPARE_COST3%>|<%=COMPARE_COST_RATE1%>|<%=COMPARE_COST_RATE3%>|"},
      {"-12.5", "12.50", "<%=COMPARE_COST1%>|<%=COMPARE_COST2%>|*|<%=COMPARE_COST_RATE1%>|12.5|"},
      {"-3", "-3", "<%=COMPARE_COST1%>|<%=COMPARE_COST2%>|*|<%=COMPARE_COST_RATE1%>|3|"},
      {"8.25", "8.25", "*|<%=COMPARE_COST2%>|<%=COMPARE_COST3%>|8.25|<%=COMPARE_COST_RATE3%>|"},
      {"", "0",
       "<%=COMPARE_COST1%>|<%=COMPARE_COST2%>|<%=COMPARE_COST3%>|<%=COMPARE_COST_RATE1%>|<%=COMPARE_COST_RATE3%>|"},
      {"abc", "0",
       "<%=COMPARE_COST1%>|<%=COMPARE_COST2%>|<%=COMPARE_COST3%>|<%=COMPARE_COST_RATE1%>|<%=COMPARE_COST_RATE3%>|"},
  };
  for (const auto& c : cases) {
    PreviewStore store;
    // The stored value is never read: the dialog's box decides.
    store.Row("NT_TBL_DETAIL", {{"COMPARE_COST", "1"}});
    store.shown.Set("RATE_COST", c.rate).Set("Label119", c.change);
    // The own placeholder is not filled by the rule, and the field is "1":
    // the rule comes first.
    std::string expected = std::string(c.expected) + "<%=COMPARE_COST%>\r\n";
    EXPECT_EQ(BuildWith(store, tpl), expected) << '"' << c.rate << '"';
  }
}

// The process row reads RATE_PROCESS and Label217 rather than the cost boxes: -20 marks PROCESS3
// and fills its rate with 20.
TEST(PreviewComparison, ProcessRowReadsItsOwnBoxes) {
  PreviewStore store;
  store.Row("NT_TBL_DETAIL", {});
  store.shown.Set("RATE_PROCESS", "-20").Set("Label217", "20").Set("RATE_COST", "5").Set("Label119", "5");
  EXPECT_EQ(BuildWith(store, "<%=COMPARE_PROCESS3%>|<%=COMPARE_PROCESS_RATE3%>|<%=COMPARE_PROCESS1%>"),
            "*|20|<%=COMPARE_PROCESS1%>\r\n");
}

// Totals and rates come from the screen boxes as typed, the base value 100.0 is printed as 100,
// and each detail row becomes one table row.
TEST(PreviewComparison, TotalsRatesAndCostLines) {
  PreviewStore store;
  store.Row("NT_TBL_COMPARE_MAIN", {{"REC_ID", 7.0}, {"BASE_VALUE", 100.0}, {"BASE_UNIT", "m2"}});
  store.Rows("NT_TBL_COMPARE_DETAIL",
             {{{"REC_ID", 7.0}, {"ORD", 1.0}, {"RECORD_TYPE", "0"}, {"ITEM", Sj("材料費")}, {"PRICE", 1200.5}},
              {{"REC_ID", 7.0}, {"ORD", 1.0}, {"RECORD_TYPE", "1"}, {"ITEM", Sj("労務費")}, {"PRICE", 900.0}}});
  store.shown.Set("TOTAL_NEW_TECH", "1,200.5").Set("RATE_COST", "-33.39").Set("RATE_PROCESS", "10");
  const std::string page = BuildWith(store,
                                     "<%=TOTAL_NEW_TECH%>|<%=RATE_COST1%>|<%=RATE_PROCESS1%>|<%=BASE_UNIT%>|"
                                     "<%=BASE_VALUE%>\n<%=NT_TBL_COMPARE_DETAIL%><%=NT_TBL_COMPARE_DETAIL2%>");
  const std::string row = [] {
    std::string cells;
    for (const char* text : {"材料費", "", "", "", "", "1200.5", ""})
      cells += std::string("<TD>") + text + "&nbsp;</TD>\r\n";
    return "<TR>\r\n" + cells + "</TR>\r\n";
  }();
  // The first line holds the screen texts and base values exactly.
  EXPECT_EQ(page.substr(0, page.find("\r\n") + 2), "1,200.5|-33.39|10|m2|100\r\n");
  EXPECT_NE(page.find(row), std::string::npos) << page;
  EXPECT_NE(page.find("<TD>労務費&nbsp;</TD>"), std::string::npos);
  // The type 0 row comes before the type 1 row on the page.
  EXPECT_LT(page.find("材料費"), page.find("労務費"));
}

// ---- cost type ----------------------------------------------------------------

TEST(PreviewCostType, CycleCostTypesInsertTheFilledCycleBlock) {
  // Cost types 7 and 8 replace CYCLE_COST with a block whose placeholders are all filled; type 1
  // leaves the placeholder in place.
  const std::string tpl = "<%=COST_TYPE%>\n<%=CYCLE_COST%>";
  for (const char* type : {"7", "8", "1"}) {
    PreviewStore store;
    store.Row("NT_TBL_DETAIL", {{"COST_TYPE", type},
                                {"NEWTECH_COST_ONE", 100.0},
                                {"NEWTECH_COST_THREE", 300.0},
                                {"NEWTECH_COST_FIVE", 500.0},
                                {"NEWTECH_COST_TEN", 1000.0},
                                {"OLDTECH_COST_ONE", 90.0},
                                {"OLDTECH_COST_THREE", 310.0},
                                {"OLDTECH_COST_FIVE", 520.5},
                                {"OLDTECH_COST_TEN", 1100.0}});
    store.shown.Set("lblCOST_TYPE", Sj("サイクルコスト型：Ｄ(Ⅰ)型"));
    const std::string page = BuildWith(store, tpl);
    SCOPED_TRACE(type);
    // The cost type's line shows the screen label's text in every case.
    EXPECT_EQ(page.substr(0, page.find("\r\n")), "サイクルコスト型：Ｄ(Ⅰ)型");
    if (std::string(type) == "1") {
      EXPECT_NE(page.find("<%=CYCLE_COST%>"), std::string::npos);
      continue;
    }
    // No placeholder of any kind survives in the inserted block.
    EXPECT_EQ(page.find("<%="), std::string::npos) << page;
    for (const char* cell : {">100<", ">300<", ">500<", ">1000<", ">90<", ">310<", ">520.5<", ">1100<"})
      EXPECT_NE(page.find(cell), std::string::npos) << cell;
    EXPECT_NE(page.find("<td align=\"center\" bgcolor=\"#FFFFD0\">１０年</td>\r\n"), std::string::npos);
    EXPECT_LT(page.find(">100<"), page.find(">90<"));  // new technology first
  }
}

// ---- descriptions and text tables ------------------------------------------------

TEST(PreviewDescription, LineBreaksBecomeBrAndTheGridOnScreenIsShown) {
  // CR LF in a description becomes <BR>, so the blank middle line gives two; the table comes from
  // the grid on screen, not from the stored "stored cells" text.
  PreviewStore store;
  store.Row("NT_TBL_DESCRIPTION",
            {{"SUMMARY_DESC", Sj("一行目\r\n\r\n三行目")}, {"SUMMARY_TABLE", "2\t1\t0\t0\r\nstored\tcells\r\n"}});
  TextGrid& grid = store.shown.GridOf("SUMMARY_TABLE");
  grid.Cell(1, 1) = Sj("項目");
  grid.Cell(2, 1) = Sj("値");
  grid.Cell(1, 2) = Sj("幅");
  // Column 0 is ignored, so the table stays two columns by two rows.
  grid.Cell(0, 2) = "2";  // the row number column is no part of the table
  // One heading column and one heading row: every cell in column 1 or row 1 is coloured, and the
  // empty cell (2, 2) is an uncoloured &nbsp;.
  store.shown.Set("eTCntSUMMARYcol", "1").Set("eTCntSUMMARYrow", "1").Set("SUMMARY_TABLE_TITLE", Sj("寸法表"));
  const std::string page = BuildWith(store, "<%=SUMMARY_DESC%>\n<%=SUMMARY_TABLE%><%=FEATURE_TABLE%>");
  const std::string heading = "<TH BGCOLOR=#FFFFD0>\r\n";
  EXPECT_EQ(page,
            "一行目<BR><BR>三行目\r\n"
            "<CENTER>\r\n<CENTER>\r\n<TABLE BORDER=1 CELLPADDING=4 CELLSPACING=0 WIDTH=90%>\r\n"
            "<CAPTION>寸法表</CAPTION>\r\n"
            "<TR>\r\n" +
                heading + "項目&nbsp;\r\n</TH>\r\n" + heading +
                "値&nbsp;\r\n</TH>\r\n</TR>\r\n"
                "<TR>\r\n" +
                heading +
                "幅&nbsp;\r\n</TH>\r\n<TH>\r\n&nbsp;\r\n</TH>\r\n</TR>\r\n"
                "</TABLE>\r\n</CENTER>\r\n</CENTER>\r\n"
                "\r\n");  // the empty feature grid gives the empty text
}

// Blank cells and cells in row 0 or column 0 don't count, so the first two rows give no table;
// (21, 21) gives 441 cells; a heading count that is no number gives no headings, and 5 heading
// columns over a two-column extent colour just those 2 cells.
TEST(PreviewDescription, GridExtentAndHeadingBoxes) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> filled;  // col, row
    const char* headingCols;
    bool shown;
    int cells;
    int headingCells;
  } cases[] = {
      {"blank cells only", {}, "0", false, 0, 0},
      {"heading cells only", {{0, 3}, {4, 0}}, "0", false, 0, 0},
      {"last row and column", {{21, 21}}, "0", true, 21 * 21, 0},
      {"heading count no number", {{2, 2}}, "x", true, 4, 0},
      {"heading column count above extent", {{2, 1}}, "5", true, 2, 2},
  };
  for (const auto& c : cases) {
    TextGrid grid;
    grid.Cell(1, 1) = " ";
    for (const auto& [col, row] : c.filled) grid.Cell(col, row) = "v";
    const std::string html = GridToHtml(grid, c.headingCols, "0", "t");
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!html.empty(), c.shown);
    std::size_t cells = 0, headings = 0;
    // Each <TH is one cell and each BGCOLOR one heading cell.
    for (std::size_t at = html.find("<TH"); at != std::string::npos; at = html.find("<TH", at + 1)) ++cells;
    for (std::size_t at = html.find("BGCOLOR"); at != std::string::npos; at = html.find("BGCOLOR", at + 1)) ++headings;
    EXPECT_EQ(static_cast<int>(cells), c.cells);
    EXPECT_EQ(static_cast<int>(headings), c.headingCells);
  }
}

// ---- pictures --------------------------------------------------------------------

void WriteGif(const std::filesystem::path& path, int width, int height) {
  // Writes only a GIF header: the signature, then width and height in two bytes each, low byte
  // first, then three zero bytes; values up to 65535 fit.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const char header[] = {'G',
                         'I',
                         'F',
                         '8',
                         '9',
                         'a',
                         static_cast<char>(width & 0xFF),
                         static_cast<char>(width >> 8),
                         static_cast<char>(height & 0xFF),
                         static_cast<char>(height >> 8),
                         0,
                         0,
                         0};
  out.write(header, sizeof header);
}

TEST(PreviewPictures, WidePicturesAreScaledToFourHundredPixels) {
  const struct {
    int width;
    int height;
    const char* size;
  } cases[] = {
      {800, 600, "width=\"400\" height=\"300\""},
      {401, 100, "width=\"400\" height=\"100\""},
      {1000, 333, "width=\"400\" height=\"133\""},  // 133.2 rounds down
      {1000, 334, "width=\"400\" height=\"134\""},  // 133.6 rounds up
      {400, 300, ""},
      {0, 0, ""},  // no picture file at all
  };
  for (const auto& c : cases) {
    PreviewStore store;
    store.Row("NT_TBL_PICTURE", {{"PICTURE_B", Sj("全景")}});
    // The type letter B ties this image row to the PICTURE_B placeholder.
    store.Row("NT_TBL_INFO_IMAGES", {{"IMAGES_TYPE", "B"}, {"IMAGES_FILE", "XXK-000042B.gif"}});
    const std::filesystem::path file = store.folder().Images() / "XXK-000042B.gif";
    if (c.width > 0) WriteGif(file, c.width, c.height);
    // The caption is the screen box's text, escaped, rather than the stored title.
    store.shown.Set("PICTURE_B", Sj("全景 <北側>"));
    const std::string page = BuildWith(store, "<%=PICTURE_A%><%=PICTURE_B%>");
    // PICTURE_A has no image row, so it gives an empty text.
    EXPECT_EQ(page, "<CENTER>\r\n<IMG SRC=\"file://" + file.generic_string() + "\" " + c.size +
                        ">\r\n<BR>\r\n全景 &lt;北側&gt;\r\n</CENTER>\r\n\r\n")
        << c.width;
  }
}

TEST(PreviewPictures, StoredNamesNeverLeaveThePictureFolder) {
  // Only the last component of a stored name is used, so each name lands directly in the picture
  // folder; an empty name gives no HTML at all.
  const std::filesystem::path images = "/prog/Images";
  for (const char* stored : {"../../etc/secret.gif", "/etc/secret.gif", "sub/secret.gif"})
    EXPECT_NE(PictureToHtml("c", images, stored).find("<IMG SRC=\"file:///prog/Images/secret.gif\" >"),
              std::string::npos)
        << stored;
  EXPECT_EQ(PictureToHtml("c", images, ""), "");
}

// The page is CP932: any folder name reaches it as an ASCII file: URL.
TEST(PreviewPictures, FolderNamesArePercentEncodedInTheUrl) {
  // UTF-8 bytes, spaces, quotes, percent and hash signs are percent-encoded, while '-', '.', '_'
  // and '~' stay as they are.
  const struct {
    const char* folder;
    const char* src;
  } cases[] = {
      {"/home/u/\xE3\x83\x87\xE3\x82\xB9\xE3\x82\xAF/prog/Images",  // デスク
       "file:///home/u/%E3%83%87%E3%82%B9%E3%82%AF/prog/Images/XXK-000001B.gif"},
      {"/home/u/my \"100%\" #1/Images", "file:///home/u/my%20%22100%25%22%20%231/Images/XXK-000001B.gif"},
      {"/opt/prog-1.0_x~/Images", "file:///opt/prog-1.0_x~/Images/XXK-000001B.gif"},
  };
  for (const auto& c : cases)
    EXPECT_NE(PictureToHtml("c", c.folder, "XXK-000001B.gif").find(std::string("<IMG SRC=\"") + c.src + "\" >"),
              std::string::npos)
        << PictureToHtml("c", c.folder, "XXK-000001B.gif");
}

// ---- row blocks -----------------------------------------------------------------------

TEST(PreviewRows, ConstructionRecordsShowLookupTextsInsteadOfCodes) {
  // Codes become the texts of their lookup rows, the numeric CD 1.0 matching PJT_TYPE_CODE 1.0; CR
  // LF in a name becomes <BR> and "&" is escaped.
  PreviewStore store;
  store.Rows("PL_STBL_CLIENT_MOC", {{{"CD", "101"}, {"CLIENT", Sj("北陸地方整備局")}}});
  store.Rows("PL_STBL_PJT_TYPE", {{{"CD", 1.0}, {"PJT_TYPE", Sj("道路改良")}}});
  store.Rows("PL_STBL_CLIENT_KIND", {{{"CD", "2"}, {"CLIENT_KIND", Sj("都道府県")}}});
  store.Row("PL_TBL_PROJECT_MOC", {{"MOC_ID", 1.0},
                                   {"PJT_TYPE_CODE", 1.0},
                                   {"CLIENT_MOC_CODE", "101"},
                                   {"PJT_NAME", Sj("国道8号\r\n改良工事")},
                                   {"CLIENT_MOC_OFFICE", Sj("金沢河川国道事務所")},
                                   {"CORINS_NO", "C-1"}});
  store.Row("PL_TBL_PROJECT_PRIVATE",
            {{"PRIVATE_ID", 1.0}, {"CLIENT_KIND_CD", "2"}, {"PJT_NAME", "A&B"}, {"CLIENT_NAME", Sj("県")}});
  const std::string page = BuildWith(store, "<%=PL_TBL_PROJECT_MOC%><%=PL_TBL_PROJECT_PRIVATE%>");
  const auto cells = [](std::initializer_list<const char*> texts) {
    std::string html = "<TR>\r\n";
    for (const char* text : texts) html += std::string("<TD>") + text + "&nbsp;</TD>\r\n";
    return html + "</TR>\r\n";
  };
  // Construction records give seven cells and private ones six, empty fields showing only &nbsp;.
  EXPECT_EQ(page, cells({"国道8号<BR>改良工事", "道路改良", "北陸地方整備局", "金沢河川国道事務所", "", "", "C-1"}) +
                      cells({"A&amp;B", "都道府県", "県", "", "", ""}) + "\r\n");
}

// The post code cell comes before the address, and the address's CR LF is kept as is, not turned
// into <BR>.
TEST(PreviewRows, OtherContactsPutThePostCodeBeforeTheAddress) {
  PreviewStore store;
  store.Rows("NT_TBL_COMPANY", {{{"REC_ID", 1.0},
                                 {"SALES_COMPANY_OTHER", "Co"},
                                 {"SALES_SECTION_OTHER", "Sec"},
                                 {"SALES_STUFF_OTHER", "St"},
                                 {"SALES_ADDRESS_OTHER", "Ad\r\nr"},
                                 {"SALES_TEL_NO_OTHER", "T"},
                                 {"SALES_FAX_NO_OTHER", "F"},
                                 {"SALES_POST_CODE_OTHER", "P"},
                                 {"SALES_E_MAIL_OTHER", "M"},
                                 {"SALES_URL_OTHER", "U"},
                                 {"SALES_ORDER_OTHER", 1.0}}});
  const std::string page = BuildWith(store, "<%=SALES_OTHER_TABLE%>");
  std::string expected = "<TR>\r\n";
  for (const char* text : {"Co", "Sec", "St", "P", "Ad\r\nr", "T", "F", "M", "U"})
    expected += std::string("<TD>") + text + "&nbsp;</TD>\r\n";
  EXPECT_EQ(page, expected + "</TR>\r\n\r\n");
}

// The organ text comes from the screen selector, ITEM takes the first result's item, and a missing
// result field gives an empty cell.
TEST(PreviewRows, EvaluationsAndTheirOrgan) {
  PreviewStore store;
  store.Rows("NT_STBL_INFO_EV_ORGAN", {{{"CD", "01"}, {"EVALUATE_ORGAN", Sj("土木研究センター")}}});
  store.Row("NT_TBL_DETAIL", {{"EVALUATE_ORGAN_CODE", "01"}});
  store.Rows("NT_TBL_EVALUATE_RESULT", {{{"EVALUATE_ID", 1.0}, {"ITEM", Sj("強度")}, {"RESULT", Sj("良")}},
                                        {{"EVALUATE_ID", 2.0}, {"ITEM", Sj("耐久性")}}});
  const std::string tpl = "<%=EVALUATE_ORGAN%>|<%=ITEM%>\n<%=EVL_TABLE%>";
  store.shown.Set("EVALUATE_ORGAN_CODE", Sj("土木研究センター"));
  const std::string page = BuildWith(store, tpl);
  EXPECT_EQ(page.substr(0, page.find("\r\n")), "土木研究センター|強度");
  EXPECT_NE(page.find("<TD>強度&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n<TD>良&nbsp;</TD>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TD>耐久性&nbsp;</TD>"), std::string::npos);

  // With nothing shown in the selector, the organ placeholder stays even though the lookup row
  // exists.
  PreviewStore noOrganShown;  // the selector shows nothing: the organ is not filled
  noOrganShown.Rows("NT_STBL_INFO_EV_ORGAN", {{{"CD", "01"}, {"EVALUATE_ORGAN", "x"}}});
  noOrganShown.Row("NT_TBL_DETAIL", {{"EVALUATE_ORGAN_CODE", "01"}});
  EXPECT_EQ(BuildWith(noOrganShown, "<%=EVALUATE_ORGAN%>"), "<%=EVALUATE_ORGAN%>\r\n");
}

// ---- screen texts -------------------------------------------------------------------

TEST(PreviewScreen, PostCodesJoinedFromTheirBoxesOrTheFieldsOwnText) {
  // Two non-blank boxes are joined with a hyphen behind a post mark; a box holding only a space or
  // nothing falls back to the stored field text as it stands.
  const struct {
    const char* first;
    const char* second;
    const char* expected;
  } cases[] = {
      {"123", "4567", "〒123-4567"},
      {"123", " ", "123-4567x"},
      {"", "4567", "123-4567x"},
  };
  for (const auto& c : cases) {
    PreviewStore store;
    store.Row("NT_TBL_DETAIL", {{"SALES_POST_CODE", "123-4567x"}});
    store.shown.Set("SALES_POST_CODE1", c.first).Set("SALES_POST_CODE2", c.second);
    EXPECT_EQ(BuildWith(store, "<%=SALES_POST_CODE%>"), std::string(c.expected) + "\r\n") << c.first << c.second;
  }
}

// Each group's title comes from its own screen box, while LEVEL1_COMBO stays a placeholder
// although it has a stored value.
TEST(PreviewScreen, ClassificationTitlesOfEveryGroup) {
  PreviewStore store;
  store.Row("NT_TBL_MAIN", {{"LEVEL1_COMBO", "101"}, {"LEVEL1_COMBO3", "102"}});
  store.shown.Set("Level1", "a").Set("Level4", "d").Set("Level3_3", "c3").Set("GRP_TITLE1", Sj("土工"));
  EXPECT_EQ(BuildWith(store, "<%=GRP_TITLE3%><%=GRP_TITLE2%><%=GRP3_TITLE5%><%=GRP_TITLE1%><%=LEVEL1_COMBO%>"),
            "adc3土工<%=LEVEL1_COMBO%>\r\n");
}

// ---- escaping ------------------------------------------------------------------------

TEST(PreviewEscaping, TypedTextShowsAsTyped) {
  // Typed text is escaped, a placeholder inside a value is not expanded again, and "<BR>" typed in
  // a field shows as text while its CR LF stays a line end.
  PreviewStore store;
  store.Row("NT_TBL_MAIN", {{"TECH_TITLE", "<5m & \"A\""},
                            {"TECH_SUBTITLE", "<%=TECH_DVLP_COMPANY%>"},
                            {"TECH_DVLP_COMPANY", "Corp"},
                            {"SUMMARY", "a<BR>b\r\nc"}});
  store.Row("NT_TBL_DESCRIPTION", {{"APDX_DESC", "<%=REF_DESC%>"}, {"REF_DESC", "ref"}});
  store.shown.Set("GRP_TITLE1", "<i>");
  store.shown.GridOf("TEST_TABLE").Cell(1, 1) = "<b>x</b>";
  store.shown.Set("TEST_TABLE_TITLE", "<%=REG_NO%>");
  const std::string page = BuildWith(store,
                                     "<%=TECH_TITLE%>|<%=TECH_SUBTITLE%>|<%=SUMMARY%>|<%=APDX_DESC%>|<%=GRP_TITLE1%>\n"
                                     "<%=TEST_TABLE%>");
  EXPECT_EQ(
      page.substr(0, page.find("<CENTER>")),
      "&lt;5m &amp; &quot;A&quot;|&lt;%=TECH_DVLP_COMPANY%&gt;|a&lt;BR&gt;b\r\nc|&lt;%=REF_DESC%&gt;|&lt;i&gt;\r\n");
  EXPECT_NE(page.find("<CAPTION>&lt;%=REG_NO%&gt;</CAPTION>"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;x&lt;/b&gt;&nbsp;"), std::string::npos);
}

// ---- the output file -------------------------------------------------------------------

TEST(PreviewFile, SectionTabChoosesTheTemplateAndTheOutputIsCp932WithCrLf) {
  // The tab number picks the template, and the page overwrites NewTech.htm in the root in CP932;
  // the lone CR of Template3 becomes CR LF and the last line gets one.
  PreviewStore store;
  store.Row("NT_TBL_MAIN", {{"TECH_TITLE", Sj("鋼製型枠工法")}});
  ASSERT_TRUE(store.Open());
  const std::filesystem::path root = store.folder().Root();
  store::WriteFileAtomically(root / "Template.htm", Sj("全体 <%=TECH_TITLE%>\n"));
  store::WriteFileAtomically(root / "Template3.htm", Sj("比較\r<%=TECH_TITLE%><%=REG_NO%>"));
  store::WriteFileAtomically(root / "NewTech.htm", "stale");

  const std::filesystem::path out = WritePreviewPage(store.folder(), 3, store.dm(), store.shown);
  EXPECT_EQ(out, root / "NewTech.htm");
  const std::string bytes = store::ReadWholeFile(out);
  EXPECT_EQ(bytes, Sj("比較\r\n鋼製型枠工法XXK-000042\r\n"));

  // Tab 0 uses Template.htm and replaces the earlier output.
  WritePreviewPage(store.folder(), 0, store.dm(), store.shown);
  EXPECT_EQ(store::ReadWholeFile(out), Sj("全体 鋼製型枠工法\r\n"));

  // No template: a page that says so, never the page of an earlier build.
  WritePreviewPage(store.folder(), 2, store.dm(), store.shown);
  const std::string missing = Utf8(store::ReadWholeFile(out));
  EXPECT_NE(missing.find("Template2.htm"), std::string::npos);
  // None of the earlier page's content may remain when the template is missing.
  EXPECT_EQ(missing.find(Utf8(bytes)), std::string::npos);
}

}  // namespace
}  // namespace tessaline::preview

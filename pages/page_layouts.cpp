/*
 * Builds the controls of the four entry panels, top down, with PanelBuilder. The panels are the
 * name, summary, comparison and records pages. Each data control goes into `bound` with its table
 * so that binding happens afterwards. The post-code edits are plain and are left out of `bound`.
 * Complex controls are placed by their own layout functions inside reserved group boxes, or the
 * boxes are given object names to be found by later. Some sections jump down to fixed y positions
 * that the checks scroll to.
 */
#include "pages/page_layouts.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "pages/patent_groups.h"
#include "pages/picture_slots.h"
#include "pages/classification_selectors.h"
#include "pages/comparison_controls.h"
#include "pages/construction_conditions.h"
#include "pages/text_tables.h"
#include "widgets/db_check_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"
#include "widgets/db_radio_group.h"
#include "widgets/edit.h"

namespace tessaline::pages {

namespace {

constexpr const char* kMain = "NT_TBL_MAIN";
constexpr const char* kDetail = "NT_TBL_DETAIL";
constexpr const char* kFree = "NT_TBL_DETAIL_FREE";
constexpr const char* kDescription = "NT_TBL_DESCRIPTION";
constexpr const char* kPicture = "NT_TBL_PICTURE";
// Byte limit of the long description memos. Their captions ask for 1000 full-width characters,
// which is 2000 bytes at two bytes each.
constexpr int kDescriptionLimit = 2000;
// Byte limit of the abstract memo and of the patent-number memos.
constexpr int kShortMemoLimit = 255;
// Edit width of the long single-line fields.
constexpr int kWide = 660;

// Captions in this file are UTF-8 literals, which fromLatin1 would garble.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The technology name repeated read-only at the top of a page.
void NameEcho(PanelBuilder& b, const char* name) {
  b.label(U("技術名称："), PanelBuilder::kLeft, b.y(), 80);
  // The second label has no text but carries `name` as its object name, so it can be found by that
  // name; the row then advances once.
  b.label(QString(), PanelBuilder::kLeft + 80, b.y(), 780, QString::fromLatin1(name));
  b.skip(PanelBuilder::kRowHeight);
}

void CheckBoxes(PanelBuilder& b, const std::vector<std::pair<const char*, const char*>>& boxes) {
  constexpr int kColumns = 4;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // Boxes go four to a row, 215 pixels apart.
    const int column = static_cast<int>(i % kColumns);
    b.check(kDetail, boxes[i].first, U(boxes[i].second), PanelBuilder::kLeft + 16 + column * 215, b.y());
    // A row ends after its fourth box or after the last box. For example, 8 boxes take two rows,
    // 12 take three and 5 would take two.
    if (column == kColumns - 1 || i + 1 == boxes.size()) b.skip(PanelBuilder::kRowHeight);
  }
}

// "〒 [3] - [4]" of one contact.
void PostCode(PanelBuilder& b, const char* first, const char* second) {
  // The +3 lines the caption up with the text of the 22-pixel edits.
  b.label(U("郵便番号"), PanelBuilder::kLeft + 8, b.y() + 3, 150);
  const int x = PanelBuilder::kLeft + PanelBuilder::kCaptionWidth;
  b.label(U("〒"), x, b.y() + 3, 16);
  // The two parts take 3 and 4 bytes. These edits are not added to `bound`, so no table binds
  // them.
  b.plainEdit(first, x + 18, b.y(), 40, 3);
  b.label(U("-"), x + 62, b.y() + 3, 10);
  b.plainEdit(second, x + 74, b.y(), 50, 4);
  b.skip(PanelBuilder::kRowHeight);
}

void Contact(PanelBuilder& b, const char* suffix, const char* first, const char* second) {
  const auto name = [suffix](const char* base) { return std::string(base) + suffix; };
  // The builder takes the names as C strings; keep them alive for the calls.
  const std::string company = name("SALES_COMPANY"), section = name("SALES_SECTION"), stuff = name("SALES_STUFF"),
                    address = name("SALES_ADDRESS"), tel = name("SALES_TEL_NO"), fax = name("SALES_FAX_NO"),
                    mail = name("SALES_E_MAIL"), url = name("SALES_URL");
  // Each field name is base plus suffix, e.g. "SALES_COMPANY" with "_BUSINESS" gives
  // "SALES_COMPANY_BUSINESS". All of them go to the detail table.
  b.field(kDetail, company.c_str(), U("会社名"), kWide);
  b.field(kDetail, section.c_str(), U("部署名"), kWide);
  b.field(kDetail, stuff.c_str(), U("担当者"), 300);
  PostCode(b, first, second);
  b.field(kDetail, address.c_str(), U("住所"), kWide);
  b.field(kDetail, tel.c_str(), U("電話番号"), 200);
  b.field(kDetail, fax.c_str(), U("FAX番号"), 200);
  b.field(kDetail, mail.c_str(), U("E-mail"), 400);
  b.field(kDetail, url.c_str(), U("URL"), kWide);
}

void NamePage(QWidget* panel, MessageService& messages, std::vector<BoundControl>& bound) {
  PanelBuilder b(panel, messages, bound);
  b.heading(U("技術の名称"));
  b.field(kMain, "TECH_TITLE", U("技術名称"), kWide);
  b.field(kMain, "TECH_SUBTITLE", U("副題"), kWide);
  b.field(kMain, "TECH_DVLP_YEAR", U("技術開発年"), 60);
  // field has already moved y down by 26, so b.y() - 23 is the year row's +3 line. The hint sits
  // just right of the 60-pixel year edit.
  b.label(U("（西暦4桁、半角数字）"), PanelBuilder::kLeft + PanelBuilder::kCaptionWidth + 70, b.y() - 23, 200);
  b.field(kMain, "TECH_DVLP_COMPANY", U("開発会社"), kWide);
  b.field(kMain, "DB_REG_DATE", U("記入年月日"), 100);
  b.label(U("（yyyy/mm/dd）"), PanelBuilder::kLeft + PanelBuilder::kCaptionWidth + 110, b.y() - 23, 200);
  // Kept for the stored value only: never shown, so it has no caption.
  b.field(kMain, "REG_DATE", QString(), 100)->setVisible(false);
  // Steps back up one row so the hidden REG_DATE takes no space and the option group starts where
  // that row began.
  b.skip(-PanelBuilder::kRowHeight);
  // Seven options in four columns, in a group 70 high and 860 wide.
  b.radio(kMain, "DVLP_TYPE_CODE", U("開発体制"),
          {{U("単独（産）"), "1"},
           {U("共同研究（産・産）"), "7"},
           {U("単独（官）"), "2"},
           {U("共同研究（産・官）"), "8"},
           {U("単独（学）"), "3"},
           {U("共同研究（産・学）"), "9"},
           {U("共同研究（産・官・学）"), "0"}},
          4, 70, 860);
  b.radio(kMain, "OPEN_DIV_CD", U("情報提供の範囲"), {{U("国土交通省のみ"), "0"}, {U("一般"), "2"}}, 2, 52);
  b.heading(U("分類・区分"));
  // The control is named GRP_TITLE1 but bound to GRP_CODE1 through its boundField property.
  b.lookup(kMain, "GRP_CODE1", "GRP_TITLE1", U("区分"), 300);
  // The classification selectors go inside a 200-pixel reserved area.
  LayOutClassifications(b.reserved(U("分類"), 200), messages, bound);
  b.heading(U("キーワード（３つまで選択）"));
  CheckBoxes(b, {{"KEYWD_SAFETY_YN", "安全・安心"},
                 {"KEYWD_ENV_YN", "環境"},
                 {"KEYWD_INFO_YN", "情報化"},
                 {"KEYWD_COST_YN", "コスト縮減・生産性の向上"},
                 {"KEYWD_QUALITY_YN", "公共工事の品質確保・向上"},
                 {"KEYWD_LANDSCAPE_YN", "景観"},
                 {"KEYWD_TRADITION_YN", "伝統・歴史・文化"},
                 {"KEYWD_RECYCLE_YN", "リサイクル"}});
  b.label(U("自由記入"), PanelBuilder::kLeft + 16, b.y() + 3, 70);
  // The three free keywords share one row, 260 pixels apart, after the caption. They are made
  // directly rather than through field so that they stay on that row. They are added to `bound`
  // with the detail table by hand, and y advances once after all three.
  for (int i = 0; i < 3; ++i) {
    const std::string name = "KEYWD_FREE" + std::to_string(i + 1);
    auto* edit = new DBEdit(messages, panel);
    edit->setObjectName(QString::fromStdString(name));
    edit->setGeometry(PanelBuilder::kLeft + 90 + i * 260, b.y(), 250, 22);
    bound.push_back({edit, kDetail});
  }
  b.skip(PanelBuilder::kRowHeight);
  b.heading(U("開発目標（３つまで選択）"));
  CheckBoxes(b, {{"TERGET_MAN_COUNT_YN", "省人化"},
                 {"TERGET_MAN_POWER_YN", "省力化"},
                 {"TERGET_EFFICIENCY_YN", "経済性の向上"},
                 {"TERGET_ACCURACY_YN", "施工精度の向上"},
                 {"TERGET_ENDURANCE_YN", "耐久性の向上"},
                 {"TERGET_SAFTY_YN", "安全性の向上"},
                 {"TERGET_WORK_ENV_YN", "作業環境の向上"},
                 {"TERGET_AREA_ENV_YN", "周辺環境への影響抑制"},
                 {"TERGET_EARTH_ENV_YN", "地球環境への影響抑制"},
                 {"TERGET_RESOURCE_YN", "省資源・省エネルギー"},
                 {"TERGET_RESULT_YN", "品質の向上"},
                 {"TERGET_RECYCLE_YN", "リサイクル性向上"}});
  // The box is placed at the current y without advancing it, so the edit below shares its row.
  DBCheckBox* otherYes = b.check(kDetail, "TERGET_OTHER_YN", U("その他"), PanelBuilder::kLeft + 16, b.y());
  // The box is as wide as its caption, so that the text beside it leaves it free.
  otherYes->resize(otherYes->sizeHint().width(), otherYes->height());
  auto* other = new DBEdit(messages, panel);
  other->setObjectName(QStringLiteral("TERGET_OTHER"));
  // The edit starts 100 pixels in, right of the narrowed box.
  other->setGeometry(PanelBuilder::kLeft + 100, b.y(), 500, 22);
  bound.push_back({other, kDetail});
  b.skip(PanelBuilder::kRowHeight + 8);

  // The contacts stand where the post-code checks scroll to.
  b.moveDownTo(660);
  b.heading(U("問合せ先"));
  // Three contact sub-pages, each filled by a builder of its own that starts near the top of its
  // sheet.
  QTabWidget* contacts = b.subPages("PageControl3", 520);
  PanelBuilder tech(b.page(contacts, "TabSheet19", U("技術")), messages, bound);
  // Technical contact fields have no suffix; the sales fields carry "_BUSINESS".
  Contact(tech, "", "SALES_POST_CODE1", "SALES_POST_CODE2");
  PanelBuilder sales(b.page(contacts, "TabSheetSales", U("営業")), messages, bound);
  Contact(sales, "_BUSINESS", "SALES_POST_CODE_BUSINESS1", "SALES_POST_CODE_BUSINESS2");
  PanelBuilder others(b.page(contacts, "TabSheetOtherContacts", U("その他")), messages, bound);
  // The contact list and its buttons come with the contact dialog.
  others.reserved(U("その他の問合せ先"), 420, 840)->setObjectName(QStringLiteral("CompanyOtherArea"));
}

// A described section of the summary page: heading and memo, then the
// areas of its text table and picture when it has them.
struct SummarySection {
  // Field of the section's memo in the description table.
  const char* memo;
  // Heading shown above the memo.
  const char* caption;
  const char* table;         // caption of the text-table area, or null
  const char* tableField;    // its description field
  char pictureSlot;          // letter of the picture slot, or 0
};

void SummaryPage(QWidget* panel, MessageService& messages, std::vector<BoundControl>& bound) {
  PanelBuilder b(panel, messages, bound);
  NameEcho(b, "TECH_TITLE2");
  // The abstract memo is 60 pixels high and limited to 255 bytes.
  b.memo(kMain, "SUMMARY", U("技術概要(アブストラクト)（全角127文字以内）"), 60, kShortMemoLimit);
  // Sections in page order. A null table means no text table, and a zero letter means no picture
  // slot; the cost section, for example, has a table but no picture.
  const SummarySection sections[] = {
      {"SUMMARY_DESC", "概要", "表（概要）", "SUMMARY_TABLE", 'A'},
      {"FEATURE_DESC", "新規性及び期待される効果", "表（新規性及び期待される効果）", "FEATURE_TABLE", 'B'},
      {"CONDITION_DESC", "適用条件", nullptr, nullptr, 0},
      {"OLD_CONST_CONDITION", "適用範囲", nullptr, nullptr, 0},
      {"CNST_ATTN_DESC", "留意事項", nullptr, nullptr, 0},
      {"CNST_METHOD_DESC", "施工方法", "表（施工方法）", "CNST_METHOD_TABLE", 'S'},
      {"CNST_COST_DESC", "施工単価", "表（施工単価）", "CNST_COST_TABLE", 0},
      {"SUBJECT_DESC", "今後の課題とその対応計画", nullptr, nullptr, 0},
      {"TEST_DESC", "実験等実施状況", "表（実験等実施状況）", "TEST_TABLE", 'T'},
      {"APDX_DESC", "添付資料", nullptr, nullptr, 0},
      {"REF_DESC", "参考文献", nullptr, nullptr, 0},
  };
  for (const SummarySection& section : sections) {
    b.heading(U(section.caption));
    b.memo(kDescription, section.memo, U("本文（全角1000文字以内）"), 120, kDescriptionLimit);
    // The text table gets a 220-pixel area and the name of its description field.
    if (section.table) LayOutTextTable(b.reserved(U(section.table), 220), section.tableField, messages);
    // Only the application-conditions section has the numeric construction conditions, placed
    // after its memo.
    if (std::string_view(section.memo) == "CONDITION_DESC")
      LayOutConditions(b.reserved(U("施工条件（適用条件の数値）"), 245), messages);
    // Skipped when the letter is zero.
    if (section.pictureSlot) LayOutPictureSlot(b, section.pictureSlot, U("写真"));
  }
  b.heading(U("その他(写真及びタイトル)"));
  b.label(U("画像ファイル名を選択して下さい。"), PanelBuilder::kLeft, b.y(), 400);
  b.skip(PanelBuilder::kRowHeight);
  // Three further picture slots with letters of their own follow the sections.
  LayOutPictureSlot(b, 'G', U("その他の写真1"));
  LayOutPictureSlot(b, 'H', U("その他の写真2"));
  LayOutPictureSlot(b, 'I', U("その他の写真3"));
}

void RatedComparison(PanelBuilder& b, const char* table, const char* rating, const char* note, const QString& caption) {
  // A rating group of three options in three columns, 52 high and 400 wide, with its explanation
  // field on the row below.
  b.radio(table, rating, caption, {{U("向上"), "1"}, {U("同程度"), "2"}, {U("低下"), "3"}}, 3, 52, 400);
  b.field(table, note, U("説明"), kWide);
}

void ComparisonPage(QWidget* panel, MessageService& messages, std::vector<BoundControl>& bound) {
  PanelBuilder b(panel, messages, bound);
  NameEcho(b, "TECH_TITLE3");
  b.heading(U("従来技術との比較"));
  b.field(kDetail, "COMPARE_TECH_TITLE", U("従来技術名"), kWide);
  // The comparison controls sit between the conventional technology's name and the cost and
  // process notes.
  LayOutComparison(b);
  b.field(kDetail, "COMPARE_COST_NOTE", U("経済性の説明"), kWide);
  b.field(kDetail, "COMPARE_PROCESS_NOTE", U("工程の説明"), kWide);
  RatedComparison(b, kDetail, "COMPARE_QUALITY", "COMPARE_QUALITY_NOTE", U("品質"));
  RatedComparison(b, kDetail, "COMPARE_SAFTY", "COMPARE_SAFTY_NOTE", U("安全性"));
  RatedComparison(b, kDetail, "COMPARE_CONSTRUCT", "COMPARE_CONSTRUCT_NOTE", U("施工性"));
  RatedComparison(b, kDetail, "COMPARE_ENV", "COMPARE_ENV_NOTE", U("周辺環境への影響"));
  b.heading(U("自由設定項目"));
  // Two free items in the free-detail table; item 1 uses FREE_ITEM_TITLE1, FREE_ITEM1 and
  // FREE_ITEM_NOTE1, and item 2 the same names ending in 2.
  for (int i = 1; i <= 2; ++i) {
    const std::string title = "FREE_ITEM_TITLE" + std::to_string(i), item = "FREE_ITEM" + std::to_string(i),
                      note = "FREE_ITEM_NOTE" + std::to_string(i);
    b.field(kFree, title.c_str(), U("項目名（全角20文字以内）"), 400);
    RatedComparison(b, kFree, item.c_str(), note.c_str(), U("比較"));
  }
  // Named so that the heading can be found by lblOtherNote.
  b.heading(U("その他、技術のアピールポイント等"))->setObjectName(QStringLiteral("lblOtherNote"));
  b.field(kDetail, "COMPARE_OTHER_NOTE", U("アピールポイント"), kWide);
  b.heading(U("歩掛り表"));
  // Five options in one row; their codes are 0, 1, 3, 4 and 5.
  b.radio(kDetail, "CST_TBL_YN", U("歩掛り表の有無"),
          {{U("なし"), "0"}, {U("標準歩掛"), "1"}, {U("暫定歩掛"), "3"}, {U("協会歩掛"), "4"}, {U("自社歩掛"), "5"}}, 5,
          52);
  b.heading(U("新技術のコストタイプ"));
  LayOutCostType(b);
}

void RecordCount(PanelBuilder& b, const char* name, const QString& caption, const QString& labelName = {}) {
  // A right-aligned 60-pixel edit (TRightDBEdit) for the count.
  DBEdit* edit = b.field(kDetail, name, caption, 60, true);
  if (!labelName.isEmpty()) {
    // The caption field just made is taken to be the panel's last direct child label, and it gets
    // the given name.
    const auto labels = b.panel()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    labels.back()->setObjectName(labelName);
  }
  // The unit label goes 6 pixels right of the edit and 3 lower, to match its text.
  b.label(U("件"), edit->geometry().right() + 6, edit->y() + 3, 20);
}

void OtherCertification(PanelBuilder& b, int n) {
  // Field names carry the number `n`; the records page uses 3 and 4.
  const auto name = [n](const char* base) { return std::string(base) + std::to_string(n); };
  const std::string system = name("EVALUATE_NAME"), no = name("EVALUATE_NO"), date = name("EVALUATE_DATE"),
                    organ = name("EVALUATE_ORGAN_NAME"), scope = name("EVALUATE_SCOPE"), url = name("EVALUATE_URL");
  b.field(kDetail, system.c_str(), U("制度の名称"), 560);
  b.field(kDetail, no.c_str(), U("番号"), 300);
  b.field(kDetail, date.c_str(), U("証明年月日（yyyy/mm/dd）"), 100);
  b.field(kDetail, organ.c_str(), U("証明機関"), 560);
  b.field(kDetail, scope.c_str(), U("証明の範囲"), 560);
  b.field(kDetail, url.c_str(), U("URL"), 560);
}

void PatentPage(PanelBuilder& p, int n) {
  const auto name = [n](const char* base) { return std::string(base) + std::to_string(n); };
  // Picture-table field names carry the sheet number `n`, 1 to 5.
  const std::string number = name("CERTIFY_PATENT_NO"), patentee = name("CERTIFY_PATENTEE"),
                    practice = name("CERTIFY_PRACTICE"), fee = name("CERTIFY_PATENT_FEE"),
                    form = name("CERTIFY_PRACTICE_FORM"), address = name("CERTIFY_ADDRESS");
  // The patent number is a 44-pixel memo with a 255-byte limit.
  p.memo(kPicture, number.c_str(), U("特許番号"), 44, kShortMemoLimit);
  LayOutPatentGroups(p, n);
  p.field(kPicture, patentee.c_str(), U("特許権者"), 600);
  p.field(kPicture, practice.c_str(), U("実施権者"), 600);
  p.field(kPicture, fee.c_str(), U("特許料等"), 600);
  p.field(kPicture, form.c_str(), U("実施形態"), 600);
  p.field(kPicture, address.c_str(), U("問合せ先"), 600);
}

void RecordsPage(QWidget* panel, MessageService& messages, std::vector<BoundControl>& bound) {
  PanelBuilder b(panel, messages, bound);
  NameEcho(b, "TECH_TITLE4");
  b.heading(U("施工実績（件数）"));
  RecordCount(b, "RESULTS_MOC", U("国土交通省"));
  RecordCount(b, "RESULTS_TECH_USE", U("技術活用パイロット"));
  // Only the counts given a label name have their caption renamed.
  RecordCount(b, "RESULTS_SPE_TECH", U("港湾に係る新技術活用パイロット"), QStringLiteral("Label61"));
  RecordCount(b, "RESULTS_TEST", U("試験フィールド"));
  RecordCount(b, "RESULTS_RECYCLE", U("その他"), QStringLiteral("Label58"));
  // The record lists and their buttons come with the record dialogs.
  b.reserved(U("国土交通省の施工実績（２０件まで）"), 250)->setObjectName(QStringLiteral("ProjectMocArea"));
  // The other counts stand where their checks scroll to.
  b.moveDownTo(470);
  RecordCount(b, "RESULTS_PUBLIC", U("その他公共機関"));
  RecordCount(b, "RESULTS_PRIVATE", U("民間"));
  b.reserved(U("その他の施工実績（２０件まで）"), 300)->setObjectName(QStringLiteral("ProjectPrivateArea"));

  // The evaluations stand where their checks scroll to.
  b.moveDownTo(1090);
  b.heading(U("評価・証明"));
  QTabWidget* evaluations = b.subPages("PageEVALUATE", 440);
  PanelBuilder moc(b.page(evaluations, "PageEVALUATE1", U("港湾に係る民間技術評価")), messages, bound);
  moc.field(kDetail, "EVALUATE_MOC_NO", U("港湾に係る民間技術評価(番号)"), 200);
  // This search is recursive and takes the last label under the sheet, which is the caption of
  // EVALUATE_MOC_NO.
  moc.panel()->findChildren<QLabel*>().back()->setObjectName(QStringLiteral("Label63"));
  moc.field(kDetail, "EVALUATE_MOC_DATE", U("評価年月日（yyyy/mm/dd）"), 100);
  moc.field(kDetail, "EVALUATE_MOC_URL", U("URL"), 560);
  PanelBuilder priv(b.page(evaluations, "PageEVALUATE2", U("港湾関連民間技術の確認審査・評価")), messages, bound);
  priv.field(kDetail, "EVALUATE_PRIVATE_NO", U("建設技術(番号)"), 200);
  priv.field(kDetail, "EVALUATE_PRIVATE_DATE", U("評価年月日（yyyy/mm/dd）"), 100);
  // Bound to EVALUATE_ORGAN_CODE and named the same.
  priv.lookup(kDetail, "EVALUATE_ORGAN_CODE", "EVALUATE_ORGAN_CODE", U("評価機関"), 400);
  priv.field(kDetail, "EVALUATE_PRIVATE_URL", U("URL"), 560);
  PanelBuilder other(b.page(evaluations, "PageEVALUATE3", U("その他の制度等による証明")), messages, bound);
  OtherCertification(other, 3);
  // Certifications 3 and 4 share the third sheet, with a 10-pixel gap between them.
  other.skip(10);
  OtherCertification(other, 4);
  b.reserved(U("第三者評価・表彰等"), 260)->setObjectName(QStringLiteral("EvaluateResultArea"));

  b.heading(U("特許・実用新案"));
  // The dossier's own patent status and number have no control here.
  LayOutUtilityModel(b);
  QTabWidget* patents = b.subPages("PageControl4", 420);
  // Sheet i holds the fields numbered i + 1, e.g. TabSheet6 holds CERTIFY_PATENT_NO2.
  const char* sheetNames[] = {"TabSheet2", "TabSheet6", "TabSheet7", "TabSheet8", "TabSheet9"};
  const char* captions[] = {"特許情報１", "特許情報２", "特許情報３", "特許情報４", "特許情報５"};
  for (int i = 0; i < 5; ++i) {
    PanelBuilder sheet(b.page(patents, sheetNames[i], U(captions[i])), messages, bound);
    PatentPage(sheet, i + 1);
  }
  // The patent notes memo takes the same 2000-byte limit as the other descriptions.
  b.memo(kDescription, "CERTIFY_NOTE", U("特許・実用新案の備考"), 120, kDescriptionLimit);
}

}  // namespace

void LayOutEntryPages(const std::array<QWidget*, 4>& panels, MessageService& messages,
                      std::vector<BoundControl>& bound) {
  // Panels in order: name, summary, comparison and records. `bound` grows in that layout order.
  NamePage(panels[0], messages, bound);
  SummaryPage(panels[1], messages, bound);
  ComparisonPage(panels[2], messages, bound);
  RecordsPage(panels[3], messages, bound);
}

}  // namespace tessaline::pages

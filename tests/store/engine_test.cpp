// The table engine: cursors, pending rows, views, master-detail, lookups,
// events, field text and copies by position.
#include <functional>
#include <random>
#include <span>

#include <gtest/gtest.h>

#include "cds/cds_file.h"
#include "common/atomic_file.h"
#include "store/copy_rows.h"
#include "store/cursor.h"
#include "store/schemas.h"
#include "store/store_error.h"
#include "store/value_ops.h"
#include "tests/cds/cds_test_support.h"

namespace tessaline::store {
namespace {

std::shared_ptr<Table> Empty(const char* name) { return std::make_shared<Table>(name, SchemaOf(name).fields); }

Row RowOf(const Table& table, std::initializer_list<std::pair<const char*, Value>> values) {
  Row row(table.fields().size());
  for (const auto& [name, value] : values) row[static_cast<std::size_t>(table.requireField(name))] = value;
  return row;
}

std::vector<std::string> Column(Cursor& cursor, const char* field) {
  std::vector<std::string> out;
  const int f = cursor.fieldIndex(field);
  for (int p = 0; p < cursor.rowCount(); ++p) out.push_back(FieldText(cursor.valueAt(p, f)));
  return out;
}

// A store of three dossiers: main rows, construction conditions, contacts
// and a comparison with cost lines.
struct SmallStore {
  std::shared_ptr<Table> main = Empty("NT_TBL_MAIN");
  std::shared_ptr<Table> conditions = Empty("NT_TBL_CONST_CONDITION");
  std::shared_ptr<Table> compareMain = Empty("NT_TBL_COMPARE_MAIN");
  std::shared_ptr<Table> compareDetail = Empty("NT_TBL_COMPARE_DETAIL");
  SmallStore() {
    for (const char* reg : {"XXK-000002", "XXK-000001", "XXK-000003"}) main->appendRow(RowOf(*main, {{"REG_NO", reg}}));
    for (const char* ord : {"1", "3", "2"})
      conditions->appendRow(RowOf(*conditions, {{"REG_NO", "XXK-000001"}, {"ORD", ord}, {"NAME", ord}}));
    conditions->appendRow(RowOf(*conditions, {{"REG_NO", "XXK-000002"}, {"ORD", "3"}, {"NAME", "other"}}));
    compareMain->appendRow(RowOf(*compareMain, {{"REC_ID", 1.0}, {"REG_NO", "XXK-000001"}}));
    compareMain->appendRow(RowOf(*compareMain, {{"REC_ID", 2.0}, {"REG_NO", "XXK-000002"}}));
    for (double rec : {1.0, 2.0})
      for (int i = 1; i <= 2; ++i)
        compareDetail->appendRow(RowOf(*compareDetail, {{"REC_ID", rec}, {"ORD", i}, {"RECORD_TYPE", "0"}}));
  }
};

// The rows of a key, kept as rows are added, changed (their key with them)
// and removed, always equal those a walk over the whole table finds, in
// table order: a seeded run of random changes against that walk.
TEST(Table, RowsOfAKeyFollowEveryChange) {
  auto table = Empty("NT_TBL_CONST_CONDITION");
  const int regNo = table->requireField("REG_NO");
  const int ord = table->requireField("ORD");
  const std::vector<int> byDossier{regNo};
  const std::vector<int> byDossierAndOrder{regNo, ord};
  std::mt19937 random(12345);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto number = [&] { return "XXK-00000" + std::to_string(pick(6)); };
  const auto walk = [&](const std::vector<int>& fields, const std::string& key) {
    std::vector<RowId> ids;
    for (const RowId id : table->rowIds())
      if (Table::KeyOf(table->row(id), fields) == key) ids.push_back(id);
    return ids;
  };
  for (int step = 0; step < 600; ++step) {
    const std::vector<RowId> ids = table->rowIds();
    const int what = ids.empty() ? 0 : pick(3);
    if (what == 0) {
      table->appendRow(RowOf(*table, {{"REG_NO", number()}, {"ORD", pick(3)}}));
    } else if (what == 1) {
      const RowId id = ids[static_cast<std::size_t>(pick(static_cast<int>(ids.size())))];
      Row row = table->row(id);
      row[static_cast<std::size_t>(pick(2) == 0 ? regNo : ord)] =
          pick(2) == 0 ? Value(number()) : Value(pick(3));
      table->updateRow(id, std::move(row));
    } else {
      table->removeRow(ids[static_cast<std::size_t>(pick(static_cast<int>(ids.size())))]);
    }
    const std::string dossier = ValueKey(Value(number()));
    // Keys of values as the table holds them (converted to the fields' types).
    const Value order = CoerceToField(Value(pick(3)), table->fields()[static_cast<std::size_t>(ord)]);
    const std::string both = Table::KeyOf(RowOf(*table, {{"REG_NO", number()}, {"ORD", order}}), byDossierAndOrder);
    const std::span<const RowId> found = table->rowsWithKey(byDossier, dossier);
    ASSERT_EQ(std::vector<RowId>(found.begin(), found.end()), walk(byDossier, dossier)) << "step " << step;
    const std::span<const RowId> foundBoth = table->rowsWithKey(byDossierAndOrder, both);
    ASSERT_EQ(std::vector<RowId>(foundBoth.begin(), foundBoth.end()), walk(byDossierAndOrder, both)) << "step " << step;
  }
  table->removeAllRows();
  EXPECT_TRUE(table->rowsWithKey(byDossier, ValueKey(Value("XXK-000001"))).empty());
}

TEST(Cursor, MovesAndStates) {
  SmallStore s;
  Cursor main(s.main);
  main.setOrder({{"REG_NO"}});
  EXPECT_EQ(Column(main, "REG_NO"), (std::vector<std::string>{"XXK-000001", "XXK-000002", "XXK-000003"}));
  EXPECT_TRUE(main.bof());
  main.last();
  main.next();
  EXPECT_TRUE(main.eof());
  EXPECT_EQ(main.fieldText("REG_NO"), "XXK-000003");
  main.first();
  main.prior();
  EXPECT_TRUE(main.bof());
  EXPECT_EQ(main.position(), 0);
  EXPECT_TRUE(main.locate({"REG_NO"}, {"XXK-000002"}));
  EXPECT_EQ(main.position(), 1);
  EXPECT_FALSE(main.locate({"REG_NO"}, {"XXK-999999"}));
  EXPECT_EQ(main.position(), 1);

  // Edit and cancel leave the row; edit and post change it.
  main.setValue("TECH_TITLE", "a");
  EXPECT_EQ(main.state(), CursorState::kEdit);
  EXPECT_EQ(main.fieldText("TECH_TITLE"), "a");
  main.cancel();
  EXPECT_TRUE(main.isEmpty("TECH_TITLE"));
  main.setValue("TECH_TITLE", "b");
  main.post();
  EXPECT_EQ(main.state(), CursorState::kBrowse);
  EXPECT_EQ(main.fieldText("TECH_TITLE"), "b");
  EXPECT_TRUE(s.main->modified());
}

TEST(Cursor, SettlingThePendingRowOnAMove) {
  SmallStore s;
  Cursor main(s.main);
  main.setOrder({{"REG_NO"}});
  // A changed pending row is posted by the move.
  main.setValue("TECH_TITLE", "kept");
  main.next();
  main.first();
  EXPECT_EQ(main.fieldText("TECH_TITLE"), "kept");
  // An unchanged insert is dropped, a changed one posted.
  main.insert();
  main.last();
  EXPECT_EQ(main.rowCount(), 3);
  main.insert();
  main.setValue("REG_NO", "XXK-000000");
  main.last();
  EXPECT_EQ(main.rowCount(), 4);
  EXPECT_EQ(Column(main, "REG_NO").front(), "XXK-000000");
  // Deleting a pending insert drops it; deleting a row removes it.
  main.insert();
  main.setValue("REG_NO", "XXK-000009");
  main.deleteRow();
  EXPECT_EQ(main.state(), CursorState::kBrowse);
  EXPECT_EQ(main.rowCount(), 4);
  main.first();
  main.deleteRow();
  EXPECT_EQ(main.rowCount(), 3);
  EXPECT_EQ(main.fieldText("REG_NO"), "XXK-000001");
  EXPECT_EQ(s.main->rowCount(), 3u);
}

TEST(Cursor, ViewsShareTheRowsOfTheirTable) {
  SmallStore s;
  Cursor main(s.main);
  main.setOrder({{"REG_NO"}});
  Cursor conditions(s.conditions);
  conditions.setMasterLink(main, {"REG_NO"}, {"REG_NO"});
  Cursor third(s.conditions);
  third.setFilter("ORD = '3'");
  third.setMasterLink(main, {"REG_NO"}, {"REG_NO"});
  third.setOrder({{"REG_NO"}});

  // Only the row with ORD "3" of the current dossier.
  EXPECT_EQ(third.rowCount(), 1);
  EXPECT_EQ(third.fieldText("NAME"), "3");
  EXPECT_EQ(conditions.rowCount(), 3);
  // An edit through the view is seen at once through the detail cursor.
  third.setValue("NAME", "changed");
  third.post();
  conditions.locate({"ORD"}, {"3"});
  EXPECT_EQ(conditions.fieldText("NAME"), "changed");
  // A row added through the view is a row of the table for this dossier.
  main.last();
  EXPECT_EQ(third.rowCount(), 0);
  third.edit();  // no row shown: edit inserts
  EXPECT_EQ(third.state(), CursorState::kInsert);
  EXPECT_EQ(third.fieldText("REG_NO"), "XXK-000003");
  third.setValue("ORD", "3");
  third.post();
  EXPECT_EQ(third.rowCount(), 1);
  EXPECT_EQ(conditions.rowCount(), 1);
  EXPECT_EQ(s.conditions->rowCount(), 5u);
}

TEST(Cursor, MasterDetailTwoLevelsDeep) {
  SmallStore s;
  Cursor main(s.main);
  main.setOrder({{"REG_NO"}});
  Cursor compareMain(s.compareMain);
  compareMain.setMasterLink(main, {"REG_NO"}, {"REG_NO"});
  Cursor costs(s.compareDetail);
  costs.setMasterLink(compareMain, {"REC_ID"}, {"REC_ID"});
  Cursor newSide(s.compareDetail);
  newSide.setFilter("RECORD_TYPE = '0'");
  newSide.setMasterLink(compareMain, {"REC_ID"}, {"REC_ID"});

  EXPECT_EQ(costs.rowCount(), 2);
  EXPECT_EQ(Column(costs, "REC_ID"), (std::vector<std::string>{"1", "1"}));
  main.next();  // XXK-000002: comparison 2
  EXPECT_EQ(Column(costs, "REC_ID"), (std::vector<std::string>{"2", "2"}));
  // A cost line inserted two levels down takes the comparison's id.
  newSide.insert();
  newSide.setValue("RECORD_TYPE", "0");
  newSide.setValue("ITEM", "x");
  newSide.post();
  EXPECT_EQ(costs.rowCount(), 3);
  EXPECT_EQ(newSide.fieldText("REC_ID"), "2");
  // A dossier without a comparison shows no cost lines.
  main.last();
  EXPECT_EQ(compareMain.rowCount(), 0);
  EXPECT_EQ(costs.rowCount(), 0);
  // Comparisons 1 and 2 never share lines.
  main.first();
  EXPECT_EQ(costs.rowCount(), 2);
}

TEST(Cursor, MovingTheMasterSettlesTheDetail) {
  SmallStore s;
  Cursor main(s.main);
  main.setOrder({{"REG_NO"}});
  Cursor conditions(s.conditions);
  conditions.setMasterLink(main, {"REG_NO"}, {"REG_NO"});
  conditions.insert();
  conditions.setValue("ORD", "4");
  main.next();
  EXPECT_EQ(conditions.state(), CursorState::kBrowse);
  main.first();
  EXPECT_EQ(conditions.rowCount(), 4);
}

TEST(Cursor, OrdersWithSeveralFieldsAndDirections) {
  auto company = Empty("NT_TBL_COMPANY");
  const std::pair<const char*, double> contacts[] = {
      {"XXK-000002", 1}, {"XXK-000001", 9999}, {"XXK-000001", 10}, {"XXK-000001", 2}, {"XXK-000001", 2}};
  double rec = 1;
  for (const auto& [reg, order] : contacts)
    company->appendRow(RowOf(*company, {{"REG_NO", reg}, {"SALES_ORDER_OTHER", order}, {"REC_ID", rec++}}));
  Cursor ascending(company);
  ascending.setOrder({{"REG_NO"}, {"SALES_ORDER_OTHER"}, {"REC_ID"}});
  // Numbers compare as numbers: 10 after 2, and "9999" last in its dossier.
  EXPECT_EQ(Column(ascending, "SALES_ORDER_OTHER"), (std::vector<std::string>{"2", "2", "10", "9999", "1"}));
  EXPECT_EQ(Column(ascending, "REC_ID"), (std::vector<std::string>{"4", "5", "3", "2", "1"}));
  Cursor descending(company);
  descending.setOrder({{"REG_NO", true}, {"SALES_ORDER_OTHER", true}, {"REC_ID", true}});
  EXPECT_EQ(Column(descending, "REC_ID"), (std::vector<std::string>{"1", "2", "3", "5", "4"}));
}

TEST(Cursor, Filters) {
  auto offices = std::make_shared<Table>("NT_STBL_INFO_GRP4", SchemaOf("NT_STBL_INFO_GRP4").fields);
  for (double cd : {10099.0, 10100.0, 10150.0, 10199.0, 10200.0}) offices->appendRow({cd, "t"});
  offices->appendRow({Value(), "null code"});
  struct Case {
    const char* filter;
    int rows;
  };
  const Case cases[] = {{"CD >= 10100 and CD < 10200", 3},
                        {"cd > 10150 AND cd <= 10200", 2},
                        {"CD <> 10100", 4},
                        {"GRP_TITLE4 = 't'", 5},
                        {"GRP_TITLE4 = ''", 0},
                        {"", 6}};
  Cursor view(offices);
  for (const Case& c : cases) {
    view.setFilter(c.filter);
    EXPECT_EQ(view.rowCount(), c.rows) << c.filter;
  }
  for (const char* bad : {"CD >= ", "NOPE = 1", "CD ! 3", "CD = 'open", "CD = 1 or CD = 2"})
    EXPECT_THROW(view.setFilter(bad), StoreError) << bad;
}

TEST(Cursor, LookupFieldsStandAfterTheirField) {
  auto types = std::make_shared<Table>("PL_STBL_PJT_TYPE", SchemaOf("PL_STBL_PJT_TYPE").fields);
  types->appendRow({1.0, "\x8B\x5A\x8F\x70"});
  types->appendRow({5.0, "general"});
  auto records = Empty("PL_TBL_PROJECT_MOC");
  records->appendRow(RowOf(*records, {{"MOC_ID", 1.0}, {"PJT_TYPE_CODE", 5.0}, {"PJT_NAME", "n"}}));
  records->appendRow(RowOf(*records, {{"MOC_ID", 2.0}, {"PJT_TYPE_CODE", 7.0}}));
  Cursor view(records);
  view.addLookupField({"PJT_TYPE", "PJT_NAME", "PJT_TYPE_CODE", types, "CD", "PJT_TYPE"});
  const int pjtName = view.fieldIndex("PJT_NAME");
  EXPECT_EQ(view.fieldIndex("PJT_TYPE"), pjtName + 1);
  EXPECT_EQ(view.fieldName(pjtName + 2), "CLIENT_MOC_OFFICE");
  EXPECT_EQ(view.fieldCount(), records->fieldCount() + 1);
  EXPECT_EQ(view.fieldText("PJT_TYPE"), "general");
  EXPECT_TRUE(view.valueAt(1, pjtName + 1).isNull());  // unknown code
  // The lookup follows the code as it is edited.
  view.setValue("PJT_TYPE_CODE", "1");
  EXPECT_EQ(view.fieldText("PJT_TYPE"), "\x8B\x5A\x8F\x70");
  EXPECT_THROW(view.setValue("PJT_TYPE", "x"), StoreError);
}

TEST(Cursor, EventsAndUnsubscribing) {
  SmallStore s;
  Cursor main(s.main);
  Cursor conditions(s.conditions);
  conditions.setMasterLink(main, {"REG_NO"}, {"REG_NO"});
  std::vector<std::string> seen;
  std::vector<int> ids;
  const std::pair<CursorEvent, const char*> names[] = {
      {CursorEvent::kAfterInsert, "insert"}, {CursorEvent::kAfterEdit, "edit"},
      {CursorEvent::kAfterPost, "post"},     {CursorEvent::kAfterCancel, "cancel"},
      {CursorEvent::kAfterDelete, "delete"}, {CursorEvent::kAfterScroll, "scroll"}};
  for (const auto& [event, name] : names)
    ids.push_back(conditions.subscribe(event, [&seen, n = name](Cursor&) { seen.push_back(n); }));
  conditions.edit();
  conditions.setValue("TXT", "1");
  conditions.post();
  conditions.insert();
  conditions.cancel();
  conditions.deleteRow();
  main.next();  // the master's move scrolls the detail
  EXPECT_EQ(seen, (std::vector<std::string>{"edit", "post", "insert", "cancel", "delete", "scroll", "scroll"}));
  for (const int id : ids) conditions.unsubscribe(id);
  main.first();
  EXPECT_EQ(seen.size(), 7u);
}

// Bound controls write their text on kBeforePost; a value written there
// must be posted even by a move that would drop an unchanged row.
TEST(Cursor, BeforePostLetsTheLastTextInAndFieldChangesAreReported) {
  SmallStore s;
  Cursor main(s.main);
  main.setOrder({{"REG_NO"}});
  std::vector<std::string> seen;
  std::string heldText;  // what a focused edit would still hold
  main.subscribe(CursorEvent::kBeforePost, [&](Cursor& c) {
    seen.push_back("before");
    if (!heldText.empty()) c.setValue("TECH_TITLE", heldText);
  });
  main.subscribe(CursorEvent::kFieldChanged, [&](Cursor& c) { seen.push_back("field " + c.fieldText("TECH_TITLE")); });
  main.subscribe(CursorEvent::kAfterPost, [&](Cursor&) { seen.push_back("post"); });
  main.subscribe(CursorEvent::kAfterCancel, [&](Cursor&) { seen.push_back("cancel"); });

  main.edit();
  heldText = "typed";
  main.next();  // settles: the held text makes the row changed, so it is posted
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "field typed", "post"}));
  main.first();
  EXPECT_EQ(main.fieldText("TECH_TITLE"), "typed");

  seen.clear();
  main.edit();
  main.setValue("TECH_TITLE", "typed");  // the same value: no change reported
  main.post();                           // the handler's write changes nothing either
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "post"}));

  seen.clear();
  heldText.clear();
  main.edit();
  main.next();  // nothing written: the unchanged row is dropped
  main.post();  // browse state: nothing fires
  main.cancel();
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "cancel"}));
}

TEST(Cursor, FieldTextAndEmptiness) {
  struct Case {
    Value value;
    const char* text;
    bool empty;
  };
  const Case cases[] = {{Value(), "", true},
                        {"", "", true},
                        {" ", " ", false},
                        {12.5, "12.5", false},
                        {7800.0, "7800", false},
                        {Value(std::int64_t{-3}), "-3", false},
                        {DateFromYmd(2024, 3, 9), "2024/03/09", false},
                        {"\x95\x5C", "\x95\x5C", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FieldText(c.value), c.text);
    EXPECT_EQ(c.value.isEmpty(), c.empty) << c.text;
  }
  // Typed text reaches a field as its type.
  const FieldDef date = FieldDef::Date("D");
  EXPECT_EQ(CoerceToField("2024/02/29", date), Value(DateFromYmd(2024, 2, 29)));
  EXPECT_THROW(CoerceToField("2023/02/29", date), StoreError);
  EXPECT_THROW(CoerceToField("abc", FieldDef::Float("F")), StoreError);
  EXPECT_EQ(CoerceToField("", FieldDef::Float("F")), Value());
}

TEST(Table, CloseWritesOnlyWhatChangedOrIsMissing) {
  testing::TempDir dir;
  const auto path = dir.path() / "NT_TBL_MAIN.cds";
  auto main = Empty("NT_TBL_MAIN");
  main->setPath(path);
  main->close();  // missing file: written
  ASSERT_TRUE(std::filesystem::exists(path));
  WriteFileAtomically(path, ReadWholeFile(path));  // same bytes, newer time
  auto opened = Table::Open("NT_TBL_MAIN", path);
  std::filesystem::last_write_time(path, std::filesystem::file_time_type{});
  opened->close();  // unchanged: not written
  EXPECT_EQ(std::filesystem::last_write_time(path), std::filesystem::file_time_type{});
  Cursor cursor(opened);
  cursor.insert();
  cursor.setValue("REG_NO", "XXK-000001");
  cursor.setValue("REG_DATE", "2024/04/01");
  cursor.post();
  opened->close();
  const auto back = Table::Open("NT_TBL_MAIN", path);
  ASSERT_EQ(back->rowCount(), 1u);
  EXPECT_EQ(back->row(0)[3], Value(DateFromYmd(2024, 4, 1)));
  EXPECT_FALSE(back->modified());
}

TEST(Table, CopyRowsByPosition) {
  auto old = std::make_shared<Table>(
      "NT_TBL_COMPANY",
      std::vector<FieldDef>(SchemaOf("NT_TBL_COMPANY").fields.begin(), SchemaOf("NT_TBL_COMPANY").fields.end() - 1));
  old->appendRow(RowOf(*old, {{"REC_ID", 1.0}, {"REG_NO", "XXK-000001"}, {"SALES_COMPANY_OTHER", "\x8A\x94"}}));
  old->appendRow(RowOf(*old, {{"REC_ID", 2.0}, {"REG_NO", "XXK-000001"}}));
  auto current = Empty("NT_TBL_COMPANY");
  CopyRowsByPosition(*old, *current);
  ASSERT_EQ(current->rowCount(), 2u);
  EXPECT_EQ(current->row(0)[2], Value("\x8A\x94"));
  EXPECT_TRUE(current->row(0).back().isNull());
  // A target with fewer fields is refused before anything is copied.
  EXPECT_THROW(CopyRowsByPosition(*current, *old), StoreError);
  EXPECT_EQ(old->rowCount(), 2u);
}

}  // namespace
}  // namespace tessaline::store

namespace tessaline::store {
namespace {

// A row being edited through one cursor and deleted through another: the
// edit is gone with it and never lands on another row.
TEST(Cursor, EditOfARowDeletedElsewhereIsDropped) {
  struct Case {
    const char* name;
    std::function<void(Cursor& other, Table& table)> remove;
  };
  for (const Case& c : {Case{"deleted through a second cursor", [](Cursor&other, Table&) { other.deleteRow(); }},
                        Case{"every row removed", [](Cursor&, Table&table) { table.removeAllRows(); }}}) {
    SCOPED_TRACE(c.name);
    SmallStore s;
    Cursor editing(s.main);
    Cursor other(s.main);
    editing.setOrder({{"REG_NO"}});
    other.setOrder({{"REG_NO"}});
    editing.setValue("TECH_TITLE", Value("typed"));
    ASSERT_EQ(editing.state(), CursorState::kEdit);
    c.remove(other, *s.main);
    EXPECT_EQ(editing.state(), CursorState::kBrowse);
    EXPECT_NO_THROW(editing.post());
    EXPECT_NO_THROW(editing.next());
    for (const RowId id : s.main->rowIds())
      EXPECT_NE(FieldText(s.main->row(id)[static_cast<std::size_t>(s.main->requireField("TECH_TITLE"))]), "typed");
  }
}

// Text wider than its field is cut at the field's width wherever rows
// enter a table, never inside a two-byte character.
TEST(Table, TextIsCutToItsFieldsWidth) {
  const std::string a = "\x82\xa0";  // "あ" in CP932
  struct Case {
    const char* name;
    Value value;
    std::string stored;
  };
  for (const Case& c :
       {Case{"fits", Value("ab"), "ab"}, Case{"single bytes over", Value("abcdef"), "abcd"},
        Case{"a two-byte character at the edge", Value("abc" + a), "abc"},
        Case{"two-byte characters", Value(a + a + a), a + a}, Case{"a number as text", Value(123456.0), "1234"}}) {
    SCOPED_TRACE(c.name);
    auto narrow = std::make_shared<Table>("T", std::vector<FieldDef>{FieldDef::String("NAME", 4)});
    auto wide = std::make_shared<Table>("W", std::vector<FieldDef>{FieldDef::String("NAME", 20)});
    wide->appendRow({c.value});
    CopyRowsByPosition(*wide, *narrow);
    const RowId appended = narrow->appendRow({c.value});
    for (const RowId id : narrow->rowIds()) EXPECT_EQ(FieldText(narrow->row(id)[0]), c.stored);
    narrow->updateRow(appended, {c.value});
    EXPECT_EQ(FieldText(narrow->row(appended)[0]), c.stored);
  }
}

// The rows of a table file as the packet codec reads them, merged (copied:
// the values of a packet point into its arena).
std::vector<Row> PacketRows(const std::filesystem::path& path) {
  std::vector<Row> rows;
  for (const CdsRow& row : ReadCdsFile(path).rows) rows.push_back(row.values);
  return rows;
}

std::vector<Row> TableRows(const Table& table) {
  std::vector<Row> rows;
  for (const RowId id : table.rowIds()) rows.push_back(table.row(id));
  return rows;
}

// A table keeps the rows of its file as they lie in the file's bytes: it
// reads them as the packet codec does, writes an unchanged file back byte
// for byte, and a changed, added and removed row land as they should. A
// file with a change log or rows of other states is read through the
// packet, merged.
TEST(Table, RowsReadInPlaceFromOwnAndRealFiles) {
  testing::TempDir dir;
  SmallStore s;
  s.conditions->setPath(dir.path() / "NT_TBL_CONST_CONDITION.cds");
  s.conditions->save();
  struct Case {
    std::string name;
    std::filesystem::path file;
    bool unchangedBytes;
  };
  for (const Case& c : {Case{"our own", s.conditions->path(), true},
                        Case{"biolife.cds", testing::RealCdsDir() / "biolife.cds", true},
                        Case{"reservat.cds", testing::RealCdsDir() / "reservat.cds", true},
                        Case{"Products.cds (a change log)", testing::RealCdsDir() / "Products.cds", false},
                        Case{"pipeline-customer.cds (a change log)", testing::RealCdsDir() / "pipeline-customer.cds",
                             false}}) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = dir.path() / ("copy-" + c.file.filename().string());
    std::filesystem::copy_file(c.file, path, std::filesystem::copy_options::overwrite_existing);
    const auto table = Table::Open("T", path);
    std::vector<Row> expected = PacketRows(path);
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(TableRows(*table), expected);
    if (c.unchangedBytes) {
      EXPECT_EQ(table->encode(), ReadWholeFile(path));
    }

    const std::vector<RowId> ids = table->rowIds();
    Row changed = expected[1];
    for (std::size_t f = 0; f < changed.size() / 2 + 1; ++f) changed[f] = expected[2][f];
    changed = table->row(table->appendRow(changed));  // as the fields hold it
    table->removeRow(table->rowIds().back());
    table->updateRow(ids[1], changed);
    table->removeRow(ids[0]);
    table->appendRow(expected[2]);
    expected[1] = changed;
    expected.erase(expected.begin());
    expected.push_back(expected[1]);
    EXPECT_EQ(TableRows(*table), expected);
    table->save();
    EXPECT_EQ(TableRows(*Table::Open("T", path)), expected);
  }
}

// A value that the file cannot hold is refused where it enters the table,
// and the table stays as it was.
TEST(Table, AValueTheFileCannotHoldLeavesTheTableAsItWas) {
  const FieldDef amount{"AMOUNT", type_word::Make(TypeCode::kFmtBcd, 10), 0, {}};
  auto table = std::make_shared<Table>("T", std::vector<FieldDef>{FieldDef::String("KEY", 10), amount});
  const RowId id = table->appendRow({"a", Decimal{"12.5"}});
  const Value tooLong = Decimal{std::string(40, '9')};
  try {
    table->appendRow({"b", tooLong});
    ADD_FAILURE() << "a decimal of 40 digits was taken";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("field \"AMOUNT\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(table->updateRow(id, {"c", tooLong}), StoreError);
  EXPECT_EQ(table->rowCount(), 1u);
  EXPECT_EQ(table->row(id), (Row{"a", Decimal{"12.5"}}));
  EXPECT_EQ(table->rowsWithKey({0}, "a").size(), 1u);
  EXPECT_TRUE(table->rowsWithKey({0}, "c").empty());
}

// Fields added to a table of an older layout: every row keeps its id and
// values, the new fields are null, and the rows are written in the new
// layout.
TEST(Table, AddedFieldsKeepTheRows) {
  testing::TempDir dir;
  auto table = std::make_shared<Table>("T", std::vector<FieldDef>{FieldDef::String("KEY", 10)});
  table->setPath(dir.path() / "T.cds");
  for (const char* key : {"a", "b", "c"}) table->appendRow({key});
  table->removeRow(1);
  table->appendFields({FieldDef::Memo("TEXT"), FieldDef::Integer("N")});
  EXPECT_EQ(table->rowIds(), (std::vector<RowId>{0, 2}));
  EXPECT_EQ(table->row(2), (Row{"c", Value(), Value()}));
  table->updateRow(2, {"c", "text", 3});
  table->save();
  const auto back = Table::Open("T", table->path());
  EXPECT_EQ(back->fieldCount(), 3);
  EXPECT_EQ(TableRows(*back), (std::vector<Row>{{"a", Value(), Value()}, {"c", "text", 3}}));
}

}  // namespace
}  // namespace tessaline::store

// The reader and writer against table files written by real Delphi programs.
#include <cmath>
#include <cstring>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "cds/cds_dump.h"
#include "cds/cds_file.h"
#include "common/atomic_file.h"
#include "tests/cds/cds_test_support.h"

namespace tessaline::store {
namespace {

using testing::RealCdsDir;

// Sorted so that the order of traces and failures does not depend on the order the directory
// listing happens to give.
std::vector<std::string> RealFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(RealCdsDir()))
    if (entry.path().extension() == ".cds") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool HasChangeLog(const CdsPacket& packet) { return FindProperty(packet.properties, "CHANGE_LOG") != nullptr; }

TEST(CdsRealFiles, EveryFileDecodesAndReencodesToTheSameBytes) {
  const auto names = RealFiles();
  // At least 24 fixtures must be present, so an empty or misplaced fixture folder fails rather
  // than passing vacuously.
  ASSERT_GE(names.size(), 24u);
  int merged = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadWholeFile(RealCdsDir() / name);
    // The first check is that decoding and re-encoding, before any merge, gives the file back byte
    // for byte.
    CdsPacket packet = DecodeCdsPacket(bytes);
    // Every physical row, status byte and bit pair comes back as it was.
    EXPECT_EQ(EncodeCdsPacket(packet), bytes);

    const bool logged = HasChangeLog(packet);
    // After the merge, no CHANGE_LOG property remains. A file that had none must still encode to
    // its original bytes. A file that had one must read back with every row at status 0 and the
    // same values.
    MergeChangeLog(packet);
    EXPECT_FALSE(HasChangeLog(packet));
    const std::string rewritten = EncodeCdsPacket(packet);
    if (!logged) {
      EXPECT_EQ(rewritten, bytes);
    } else {
      ++merged;
      // A merged rewrite reads back to the same current rows.
      const CdsPacket again = DecodeCdsPacket(rewritten);
      ASSERT_EQ(again.rows.size(), packet.rows.size());
      for (std::size_t r = 0; r < again.rows.size(); ++r) {
        EXPECT_EQ(again.rows[r].status, 0);
        EXPECT_EQ(again.rows[r].values, packet.rows[r].values) << "row " << r + 1;
      }
    }
  }
  // Exactly five of the fixtures carry a change log.
  EXPECT_EQ(merged, 5);
}

// For these four fixtures, reading and writing through the file functions must reproduce the
// original file byte for byte.
TEST(CdsRealFiles, CopyThroughTheFileApiKeepsUnloggedFilesIdentical) {
  testing::TempDir dir;
  for (const char* name : {"biolife.cds", "custoly.cds", "servisoft-cdsCloneItem.cds", "clientes-empty.cds"}) {
    SCOPED_TRACE(name);
    WriteCdsFile(dir.path() / name, ReadCdsFile(RealCdsDir() / name));
    EXPECT_EQ(ReadWholeFile(dir.path() / name), ReadWholeFile(RealCdsDir() / name));
  }
}

// Values as the fixtures' README and the files' own contents give them.
TEST(CdsRealFiles, SelectedValues) {
  // row is a zero-based index into the rows as read, and text is compared with ValueDumpText's
  // output. In the cases, "\\N" stands for null, as opposed to an empty string.
  struct Case {
    const char* file;
    std::size_t row;
    const char* field;
    const char* text;  // as cdsdump's TSV writes it
  };
  const Case cases[] = {
      {"country.cds", 0, "Name", "Argentina"},
      {"country.cds", 0, "Area", "2777815"},
      {"nextcust.cds", 0, "NewCust", "9851"},
      {"customer.cds", 0, "LastInvoiceDate", "1995/02/02 01:05:03"},
      {"customer.cds", 1, "Addr2", "\\N"},
      {"reservat.cds", 0, "Card_Exp", "1996/11/30"},
      {"reservat.cds", 0, "Paid", "1"},
      {"reservat.cds", 0, "Pay_Notes", "\\N"},
      // The current version of the record edited four times.
      {"pipeline-customer.cds", 1, "Company", "Unisco - this some extra few w"},
      // Empty, not null, strings; an inserted row never assigned.
      {"bingo-premios.cds", 0, "premio1", ""},
      {"bingo-dados.cds", 0, "Data", "\\N"},
      {"iconData.cds", 0, "Category", "System"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.field);
    const CdsPacket packet = ReadCdsFile(RealCdsDir() / c.file);
    // The file's LCID property, or 0 when it is absent, is handed to ValueDumpText along with the
    // value.
    const int lcid = static_cast<int>(IntegerProperty(packet.properties, "LCID", 0));
    ASSERT_LT(c.row, packet.rows.size());
    const auto at =
        std::find_if(packet.fields.begin(), packet.fields.end(), [&](const FieldDef& f) { return f.name == c.field; });
    ASSERT_NE(at, packet.fields.end());
    // The field's position in fields is also its position in each row's values.
    const std::size_t i = static_cast<std::size_t>(at - packet.fields.begin());
    EXPECT_EQ(ValueDumpText(*at, packet.rows[c.row].values[i], lcid), c.text);
  }
}

// Reading applies the change log. Products.cds has 206 physical rows but only 8 current ones, and
// pipeline-customer.cds has 55. Column 4 of iconData.cds is the blob that must survive an edit.
TEST(CdsRealFiles, ChangeLogGivesTheCurrentRows) {
  // 206 physical rows hold inserts, edits and deletes; the iconData rows
  // were all inserted and some edited with unchanged blobs.
  const CdsPacket products = ReadCdsFile(RealCdsDir() / "Products.cds");
  EXPECT_EQ(products.rows.size(), 8u);
  const CdsPacket icons = ReadCdsFile(RealCdsDir() / "iconData.cds");
  for (const CdsRow& row : icons.rows) EXPECT_FALSE(row.values[4].isNull()) << "an edited icon lost its blob";
  const CdsPacket pipeline = ReadCdsFile(RealCdsDir() / "pipeline-customer.cds");
  EXPECT_EQ(pipeline.rows.size(), 55u);
}

// Delphi's own XML export of four tables: every value must agree.
std::map<std::string, std::string> XmlAttributes(const std::string& element) {
  // Collects each name="value" pair with its value still escaped; a repeated name keeps its last
  // value.
  std::map<std::string, std::string> out;
  static const std::regex attribute(R"re(([A-Za-z_0-9]+)="([^"]*)")re");
  for (auto it = std::sregex_iterator(element.begin(), element.end(), attribute); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = (*it)[2];
  return out;
}

// &amp; is replaced last so that an escaped entity such as "&amp;lt;" ends as "&lt;" and is not
// unescaped twice. After each replacement, the search resumes one character past the replacement
// point.
std::string XmlUnescape(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},    {"&gt;", ">"},    {"&apos;", "'"},
                                                          {"&quot;", "\""}, {"&#013;", "\r"}, {"&#010;", "\n"},
                                                          {"&#009;", "\t"}, {"&#092;", "\\"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, std::strlen(from), to);
  return text;
}

// Formats a value the way the XML export shows it. Dates become YYYYMMDD. A date-time adds "T" and
// hours, minutes, then five digits of milliseconds within the minute: 49530250 ms gives 13, 45 and
// 30250, so "T13:45:30250". A date-time at exact midnight keeps only the date. Every other type
// falls back to ValueDumpText with LCID 1033.
std::string XmlForm(const FieldDef& field, const Value& value) {
  // A DateTime's day number is its millisecond count divided by kMsPerDay. For types other than
  // Date and DateTime, d stays zero and is not used.
  const YearMonthDay d = value.holds<Date>() ? YmdOfDate(value.get<Date>())
                         : value.holds<DateTime>()
                             ? YmdOfDate(Date{static_cast<std::int32_t>(value.get<DateTime>().ms / kMsPerDay)})
                             : YearMonthDay{};
  char buf[64];
  switch (field.code()) {
    case TypeCode::kBoolean:
      return value.get<bool>() ? "TRUE" : "FALSE";
    case TypeCode::kDate:
      std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
      return buf;
    case TypeCode::kDateTime: {
      const std::int64_t ms = value.get<DateTime>().ms % kMsPerDay;
      std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
      if (ms == 0) return buf;
      char time[32];
      std::snprintf(time, sizeof time, "T%02d:%02d:%05d", static_cast<int>(ms / 3600000),
                    static_cast<int>(ms / 60000 % 60), static_cast<int>(ms % 60000));
      return std::string(buf) + time;
    }
    default:
      return ValueDumpText(field, value, 1033);
  }
}

TEST(CdsRealFiles, AgreesWithDelphisXmlExport) {
  for (const char* table : {"country", "customer", "employee", "reservat"}) {
    SCOPED_TRACE(table);
    const CdsPacket packet = ReadCdsFile(RealCdsDir() / (std::string(table) + ".cds"));
    const std::string xml = ReadWholeFile(RealCdsDir() / "xml" / (std::string(table) + ".xml"));
    std::vector<std::string> rows;
    // Each row element is cut from "<ROW " up to the next "/>", so the rows are found in file
    // order.
    for (std::size_t at = xml.find("<ROW "); at != std::string::npos; at = xml.find("<ROW ", at + 1))
      rows.push_back(xml.substr(at, xml.find("/>", at) - at));
    ASSERT_EQ(rows.size(), packet.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto attributes = XmlAttributes(rows[r]);
      for (std::size_t i = 0; i < packet.fields.size(); ++i) {
        const FieldDef& field = packet.fields[i];
        const Value& value = packet.rows[r].values[i];
        const auto it = attributes.find(field.name);
        SCOPED_TRACE("row " + std::to_string(r + 1) + " " + field.name);
        // An attribute is missing exactly when the value is null.
        ASSERT_EQ(it == attributes.end(), value.isNull());
        if (value.isNull()) continue;
        // Floats are compared within a relative 1e-15 rather than as text.
        if (field.code() == TypeCode::kFloat) {
          EXPECT_NEAR(std::stod(it->second), value.get<double>(), std::fabs(value.get<double>()) * 1e-15);
        } else {
          EXPECT_EQ(XmlUnescape(it->second), XmlForm(field, value));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessaline::store

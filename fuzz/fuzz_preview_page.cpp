// The preview page over any template and any dossier texts: no crash, and
// from CP932 inputs always a CP932 page whose every line ends in CR LF.
// Input: the template, then the texts, separated by 0x01 bytes; the texts
// go in turn to the fields and the controls listed below.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp932_codec.h"
#include "common/sjis.h"
#include "fuzz/fuzz_target.h"
#include "preview/page_generator.h"
#include "store/data_module.h"
#include "tests/preview/filled_shown_dossier.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"

namespace {

using tessaline::store::Cursor;

struct FieldSlot {
  const char* table;
  const char* field;
};

// Text fields, including the code fields whose values choose marks.
constexpr FieldSlot kFields[] = {
    {"NT_TBL_MAIN", "TECH_TITLE"},
    {"NT_TBL_MAIN", "DVLP_TYPE_CODE"},
    {"NT_TBL_MAIN", "OPEN_DIV_CD"},
    {"NT_TBL_DESCRIPTION", "SUMMARY_DESC"},
    {"NT_TBL_DETAIL", "COST_TYPE"},
    {"NT_TBL_DETAIL", "CERTIFY_PATENT_STAT"},
    {"NT_TBL_DETAIL", "CERTIFY_IDEA_GENERAL"},
    {"NT_TBL_DETAIL", "SALES_POST_CODE"},
    {"NT_TBL_DETAIL_FREE", "FREE_ITEM1"},
    {"NT_TBL_PICTURE", "CERTIFY_PATENT_NO1"},
    {"PL_TBL_PROJECT_PRIVATE", "PJT_NAME"},
    {"NT_TBL_COMPANY", "SALES_ADDRESS_OTHER"},
};
constexpr const char* kControls[] = {"RATE_COST",        "Label119",         "GRP_TITLE1",
                                     "SALES_POST_CODE1", "SALES_POST_CODE2", "lblCOST_TYPE",
                                     "PICTURE_A",        "eTCntSUMMARYcol",  "SUMMARY_TABLE_TITLE"};

// The characters of `bytes` that CP932 maps, in order (the others dropped).
std::string Cp932Only(std::string_view bytes) {
  std::string kept;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = tessaline::SjisCharLength(bytes, i);
    const std::string_view character = bytes.substr(i, length);
    if (character.size() == 2 || static_cast<unsigned char>(character[0]) < 0x80 ||
        static_cast<unsigned char>(character[0]) >= 0xA1) {
      const auto back = tessaline::Utf8ToCp932(tessaline::Cp932ToUtf8(character));
      if (back.ok() && back.bytes == character) kept.append(character);
    }
    i += length;
  }
  return kept;
}

bool IsCp932(const std::string& text) { return Cp932Only(text) == text; }

bool EveryLineEndsInCrLf(const std::string& page) {
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\r' && (i + 1 == page.size() || page[i + 1] != '\n')) return false;
    if (page[i] == '\n' && (i == 0 || page[i - 1] != '\r')) return false;
  }
  return page.empty() || page.ends_with("\r\n");
}

struct Store {
  Store() {
    if (dm.DataModuleCreate() != tessaline::store::StartResult::kOpened) std::abort();
    dm.main().first();
  }
  tessaline::store::testing::ProgramFolderOnDisk disk{1};
  tessaline::test::ScriptedMessages messages;
  tessaline::store::TDM1 dm{disk.folder(), messages};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Store* store = new Store();  // one store for the whole run
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0x01)
      pieces.emplace_back();
    else
      pieces.back().push_back(static_cast<char>(data[i]));
  }
  for (std::string& piece : pieces) piece = Cp932Only(piece);

  tessaline::test::FilledShownDossier shown;
  std::vector<Cursor*> edited;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::size_t slot = (i - 1) % (std::size(kFields) + std::size(kControls) + 1);
    if (slot < std::size(kFields)) {
      Cursor& cursor = store->dm.cursor(kFields[slot].table);
      cursor.setValue(kFields[slot].field, pieces[i]);
      edited.push_back(&cursor);
    } else if (slot < std::size(kFields) + std::size(kControls)) {
      shown.Set(kControls[slot - std::size(kFields)], pieces[i]);
    } else {
      shown.GridOf("SUMMARY_TABLE").Cell(static_cast<int>(i % 22), static_cast<int>((i / 22) % 22)) = pieces[i];
    }
  }
  const std::string page = tessaline::preview::BuildPage(pieces[0], store->dm, shown, store->disk.folder());
  for (Cursor* cursor : edited) cursor->cancel();
  if (!IsCp932(page) || !EveryLineEndsInCrLf(page)) std::abort();
  return 0;
}

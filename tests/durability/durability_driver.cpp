// Runs one writing operation of the data-entry program without its window,
// on the program folder given, so the durability test can trace it as a
// process of its own. The window's 保存 and record dialogs end in the same
// data-module calls made here.
//
//   durability_driver OPERATION PROGRAM_FOLDER
//
// Exits 0 when the operation reports success, 1 when it reports a failure,
// 3 on a bad command line.
#include <cstdio>
#include <string_view>

#include "common/program_folder.h"
#include "dossier/picture_copies.h"
#include "dossier/stored_dossier_model.h"
#include "preview/page_generator.h"
#include "store/data_module.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::test {
namespace {

namespace fs = std::filesystem;
using store::StartResult;
using store::TDM1;
using store::Value;

constexpr char kPicture[] = "XXK-000001S.jpg";

// A start: pending files installed, the store read, the backup refreshed.
bool Start(TDM1& data) { return data.DataModuleCreate() == StartResult::kOpened; }

int Run(std::string_view operation, const ProgramFolder& folder) {
  ScriptedMessages messages;
  if (operation == "picture-copy") return store::CopyPicture(folder.Root() / "chosen.jpg", folder.Images() / kPicture) ? 0 : 1;
  if (operation == "picture-aside") return store::SetPictureAside(folder.Images(), kPicture) ? 0 : 1;
  if (operation == "restore") messages.Answer(kYes);
  TDM1 data(folder, messages);
  if (operation == "start") return Start(data) ? 0 : 1;
  if (operation == "restore") return data.DataModuleCreate() == StartResult::kRestored ? 0 : 1;
  if (!Start(data)) return 1;
  if (operation == "save") {
    data.main().first();
    data.main().edit();
    data.main().setValue("TECH_TITLE", Value("durability"));
    data.main().post();
    return data.WriteChangedTables() ? 0 : 1;
  }
  if (operation == "preview-page") {
    const store::StoredDossierModel shown(data, "XXK-000002");
    if (!shown.Found() || !data.main().locate({"REG_NO"}, {Value("XXK-000002")})) return 1;
    preview::WritePreviewPage(folder, 0, data, shown);
    return 0;
  }
  if (operation == "record") {
    store::Cursor& contacts = data.cursor("NT_TBL_COMPANY");
    contacts.insert();
    contacts.setValue("SALES_COMPANY_OTHER", Value("durability"));
    contacts.post();
    return data.SaveTable(contacts.table()) ? 0 : 1;
  }
  return 3;
}

}  // namespace
}  // namespace tessaline::test

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: durability_driver OPERATION PROGRAM_FOLDER\n");
    return 3;
  }
  return tessaline::test::Run(argv[1], tessaline::ProgramFolder(argv[2]));
}

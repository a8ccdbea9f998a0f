#pragma once
// The record dialogs on a program folder with a generated store.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "cds/cds_dump.h"
#include "cds/cds_file.h"
#include "common/cp932_codec.h"
#include "common/program_folder.h"
#include "data/shipped_tables.h"
#include "dialogs/child_record_dialog.h"
#include "dialogs/evaluate_result_frm.h"
#include "dialogs/frm_moc_rec.h"
#include "dialogs/frm_prv_rec.h"
#include "dialogs/sales_company_other_frm.h"
#include "dossier/testing/store_generator.h"
#include "store/data_module.h"
#include "store/value_ops.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::test {

namespace fs = std::filesystem;

inline std::string Sjis(const QString& text) { return Utf8ToCp932(text.toStdString()).bytes; }

// A program folder with a generated store and the shipped code tables, its
// data module opened, with scripted messages. The open dossier is the first one.
class StoreOnDisk {
 public:
  explicit StoreOnDisk(int dossiers = 3) : folder_(dir_.path().toStdString()) {
    fs::create_directories(folder_.Store());
    store::testing::WriteStore(folder_.Store(), dossiers);
    WriteShippedTables(fs::path(TESSALINE_SOURCE_DIR) / "data" / "tables", folder_.Root());
    dm_ = std::make_unique<store::TDM1>(folder_, messages);
    if (dm_->DataModuleCreate() != store::StartResult::kOpened) qFatal("store did not open");
  }

  store::TDM1& dm() { return *dm_; }
  fs::path File(const std::string& table) const { return folder_.Store() / (table + ".cds"); }
  std::string RegNo() { return std::string(store::FieldText(dm_->main().value("REG_NO"))); }

  // Leaves exactly `count` rows of the open dossier in `table`, with ids 1 …
  // count, each filled by `fill` (cursor in insert state, 1-based number),
  // and writes the table file.
  void SetRows(const std::string& table, int count,
               const std::function<void(store::Cursor&, int)>& fill = {}) {
    store::Cursor& rows = dm_->cursor(table);
    dm_->DeleteAll(rows);
    const std::string id = ChildIdField(table);
    for (int n = 1; n <= count; ++n) {
      rows.insert();
      rows.setValue(id, store::Value(std::to_string(n)));
      if (fill) fill(rows, n);
      rows.post();
    }
    rows.table().save();
    rows.first();
  }

  // The table file as the cdsdump tool lists it, and the table in memory
  // in the same form: equal when the file holds exactly the rows shown.
  std::string FileDump(const std::string& table) const { return store::DumpTsv(store::ReadCdsFile(File(table))); }
  std::string MemoryDump(const std::string& table) { return store::DumpTsv(dm_->table(table).toPacket()); }

  static std::string ChildIdField(const std::string& table) {
    if (table == "PL_TBL_PROJECT_MOC") return "MOC_ID";
    if (table == "PL_TBL_PROJECT_PRIVATE") return "PRIVATE_ID";
    if (table == "NT_TBL_COMPANY") return "REC_ID";
    return "EVALUATE_ID";
  }

 private:
  QTemporaryDir dir_;
  ProgramFolder folder_;

 public:
  ScriptedMessages messages;

 private:
  std::unique_ptr<store::TDM1> dm_;
};

// The four dialogs, created in the program's order and bound.
class DialogsOnStore : public StoreOnDisk {
 public:
  DialogsOnStore()
      : moc(std::make_unique<TFrmMocRec>(messages)),
        prv(std::make_unique<TFrmPrvRec>(messages)),
        company(std::make_unique<TSALES_COMPANY_OTHER_Frm>(messages)),
        evaluation(std::make_unique<TEVALUATE_RESULT_Frm>(messages)) {
    for (ChildRecordDialog* dialog : Dialogs()) dialog->Bind(dm());
  }
  ~DialogsOnStore() {
    for (ChildRecordDialog* dialog : Dialogs()) dialog->Unbind();
  }

  std::vector<ChildRecordDialog*> Dialogs() { return {moc.get(), prv.get(), company.get(), evaluation.get()}; }

  std::unique_ptr<TFrmMocRec> moc;
  std::unique_ptr<TFrmPrvRec> prv;
  std::unique_ptr<TSALES_COMPANY_OTHER_Frm> company;
  std::unique_ptr<TEVALUATE_RESULT_Frm> evaluation;
};

template <class T>
T* Find(QWidget& dialog, const char* name) {
  T* found = dialog.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("no control %s", name);
  return found;
}

// Types into a line edit as the user does (the edit has the focus).
inline void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  edit->selectAll();
  edit->insert(text);
}

// Lets the focus move and the later messages show.
inline void Settle() {
  QApplication::processEvents();
  QApplication::processEvents();
}

}  // namespace tessaline::test

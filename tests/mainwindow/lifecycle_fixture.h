#pragma once
// A program folder with a generated store, the main form and the data
// module opened on it in the program's order, with scripted messages.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "dossier/testing/store_generator.h"
#include "mainwindow/frm_main.h"
#include "store/cursor.h"
#include "store/data_module.h"
#include "store/table.h"
#include "store/value_ops.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
  QFile in(QString::fromStdString(file.string()));
  if (!in.open(QIODevice::ReadOnly)) return {};
  return in.readAll().toStdString();
}

// The environment of the data-entry program started as a process on the
// program folder `root`: offscreen, quitting as soon as its list is shown.
inline QProcessEnvironment ProgramEnvironment(const fs::path& root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TESSALINE_HOME"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("TESSALINE_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

class LifecycleSession {
 public:
  // With TableReading::kMainFirst the tables after NT_TBL_MAIN are still
  // being read when the constructor returns: their reading starts only when
  // something waits for them.
  // `prepare` changes the program folder's files before the store opens.
  using Preparation = std::function<void(const fs::path& root)>;
  explicit LifecycleSession(int dossiers, std::uint32_t seed = 7,
                            store::TableReading reading = store::TableReading::kAll, const Preparation& prepare = {}) {
    if (!dir_.isValid()) qFatal("no temporary folder");
    root_ = fs::path(dir_.path().toStdString());
    store::testing::WriteStore(root_ / "FLATT_FILES", dossiers, seed);
    fs::create_directories(root_ / "Images");
    ClearGeneratedPictureCaptions();
    std::ofstream(root_ / "HELP.TXT", std::ios::binary) << "help";
    if (prepare) prepare(root_);
    form_ = std::make_unique<TFrmMain>(ProgramFolder(root_), messages_);
    data_ = std::make_unique<store::TDM1>(ProgramFolder(root_), messages_);
    if (reading == store::TableReading::kMainFirst) data_->StartReadingWhenWaitedFor();
    if (data_->DataModuleCreate(reading) != store::StartResult::kOpened) qFatal("store did not open");
    form_->AttachDataModule(*data_);
    form_->show();
  }
  ~LifecycleSession() { CloseStore(); }

  // Ends the run as the program does: the form lets go, the tables are written.
  void CloseStore() {
    if (!data_) return;
    controls_.clear();
    form_->DetachDataModule();
    data_->CloseTables();
    data_.reset();
  }

  // A control of the test, bound to the store: it goes before the store closes.
  template <typename Control>
  Control* Own(std::unique_ptr<Control> control) {
    Control* raw = control.get();
    controls_.push_back(std::move(control));
    return raw;
  }

  TFrmMain& Form() { return *form_; }

  // The generated picture captions name no files; cleared, so that saving
  // a generated dossier checks only the pictures a test gives it.
  void ClearGeneratedPictureCaptions() const {
    const fs::path file = root_ / "FLATT_FILES" / "NT_TBL_PICTURE.cds";
    auto pictures = store::Table::Open("NT_TBL_PICTURE", file);
    std::vector<std::size_t> captions;
    for (const char slot : std::string("ABSTGHI"))
      captions.push_back(static_cast<std::size_t>(pictures->requireField(std::string("PICTURE_") + slot)));
    for (const store::RowId id : pictures->rowIds()) {
      store::Row row = pictures->row(id);
      for (const std::size_t caption : captions) row[caption] = store::Value();
      pictures->updateRow(id, std::move(row));
    }
    pictures->save();
  }

  store::TDM1& Data() { return *data_; }
  DossierLifecycle& Lifecycle() { return *form_->Lifecycle(); }
  ScriptedMessages& Messages() { return messages_; }
  const fs::path& Root() const { return root_; }
  fs::path Images() const { return root_ / "Images"; }
  fs::path Store() const { return root_ / "FLATT_FILES"; }

  // The bytes of every table file of the store.
  std::map<std::string, std::string> TableFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(Store()))
      if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
  }

 private:
  QTemporaryDir dir_;
  fs::path root_;
  ScriptedMessages messages_;
  std::unique_ptr<TFrmMain> form_;
  std::unique_ptr<store::TDM1> data_;
  std::vector<std::unique_ptr<QWidget>> controls_;
};

// The program on a folder that outlives it (a restart is a second one on
// the same folder), in the program's order: the main form, then the data
// module. Start attaches the store and shows the form.
struct ProgramOnFolder {
  ScriptedMessages messages;
  std::unique_ptr<TFrmMain> form;
  std::unique_ptr<store::TDM1> data;

  explicit ProgramOnFolder(const fs::path& root, store::TableReading reading = store::TableReading::kAll) {
    form = std::make_unique<TFrmMain>(ProgramFolder(root), messages);
    data = std::make_unique<store::TDM1>(ProgramFolder(root), messages);
    if (data->DataModuleCreate(reading) != store::StartResult::kOpened) qFatal("store did not open");
  }
  void Start() {
    form->AttachDataModule(*data);
    form->show();
  }
  ~ProgramOnFolder() {
    form->DetachDataModule();
    data->CloseTables();
  }
  // The control of that name on the form or one of its dialogs.
  template <class T>
  T& Find(const char* name) {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no control %s", name);
    return *found;
  }
};

// The form's action or button of that name, as the user reaches them.
inline QAction* Action(QWidget& form, const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }
inline QPushButton* Button(QWidget& form, const char* name) {
  return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Rows of a table file whose `field` holds `value` (as text), read from disk.
inline int RowsInFile(const fs::path& store, const std::string& table, const std::string& field,
                      const std::string& value) {
  auto opened = store::Table::Open(table, store / (table + ".cds"));
  store::Cursor cursor(opened);
  const int f = cursor.fieldIndex(field);
  int count = 0;
  for (int row = 0; row < cursor.rowCount(); ++row)
    if (store::FieldText(cursor.valueAt(row, f)) == value) ++count;
  return count;
}

// The text of `field` in the first row of a table file whose `keyField` is `key`.
inline std::string FieldInFile(const fs::path& store, const std::string& table, const std::string& keyField,
                               const std::string& key, const std::string& field) {
  auto opened = store::Table::Open(table, store / (table + ".cds"));
  store::Cursor cursor(opened);
  for (int row = 0; row < cursor.rowCount(); ++row)
    if (store::FieldText(cursor.valueAt(row, cursor.fieldIndex(keyField))) == key)
      return store::FieldText(cursor.valueAt(row, cursor.fieldIndex(field)));
  return "<no row>";
}

}  // namespace tessaline::test

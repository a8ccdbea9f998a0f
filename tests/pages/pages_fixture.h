#pragma once
// The entry pages on a small generated store, with a form state that
// records what the pages ask of it.

#include <memory>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "common/program_folder.h"
#include "dossier/testing/store_generator.h"
#include "pages/entry_pages.h"
#include "pages/form_state.h"
#include "store/data_module.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::test {

class RecordingFormState : public FormState {
 public:
  struct Shown {
    QWidget* page;
    int scroll;
    QWidget* field;
  };
  // One save state, as the main form keeps it.
  void EnablePost() override { postEnabled = true; }
  void DisablePost() override { postEnabled = false; }
  bool PostButtonEnabled() const override { return postEnabled; }
  int RecordTypeIndex() const override { return recordType; }
  void ShowField(QWidget* page, int scrollPosition, QWidget* field) override {
    shown.push_back({page, scrollPosition, field});
    if (field) field->setFocus();
  }

  bool postEnabled = false;
  int recordType = 1;
  std::vector<Shown> shown;
};

class PagesOnStore {
 public:
  PagesOnStore() : folder_(dir_.path().toStdString()), dm_(folder_, messages) {
    std::filesystem::create_directories(folder_.Store());
    store::testing::WriteStore(folder_.Store(), 2);
    if (dm_.DataModuleCreate() != store::StartResult::kOpened) throw std::runtime_error("store did not open");
    window.resize(939, 694);
    // Each panel lies on its page, as on the main form.
    static constexpr const char* kPages[] = {"TbsPattern1", "PageControl2", "TabSheet3", "TabSheet4"};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
      auto* page = new QWidget(&window);
      page->setObjectName(QString::fromLatin1(kPages[i]));
      QWidget*& panel = panels_[i];
      panel = new QWidget(page);
      panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
      panel->resize(900, 5049);
    }
    pages = new pages::EntryPages(panels_, messages, &window);
    pages->Bind(dm_, form, dialogs);
    window.show();
  }

  store::TDM1& dm() { return dm_; }
  template <class T>
  T* Control(const char* name) {
    T* found = pages->ControlAs<T>(QString::fromLatin1(name));
    if (!found) throw std::runtime_error(std::string("no control ") + name);
    return found;
  }

  // The data module outlives the controls bound to it.
 private:
  QTemporaryDir dir_;
  ProgramFolder folder_;

 public:
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;

 private:
  store::TDM1 dm_;
  std::array<QWidget*, 4> panels_{};

 public:
  RecordingFormState form;
  QWidget window;
  pages::EntryPages* pages = nullptr;
};

}  // namespace tessaline::test

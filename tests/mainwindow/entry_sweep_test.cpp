// Every data-entry control of the entry pages, found on the live form (so
// that a control added later is walked too), on two sample dossiers: one
// filled in everywhere and one whose lists are empty. For each control:
// the user can reach it, Tab leaves it, a change switches the save state on
// and is gone after メニュー → いいえ, and a saved change is stored in its
// converted form and stays as it is when the control is entered and left
// again. Opening a dossier and looking at every control changes nothing.

#include <exception>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "common/cp932_codec.h"
#include "common/text_width.h"
#include "dialogs/child_record_forms.h"
#include "dossier/testing/full_dossier.h"
#include "dossier/testing/store_generator.h"
#include "pages/entry_pages.h"
#include "pages/field_bindings.h"
#include "pages/text_tables.h"
#include "store/schemas.h"
#include "tests/mainwindow/entry_controls.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "tests/support/scripted_file_dialogs.h"
#include "widgets/db_check_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo_box.h"
#include "widgets/db_memo.h"
#include "widgets/db_radio_group.h"

namespace tessaline::test {

namespace {

constexpr int kDossiers = 4;
constexpr int kComplete = 1;
constexpr int kEmptyLists = 2;

// A control as the sweep walks it, named with its page for failures.
struct Walked {
  QString name;
  ScrollPage* page;
  QWidget* control;
};

// The tables of a dossier's lists.
const char* const kListTables[] = {"NT_TBL_COMPANY",         "NT_TBL_EVALUATE_RESULT", "PL_TBL_PROJECT_MOC",
                                   "PL_TBL_PROJECT_PRIVATE", "NT_TBL_COMPARE_DETAIL",  "NT_TBL_CONST_CONDITION"};

// The dossier's key in a table: its number in the comparison's tables.
std::string KeyField(const std::string& table) { return table.rfind("NT_TBL_COMPARE", 0) == 0 ? "REC_ID" : "REG_NO"; }
std::string KeyOf(const std::string& table, int dossier) {
  return KeyField(table) == "REC_ID" ? std::to_string(dossier) : store::testing::RegNoOf(dossier);
}

// Sets `field` of the dossier's row in a table file.
void SetStoredField(const ProgramFolder& folder, const std::string& name, int dossier, const char* field,
                    store::Value value) {
  auto table = store::Table::Open(name, folder.Store() / (name + ".cds"));
  const auto key = static_cast<std::size_t>(table->requireField(KeyField(name)));
  for (const store::RowId id : table->rowIds()) {
    store::Row row = table->row(id);
    if (store::FieldText(row[key]) != KeyOf(name, dossier)) continue;
    row[static_cast<std::size_t>(table->requireField(field))] = std::move(value);
    table->updateRow(id, std::move(row));
  }
  table->save();
}

// A code table of two rows, titled "A" and "B": every drop-down of the
// sample dossiers' codes offers a choice.
void WriteCodeTable(const ProgramFolder& folder, const std::string& name, std::pair<store::Value, store::Value> codes) {
  const store::TableSchema& schema = store::SchemaOf(name);
  store::Table table(schema.name, schema.fields);
  table.appendRow({std::move(codes.first), store::Value("A")});
  table.appendRow({std::move(codes.second), store::Value("B")});
  table.setPath(folder.Store() / (schema.name + ".cds"));
  table.save();
}

void WriteCodeTables(const ProgramFolder& folder) {
  const auto number = [](std::int64_t code) { return store::Value(code); };
  WriteCodeTable(folder, "NT_STBL_INFO_EV_ORGAN", {store::Value("01"), store::Value("02")});
  WriteCodeTable(folder, "NT_STBL_INFO_GRP1", {store::Value("01"), store::Value("02")});
  // The full dossier's classification 109 / 10902 / 1090203 / 109020301 and a neighbour at each level.
  WriteCodeTable(folder, "NT_STBL_INFO_GRP3", {number(109), number(110)});
  WriteCodeTable(folder, "NT_STBL_INFO_GRP4", {number(10902), number(10903)});
  WriteCodeTable(folder, "NT_STBL_INFO_GRP5", {number(1090203), number(1090204)});
  WriteCodeTable(folder, "NT_STBL_INFO_GRP2", {number(109020301), number(109020302)});
}

// Two full dossiers, each comparing with a named conventional technology;
// the second loses the rows of its lists.
void WriteSampleDossiers(const fs::path& root) {
  const ProgramFolder folder(root);
  WriteCodeTables(folder);
  for (const int dossier : {kComplete, kEmptyLists}) {
    store::testing::WriteFullDossier(folder, dossier);
    SetStoredField(folder, "NT_TBL_DETAIL", dossier, "COMPARE_TECH_TITLE", store::Value("conventional"));
    // Both evaluations given, so that either half can change alone.
    for (const auto& [field, text] :
         {std::pair{"EVALUATE_MOC_NO", "M-1"}, std::pair{"EVALUATE_MOC_DATE", "2020/04/01"},
          std::pair{"EVALUATE_PRIVATE_NO", "P-1"}, std::pair{"EVALUATE_PRIVATE_DATE", "2020/05/01"},
          std::pair{"EVALUATE_ORGAN_CODE", "01"}})
      SetStoredField(folder, "NT_TBL_DETAIL", dossier, field, store::Value(text));
    const std::string postCode = std::string("\x81\xA7") + "123-4567";  // 〒123-4567
    for (const char* field : {"SALES_POST_CODE", "SALES_POST_CODE_BUSINESS"})
      SetStoredField(folder, "NT_TBL_DETAIL", dossier, field, store::Value(postCode));
  }
  for (const char* name : kListTables) {
    auto table = store::Table::Open(name, folder.Store() / (std::string(name) + ".cds"));
    const auto key = static_cast<std::size_t>(table->requireField(KeyField(name)));
    for (const store::RowId id : table->rowIds())
      if (store::FieldText(table->row(id)[key]) == KeyOf(name, kEmptyLists)) table->removeRow(id);
    table->save();
  }
}

// Changes saved together: few enough that a failed save names a short list.
constexpr int kSaveBatch = 12;

// What a control shows, to compare before and after.
QString ShownState(QWidget& control) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) return memo->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(&control)) return combo->currentText();
  if (auto* grid = qobject_cast<pages::TableGrid*>(&control)) {
    QStringList cells;
    for (int row = 1; row <= pages::TableGrid::kCells; ++row)
      for (int col = 1; col <= pages::TableGrid::kCells; ++col) cells << grid->cellText(col, row);
    return cells.join(QLatin1Char('|'));
  }
  if (auto* upDown = qobject_cast<pages::UpDown*>(control.parentWidget())) return QString::number(upDown->position());
  if (auto* button = qobject_cast<QAbstractButton*>(&control))
    return button->isCheckable() ? QString::number(button->isChecked()) : QString();
  if (auto* view = qobject_cast<QAbstractItemView*>(&control))
    return view->model() ? QString::number(view->model()->rowCount()) : QString();
  return {};
}

QHash<QWidget*, QString> ShownStates(const QList<Walked>& controls) {
  QHash<QWidget*, QString> states;
  for (const Walked& walked : controls) states.insert(walked.control, ShownState(*walked.control));
  return states;
}

// A text the edit accepts, different from what it shows: digits, dates,
// addresses where the edit takes only those, else half-width katakana and a
// full-width digit that the program stores converted.
QString TypedText(const QLineEdit& edit) {
  const std::string name = edit.objectName().toStdString();
  const pages::FieldBinding* binding = pages::BindingOf(name);
  const auto key = binding ? binding->key : pages::KeyRule::kNone;
  QStringList choices;
  if (key == pages::KeyRule::kYear) {
    choices = {QStringLiteral("2019"), QStringLiteral("2018")};
  } else if (key == pages::KeyRule::kCheckKeyPress) {
    choices = {QStringLiteral("03-1234-5678"), QStringLiteral("06-8765-4321")};
  } else if (key == pages::KeyRule::kChkValue || name.rfind("eTCnt", 0) == 0) {
    choices = {QStringLiteral("2"), QStringLiteral("1")};
  } else if (name.find("DATE") != std::string::npos) {
    choices = {QStringLiteral("2021/02/03"), QStringLiteral("2020/11/12")};
  } else if (name.find("E_MAIL") != std::string::npos) {
    choices = {QStringLiteral("sweep@example.jp"), QStringLiteral("other@example.jp")};
  } else if (name.find("URL") != std::string::npos) {
    choices = {QStringLiteral("http://example.jp/sweep"), QStringLiteral("http://example.jp/other")};
  } else {
    choices = {QStringLiteral("ｽｲｰﾌﾟ１"), QStringLiteral("ﾁｪｯｸ２")};
  }
  for (QString& choice : choices)
    if (const auto* limited = qobject_cast<const Edit*>(&edit); limited && limited->maxBytes() > 0)
      choice = choice.left(limited->maxBytes());
  return choices.front() != edit.text() ? choices.front() : choices.back();
}

// Makes a change as the user makes it: types, clicks, picks. False when the
// control offers no change without a dialog (a button, a list of records),
// or none at all (a disabled control, a chosen option, an arrow at its end).
bool ChangeAsUser(const Reveal& reveal, QWidget& control) {
  if (!control.isEnabled()) return false;
  if (qobject_cast<pages::UpDown*>(control.parentWidget())) {
    const QString before = ShownState(control);
    reveal(control);
    QTest::mouseClick(&control, Qt::LeftButton);
    return ShownState(control) != before;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    if (edit->isReadOnly()) return false;
    reveal(*edit);
    QApplication::processEvents();
    edit->selectAll();
    TypeOver(edit, TypedText(*edit));
    return true;
  }
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
    if (memo->isReadOnly()) return false;
    reveal(*memo);
    QApplication::processEvents();
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral("ｽｲｰﾌﾟ１"));
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(&control)) {
    // Dropped down (some lists are built then), the next item or the one before is chosen.
    reveal(*combo);
    combo->showPopup();
    QApplication::processEvents();
    const int at = combo->findText(combo->currentText());
    const int next = at + 1 < combo->count() ? at + 1 : at - 1;
    if (next < 0 || combo->itemText(next) == combo->currentText()) {
      combo->hidePopup();
      return false;
    }
    QAbstractItemView* list = combo->view();
    list->setCurrentIndex(list->model()->index(next, combo->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    return true;
  }
  if (auto* grid = qobject_cast<pages::TableGrid*>(&control)) {
    reveal(*grid);
    TypeInCell(*grid, 3, 2, QStringLiteral("ｾﾙ１"));
    return true;
  }
  if (qobject_cast<QCheckBox*>(&control) || qobject_cast<QRadioButton*>(&control)) {
    auto* button = static_cast<QAbstractButton*>(&control);
    if (qobject_cast<QRadioButton*>(button) && button->isChecked()) return false;
    reveal(*button);
    QApplication::processEvents();
    // On the box or circle: a wide button takes no click beside its caption.
    QStyleOptionButton option;
    option.initFrom(button);
    const auto indicator =
        qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->style()->subElementRect(indicator, &option, button).center());
    return true;
  }
  return false;
}

// The stored field a control writes, when it writes one of its own.
struct StoredField {
  std::string table;
  std::string field;
};
std::optional<StoredField> FieldOf(QWidget& control) {
  const FieldLink* link = nullptr;
  if (auto* edit = qobject_cast<DBEdit*>(&control)) link = &edit->link();
  if (auto* memo = qobject_cast<DBMemo*>(&control)) link = &memo->link();
  if (auto* box = qobject_cast<DBCheckBox*>(&control)) link = &box->link();
  if (auto* combo = qobject_cast<DBLookupComboBox*>(&control)) link = &combo->link();
  if (auto* group = qobject_cast<DBRadioGroup*>(control.parentWidget())) link = &group->link();
  if (link == nullptr || !link->bound() || link->fieldDef() == nullptr) return std::nullopt;
  return StoredField{link->cursor()->table().name(), link->fieldName()};
}

// The text a control shows as its field stores it: CP932 with CR LF.
std::string AsStored(const QString& shown) {
  QString text = shown;
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return Utf8ToCp932(text.toStdString()).bytes;
}

// Runs one control's step; a question the step did not expect fails that
// control, and the walk goes on.
template <class Step>
void Walk(const QString& name, QStringList& failures, Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    failures << name + ": " + QString::fromStdString(e.what());
  }
}

class Sweep {
 public:
  explicit Sweep(int dossier)
      : dossier_(dossier), session_(kDossiers, 7, store::TableReading::kAll, WriteSampleDossiers) {
    // As the program starts: the record dialogs with the lists that open
    // them, and the picture slots asking through the scripted file dialogs.
    auto& pages = *form().findChild<pages::EntryPages*>(QStringLiteral("EntryPages"));
    childForms_ = std::make_unique<ChildRecordForms>(form(), pages, s().Messages());
    QObject::connect(&form(), &TFrmMain::DataModuleAttached, childForms_.get(), &ChildRecordForms::Bind);
    QObject::connect(&form(), &TFrmMain::DataModuleDetaching, childForms_.get(), &ChildRecordForms::Unbind);
    form().SetFileDialogs(fileDialogs_);
    form().AttachDataModule(s().Data());
    QApplication::setActiveWindow(&form());
    // The generated rows hold codes and figures the program puts right on
    // opening; the sample starts as the program stores it.
    Open();
    if (const QString refused = Save(); !refused.isEmpty()) qFatal("sample not stored: %s", qPrintable(refused));
    if (!LeaveThroughMenu(kNo)) qFatal("the stored sample dossier does not close");
    files_ = s().TableFiles();
  }
  // The dialogs let go of the store before it closes.
  ~Sweep() { session_.CloseStore(); }

  LifecycleSession& s() { return session_; }
  TFrmMain& form() { return session_.Form(); }
  std::string RegNo() const { return store::testing::RegNoOf(dossier_); }
  int Dossier() const { return dossier_; }
  const std::map<std::string, std::string>& FilesAtStart() const { return files_; }

  void Open() {
    QVERIFY(s().Data().main().locate({"REG_NO"}, {store::Value(RegNo())}));
    Action(form(), "ActEdit")->trigger();
    QApplication::processEvents();
  }
  // 保存 → はい; the messages it showed besides its question, when it did not save.
  QString Save() {
    const std::size_t shown = s().Messages().Shown().size();
    s().Messages().Answer(kYes);
    form().Lifecycle()->ActPostExecute();
    const auto& messages = s().Messages().Shown();
    if (messages.size() == shown + 1 && !form().PostButtonEnabled()) return {};
    QStringList texts;
    for (std::size_t i = shown + 1; i < messages.size(); ++i) texts << QString::fromStdString(messages[i].text);
    return texts.isEmpty() ? QStringLiteral("the save state stayed on") : texts.join(QLatin1Char(' '));
  }
  // Whatever a failed step left: the dossier open again, nothing changed.
  void Recover() {
    if (form().PostButtonEnabled()) {
      QStringList ignored;  // the step has told its failure
      Walk(QString(), ignored, [this] { LeaveThroughMenu(kNo); });
    }
    if (form().RecordTypeIndex() == TFrmMain::kNoDossier) Open();
  }
  // Leaves through メニュー, answering the save question with `answer` if it comes.
  // False when the question came unasked-for or the dossier stayed open.
  bool LeaveThroughMenu(MessageButton answer) {
    const std::size_t shown = s().Messages().Shown().size();
    const bool asks = form().PostButtonEnabled();
    if (asks) s().Messages().Answer(answer);
    Button(form(), "BitBtn2")->click();
    QApplication::processEvents();
    return form().RecordTypeIndex() == TFrmMain::kNoDossier && s().Messages().Shown().size() == shown + (asks ? 1 : 0);
  }

  // The controls of every entry page.
  QList<Walked> Controls() {
    QList<Walked> controls;
    for (int page = 0; page < 4; ++page) {
      ScrollPage* entry = form().EntryPage(page);
      for (QWidget* control : EntryControls(*entry->Panel()))
        controls.append({entry->objectName() + "/" + Named(*control), entry, control});
    }
    return controls;
  }

  // The table files now, whose bytes differ from those at the start.
  QStringList ChangedFiles() {
    QStringList changed;
    if (!s().Data().WriteChangedTables()) changed << QStringLiteral("(write failed)");
    for (const auto& [name, bytes] : s().TableFiles()) {
      const auto before = files_.find(name);
      if (before == files_.end() || before->second != bytes) changed << QString::fromStdString(name);
    }
    return changed;
  }

  ScriptedFileDialogs& FileDialogs() { return fileDialogs_; }

 private:
  int dossier_;
  ScriptedFileDialogs fileDialogs_;
  LifecycleSession session_;
  std::unique_ptr<ChildRecordForms> childForms_;
  std::map<std::string, std::string> files_;
};

// The dialogs shown now.
QList<QDialog*> ShownDialogs() {
  QList<QDialog*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) shown << dialog;
  return shown;
}

// Presses a button of the entry pages as the user does, a question or a
// file dialog it asks cancelled; the dialog it showed, if any.
QDialog* DialogOpenedBy(Sweep& sweep, QPushButton& button) {
  const QList<QDialog*> before = ShownDialogs();
  for (int question = 0; question < 3; ++question) sweep.s().Messages().Answer(kCancel);
  sweep.FileDialogs().Choose(std::nullopt);
  sweep.form().ShowField(&button, -1, &button);
  button.click();
  QApplication::processEvents();
  sweep.s().Messages().ForgetAnswers();
  sweep.FileDialogs().ForgetChoices();
  for (QDialog* dialog : ShownDialogs())
    if (!before.contains(dialog)) return dialog;
  return nullptr;
}

// Brings a control of a dialog into view as the user does: its tab page
// chosen, the dialog's sliding panel scrolled to it.
void ScrollDialogTo(QDialog& dialog, QWidget& control) {
  for (QWidget* child = &control; child != &dialog; child = child->parentWidget()) {
    QWidget* holder = child->parentWidget();
    if (auto* tabs = qobject_cast<QTabWidget*>(holder ? holder->parentWidget() : nullptr);
        tabs && tabs->indexOf(child) >= 0)
      tabs->setCurrentWidget(child);
    if (holder == &dialog && child->height() > dialog.height()) {
      for (QScrollBar* bar : dialog.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == Qt::Vertical) bar->setValue(control.mapTo(child, QPoint(0, 0)).y() - 8);
    }
  }
  QApplication::processEvents();
}

// What keeps a control of a dialog from the user's sight once scrolled to:
// nothing when it lies wholly inside the dialog and nothing else lies over
// its centre or corners.
QString DialogSightFailure(QDialog& dialog, QWidget& control) {
  ScrollDialogTo(dialog, control);
  if (!control.isVisible()) return QStringLiteral("not shown");
  const QRect at(control.mapTo(&dialog, QPoint(0, 0)), control.size());
  if (!dialog.rect().contains(at)) return QStringLiteral("outside the dialog");
  const QRect inner = control.rect().adjusted(2, 2, -2, -2);
  for (const QPoint point :
       {inner.center(), inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
    QWidget* top = dialog.childAt(control.mapTo(&dialog, point));
    if (top != &control && !control.isAncestorOf(top))
      return QStringLiteral("covered by ") + (top ? Named(*top) : QStringLiteral("nothing"));
  }
  return {};
}

// A dialog's control, brought into view with the focus.
Reveal InDialog(QDialog& dialog) {
  return [&dialog](QWidget& control) {
    ScrollDialogTo(dialog, control);
    QApplication::setActiveWindow(&dialog);
    control.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  };
}

// The tables of one row per dossier, whose changes wait for 保存 (the
// lists' rows are written by their dialogs' OK).
bool FollowsTheSaveState(const std::string& table) {
  for (const char* name : {"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_DETAIL_FREE", "NT_TBL_DESCRIPTION", "NT_TBL_PICTURE",
                           "NT_TBL_COMPARE_MAIN"})
    if (table == name) return true;
  return false;
}

// Closes a dialog as its cancel does, a question it asks answered so that
// nothing is kept.
void CloseDialog(Sweep& sweep, QDialog& dialog) {
  sweep.s().Messages().Answer(kYes);
  dialog.reject();
  QApplication::processEvents();
  sweep.s().Messages().ForgetAnswers();
  if (dialog.isVisible()) dialog.hide();
}

void SampleRows() {
  QTest::addColumn<int>("dossier");
  QTest::newRow("complete") << kComplete;
  QTest::newRow("empty lists") << kEmptyLists;
}

// Each failure on a line of its own (a test's message is cut short).
void Report(const QStringList& failures) {
  for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
  QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 failures").arg(failures.size())));
}

}  // namespace

class EntrySweepTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A dropped-down list tells at each opening what the offscreen platform cannot do.
    static const QtMessageHandler shown = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
      if (!text.startsWith(QStringLiteral("This plugin does not support"))) shown(type, context, text);
    });
  }

  void everyControlIsReachableAndTabLeavesIt_data() { SampleRows(); }
  void everyControlIsReachableAndTabLeavesIt() {
    QFETCH(int, dossier);
    Sweep sweep(dossier);
    sweep.Open();
    QStringList failures;
    const auto controls = sweep.Controls();
    QVERIFY(!controls.isEmpty());
    for (const auto& [name, entry, control] : controls) {
      if (const QString failure = ReachFailure(sweep.form(), *entry, *control); !failure.isEmpty())
        failures << name + ": " + failure;
      if (!TabLeaves(OnPage(sweep.form()), *control)) failures << name + ": Tab does not leave it";
    }
    Report(failures);
  }

  // Every dialog that a button of the entry pages opens: each of its
  // controls can be brought into view, lies inside the dialog with nothing
  // over it, and Tab leaves it; a change of the dossier's own rows
  // switches the save state on.
  void everyDialogControlIsReachableAndTabLeavesIt_data() { SampleRows(); }
  void everyDialogControlIsReachableAndTabLeavesIt() {
    QFETCH(int, dossier);
    Sweep sweep(dossier);
    sweep.Open();
    QStringList failures;
    QStringList opened;
    int dossierChanges = 0;
    for (const auto& [name, page, control] : sweep.Controls()) {
      auto* button = qobject_cast<QPushButton*>(control);
      if (button == nullptr || !button->isEnabled()) continue;
      QDialog* dialog = nullptr;
      Walk(name, failures, [&] { dialog = DialogOpenedBy(sweep, *button); });

      if (dialog == nullptr) {
        sweep.Recover();
        continue;
      }
      opened << name;
      QList<QWidget*> editsTheDossier;
      for (QWidget* inside : EntryControls(*dialog)) {
        if (inside->window() != dialog) continue;  // a dialog of its own
        const QString where = name + " → " + Named(*dialog) + "/" + Named(*inside);
        if (const QString failure = DialogSightFailure(*dialog, *inside); !failure.isEmpty())
          failures << where + ": " + failure;
        if (const auto stored = FieldOf(*inside); stored && FollowsTheSaveState(stored->table))
          editsTheDossier << inside;
        Walk(where, failures, [&] {
          if (!TabLeaves(InDialog(*dialog), *inside)) failures << where + ": Tab does not leave it";
        });
      }
      Walk(name, failures, [&] { CloseDialog(sweep, *dialog); });
      sweep.Recover();
      // Each change on its own, in the dialog opened afresh on the dossier as stored.
      for (QWidget* inside : editsTheDossier) {
        const QString where = name + " → " + Named(*dialog) + "/" + Named(*inside);
        Walk(where, failures, [&] {
          if (DialogOpenedBy(sweep, *button) != dialog) return;
          if (ChangeAsUser(InDialog(*dialog), *inside)) {
            ++dossierChanges;
            if (!sweep.form().PostButtonEnabled()) failures << where + ": the change did not switch the save state on";
          }
          CloseDialog(sweep, *dialog);
        });
        sweep.Recover();
      }
    }
    qInfo("dialogs opened by %s; %d changes of the dossier's rows made there",
          qPrintable(opened.join(QStringLiteral(", "))), dossierChanges);
    QVERIFY(!opened.isEmpty());
    QVERIFY(dossierChanges > 0);
    Report(failures);
  }

  // Opening the dossier and entering and leaving every control of every
  // page leaves the save state off; leaving asks nothing and writes nothing.
  void lookingChangesNothing_data() { SampleRows(); }
  void lookingChangesNothing() {
    QFETCH(int, dossier);
    Sweep sweep(dossier);
    sweep.Open();
    QStringList failures;
    for (int page = 1; page <= 4; ++page) {
      sweep.form().PageControl()->setCurrentIndex(page);
      QApplication::processEvents();
      if (sweep.form().PostButtonEnabled()) failures << QStringLiteral("page %1 switched the save state on").arg(page);
      sweep.form().DisablePost();
    }
    for (const auto& [name, page, control] : sweep.Controls()) {
      sweep.form().ShowField(control, -1, control);
      QApplication::processEvents();
      Leave(*Button(sweep.form(), "BitBtn2"));
      if (sweep.form().PostButtonEnabled()) failures << name + ": entering and leaving switched the save state on";
      sweep.form().DisablePost();  // each control on its own
    }
    Walk(QStringLiteral("メニュー"), failures, [&] {
      if (!sweep.LeaveThroughMenu(kNo)) failures << QStringLiteral("leaving asked a question or stayed");
    });
    for (const QString& file : sweep.ChangedFiles()) failures << file + " changed";
    Report(failures);
  }

  // A change as the user makes it switches the save state on; after
  // メニュー → いいえ the dossier opens as it was, and the files are as
  // they were.
  void discardedChangesAreGone_data() { SampleRows(); }
  void discardedChangesAreGone() {
    QFETCH(int, dossier);
    Sweep sweep(dossier);
    QStringList failures;
    int changed = 0;
    sweep.Open();
    for (const auto& [name, page, control] : sweep.Controls()) {
      QWidget* const walked = control;
      const QString before = ShownState(*walked);
      Walk(name, failures, [&, &name = name] {
        if (!ChangeAsUser(OnPage(sweep.form()), *walked)) {
          if (sweep.form().PostButtonEnabled()) failures << name + ": no change switched the save state on";
          sweep.form().DisablePost();
          return;
        }
        ++changed;
        if (!sweep.form().PostButtonEnabled()) failures << name + ": the change did not switch the save state on";
        if (!sweep.LeaveThroughMenu(kNo)) failures << name + ": メニュー → いいえ did not leave the dossier";
        sweep.Open();
        if (ShownState(*walked) != before)
          failures << name + ": shows " + ShownState(*walked) + " instead of the stored " + before;
        for (const QString& file : sweep.ChangedFiles()) failures << name + ": " + file + " changed";
      });
      sweep.Recover();
    }
    qInfo("%d controls changed", changed);
    QVERIFY(changed > 0);
    Report(failures);
  }

  // A change saved is stored in its converted form, shown so when the
  // dossier is opened again, and entering and leaving the control then
  // changes nothing. Changes are saved a few at a time; a control that an
  // earlier change of its batch disabled or altered waits for a later batch.
  void savedChangesAreStoredConverted_data() { SampleRows(); }
  void savedChangesAreStoredConverted() {
    QFETCH(int, dossier);
    Sweep sweep(dossier);
    QStringList failures;
    int storedFields = 0;
    int saved = 0;
    sweep.Open();
    const QList<Walked> controls = sweep.Controls();
    QList<Walked> waiting = controls;
    while (!waiting.isEmpty()) {
      const QHash<QWidget*, QString> atStart = ShownStates(controls);
      QList<std::pair<Walked, QString>> batch;  // with what each shows after its change
      QList<Walked> later;
      for (const Walked& walked : waiting) {
        const bool fresh = batch.isEmpty();
        if (batch.size() == kSaveBatch || (!fresh && ShownState(*walked.control) != atStart[walked.control])) {
          later << walked;
          continue;
        }
        bool changed = false;
        Walk(walked.name, failures, [&] { changed = ChangeAsUser(OnPage(sweep.form()), *walked.control); });
        if (!changed) {
          if (!fresh) later << walked;  // perhaps disabled by a change before it
          continue;
        }
        Leave(*Button(sweep.form(), "BitBtn2"));
        batch.append({walked, ShownState(*walked.control)});
      }
      waiting = later;
      // A change that a later one of the batch undid waits too.
      for (auto it = batch.begin(); it != batch.end();) {
        if (ShownState(*it->first.control) == it->second) {
          ++it;
        } else {
          waiting << it->first;
          it = batch.erase(it);
        }
      }
      if (batch.isEmpty()) {
        sweep.Recover();
        continue;
      }
      QStringList names;
      for (const auto& [walked, shown] : batch) names << walked.name;
      if (const QString refused = sweep.Save(); !refused.isEmpty()) {
        failures << names.join(QStringLiteral(", ")) + ": not saved: " + refused;
        sweep.Recover();
        continue;
      }
      saved += static_cast<int>(batch.size());
      for (const auto& [walked, shown] : batch) {
        const auto stored = FieldOf(*walked.control);
        const bool text = qobject_cast<QLineEdit*>(walked.control) || qobject_cast<QPlainTextEdit*>(walked.control);
        if (!stored || !text) continue;
        ++storedFields;
        const std::string inFile = FieldInFile(sweep.s().Store(), stored->table, KeyField(stored->table),
                                               KeyOf(stored->table, sweep.Dossier()), stored->field);
        if (inFile != AsStored(shown))
          failures << walked.name + ": stored " + QString::fromStdString(Cp932ToUtf8(inFile)) + " for the shown " +
                          shown;
        if (NormalizeWidth(inFile) != inFile)
          failures << walked.name + ": stored unconverted " + QString::fromStdString(Cp932ToUtf8(inFile));
      }
      Walk(names.join(QStringLiteral(", ")), failures, [&] {
        if (!sweep.LeaveThroughMenu(kNo))
          failures << names.join(QStringLiteral(", ")) + ": the saved dossier asks again";
      });
      sweep.Open();
      for (const auto& [walked, shown] : batch) {
        if (ShownState(*walked.control) != shown)
          failures << walked.name + ": shows " + ShownState(*walked.control) + " after saving " + shown;
        sweep.form().ShowField(walked.control, -1, walked.control);
        QApplication::processEvents();
        Leave(*Button(sweep.form(), "BitBtn2"));
        if (sweep.form().PostButtonEnabled())
          failures << walked.name + ": entering and leaving the saved control is a change";
        sweep.form().DisablePost();
      }
    }
    qInfo("%d controls changed and saved, %d stored texts read back", saved, storedFields);
    QVERIFY(storedFields > 0);
    Report(failures);
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::EntrySweepTest)
#include "entry_sweep_test.moc"

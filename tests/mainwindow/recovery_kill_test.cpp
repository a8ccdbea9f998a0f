// Nothing typed is lost to a kill: the test starts itself as a second
// process that drives the real window on a new dossier — an edit, a memo, a
// text-table cell, a radio group, a check box, a classification list, a
// picture slot and comparison lines — writing down when each change was
// made, and kills it by SIGKILL at a random moment. A fresh start then
// offers the edit back; Yes must show every change made earlier than the
// recovery interval (plus the time a write takes) before the kill, and the
// table files must be exactly those of the last save.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "common/cp932_codec.h"
#include "dialogs/frm_compare.h"
#include "dialogs/frm_compare_lines.h"
#include "dossier/recovery_file.h"
#include "mainwindow/recovery_keeper.h"
#include "mainwindow/scroll_page.h"
#include "pages/classification_selectors.h"
#include "pages/text_tables.h"
#include "store/schemas.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "tests/support/scripted_file_dialogs.h"
#include "widgets/db_check_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"
#include "widgets/db_radio_group.h"

namespace fs = std::filesystem;
using namespace tessaline;

namespace {

constexpr const char* kChildFlag = "--type-until-killed";
constexpr int kDossiers = 5;
constexpr const char* kStoredByTheLineDialog = "NT_TBL_COMPARE_DETAIL.cds";
// A change is on the disk at most the interval after it was made, plus the
// time the write itself takes on a busy machine.
constexpr std::int64_t kKeptAfterMs = RecoveryKeeper::kIntervalMs + 500;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Every question answered Yes, every notice OK: the user of the child.
class AnsweringYes : public MessageService {
 public:
  MessageButton Show(const Message& message) override { return message.buttons == kOk ? kOk : kYes; }
};

const std::pair<const char*, const char*> kLevel1[] = {{"101", "共通工"}, {"102", "道路工"}};

// The program folder every round starts from: a store, two first-level
// classifications, a picture to choose.
void PrepareFolder(const fs::path& root) {
  store::testing::WriteStore(root / "FLATT_FILES", kDossiers, 5);
  fs::create_directories(root / "Images");
  std::ofstream(root / "HELP.TXT", std::ios::binary) << "help";
  const std::string table = "NT_STBL_INFO_GRP3";
  store::Table level1(table, store::SchemaOf(table).fields);
  level1.setPath(root / "FLATT_FILES" / (table + ".cds"));
  for (const auto& [code, title] : kLevel1)
    level1.appendRow({store::Value(std::stod(code)), store::Value(Utf8ToCp932(title).bytes)});
  level1.save();
  std::ofstream(root / "site.jpg", std::ios::binary)
      << std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x0A\x00\x0A", 11) << "a picture";
}

// A text as one word of the journal: blanks and line breaks made visible.
std::string Token(QString text) {
  text.replace(u'\n', QStringLiteral("\\n")).replace(u' ', QStringLiteral("\\s"));
  return text.isEmpty() ? "-" : text.toStdString();
}

// What the window shows in the control written down as `what`.
std::string ShownIn(QWidget& form, const std::string& what) {
  if (what == "edit") return Token(test::Find<DBEdit>(form, "TECH_TITLE")->text());
  if (what == "memo") return Token(test::Find<DBMemo>(form, "SUMMARY")->text());
  if (what == "cell") return Token(test::Find<pages::TableGrid>(form, "FEATURE_TABLE")->cellText(2, 2));
  if (what == "radio") return std::to_string(test::Find<DBRadioGroup>(form, "OPEN_DIV_CD")->itemIndex());
  if (what == "check") return test::Find<DBCheckBox>(form, "TERGET_OTHER_YN")->isChecked() ? "1" : "0";
  if (what == "level") return Token(test::Find<DBEdit>(form, "LEVEL1_COMBO")->text());
  return "";
}

// The child's side: changes one control after another, each written down
// as "<ms> <what> <value>" once it is made.
class Typist {
 public:
  Typist(TFrmMain& form, const fs::path& journal) : form_(form), journal_(::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
  ~Typist() { ::close(journal_); }

  void Note(const std::string& what, const std::string& value) {
    const std::string line = std::to_string(NowMs()) + " " + what + " " + value + "\n";
    if (::write(journal_, line.data(), line.size()) < 0) std::abort();
  }

  template <class T>
  T& Find(const char* name) {
    return *test::Find<T>(form_, name);
  }

  // Brings the control's page forward and gives it the focus, as the user does.
  void Reach(QWidget& control) {
    QApplication::setActiveWindow(control.window());
    for (int i = 0; i < 4; ++i)
      if (form_.EntryPage(i)->isAncestorOf(&control)) form_.PageControl()->setCurrentWidget(form_.EntryPage(i));
    for (QWidget* w = control.parentWidget(); w != nullptr; w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()); tabs && tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
    control.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  // A button pressed with the mouse, as the user does (not a call of click()).
  static void Click(QPushButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

  void TypeText(QWidget& control, const QString& text) {
    Reach(control);
    QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&control, text);
  }

  // Writes down each control whose shown value changed since it was last
  // written down: the change made, and what leaving a control did to another.
  void NoteChanges() {
    for (const char* what : {"edit", "memo", "cell", "radio", "check", "level"}) {
      const std::string value = ShownIn(form_, what);
      if (noted_[what] == value) continue;
      noted_[what] = value;
      Note(what, value);
    }
  }

  void Change(int round, int kind) {
    const QString n = QString::number(round);
    switch (kind) {
      case 0:  // an edit, the text left in it
        TypeText(Find<DBEdit>("TECH_TITLE"), "T" + n);
        break;
      case 1:  // a memo
        TypeText(Find<DBMemo>("SUMMARY"), "M" + n);
        break;
      case 2: {  // a text-table cell
        auto& grid = Find<pages::TableGrid>("FEATURE_TABLE");
        Reach(grid);
        grid.setCellText(2, 2, "G" + n);
        break;
      }
      case 3: {  // a radio group
        auto& group = Find<DBRadioGroup>("OPEN_DIV_CD");
        Reach(group);
        const int index = round % 2;
        QTest::mouseClick(group.button(index), Qt::LeftButton);
        break;
      }
      case 4: {  // a check box
        auto& box = Find<DBCheckBox>("TERGET_OTHER_YN");
        Reach(box);
        QTest::mouseClick(&box, Qt::LeftButton);
        break;
      }
      case 5: {  // a classification list
        auto& list = Find<pages::LevelList>("Level1");
        Reach(list);
        const char* title = kLevel1[round % 2].second;
        list.showPopup();
        const int index = list.findText(QString::fromUtf8(title));
        list.hidePopup();
        list.setCurrentIndex(index);
        emit list.activated(index);
        break;
      }
      case 6:  // a picture slot, once
        if (round != 1) break;
        Reach(Find<QPushButton>("BtnPICTURE_A"));
        Click(Find<QPushButton>("BtnPICTURE_A"));
        Note("picture", "A");
        break;
      case 7: {  // a comparison line
        TFrmCompare& compare = form_.Compare();
        // The dialog stays open (its OK would store the comparison row at once).
        if (!compare.isVisible()) {
          Reach(*form_.findChild<QPushButton*>(QStringLiteral("btnCmp")));
          Click(*form_.findChild<QPushButton*>(QStringLiteral("btnCmp")));
        }
        QApplication::setActiveWindow(&compare);
        Click(*compare.findChild<QPushButton*>(QStringLiteral("BtnCmpNewAdd")));
        CostLineDialog& line = compare.NewLines();
        test::Type(test::Find<QLineEdit>(line, "ITEM"), "L" + n);
        test::Type(test::Find<QLineEdit>(line, "METHOD"), QStringLiteral("M"));
        test::Type(test::Find<QLineEdit>(line, "F_VALUE"), QStringLiteral("1"));
        test::Type(test::Find<QLineEdit>(line, "F_UNIT"), QStringLiteral("m"));
        test::Type(test::Find<QLineEdit>(line, "UNIT_PRICE"), n);
        test::Leave(*test::Find<QLineEdit>(line, "SAMMARY"));
        Click(*test::Find<QPushButton>(line, "BtnOk"));
        if (line.isVisible()) std::abort();  // the line was refused: the test's own fault
        Note("line", "L" + n.toStdString());

        break;
      }
      default:
        break;
    }
  }

 private:
  TFrmMain& form_;
  int journal_;
  std::map<std::string, std::string> noted_;
};

constexpr int kKinds = 8;

int TypeUntilKilled(const fs::path& root, const fs::path& journal, unsigned seed) {
  AnsweringYes messages;
  test::ScriptedFileDialogs dialogs;
  dialogs.Choose(root / "site.jpg");
  TFrmMain form(ProgramFolder(root), messages);
  form.SetFileDialogs(dialogs);
  store::TDM1 data(ProgramFolder(root), messages);
  if (data.DataModuleCreate() != store::StartResult::kOpened) return 2;
  form.AttachDataModule(data);
  form.show();
  QApplication::setActiveWindow(&form);
  Typist typist(form, journal);
  form.findChild<QAction*>(QStringLiteral("ActNew"))->trigger();
  typist.TypeText(typist.Find<DBEdit>("COMPARE_TECH_TITLE"), QStringLiteral("Conventional"));
  typist.NoteChanges();
  typist.Note("ready", "-");
  std::mt19937 random(seed);
  for (int round = 1;; ++round) {
    for (int kind = 0; kind < kKinds; ++kind) {
      typist.Change(round, kind);
      typist.NoteChanges();
      QTest::qWait(std::uniform_int_distribution<int>(20, 300)(random));
    }
  }
}

struct Entry {
  std::int64_t ms;
  std::string what;
  std::string value;
};

std::vector<Entry> ReadJournal(const fs::path& journal) {
  std::vector<Entry> entries;
  std::ifstream in(journal);
  Entry e;
  while (in >> e.ms >> e.what >> e.value) entries.push_back(e);
  return entries;
}

std::map<std::string, std::string> TableFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(root / "FLATT_FILES"))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = test::ReadBytes(entry.path());
  return files;
}

// The cost lines' items in the table file (read whole, or the test fails).
std::set<std::string> ItemsInFile(const fs::path& file) {
  auto table = store::Table::Open("NT_TBL_COMPARE_DETAIL", file);
  const auto item = static_cast<std::size_t>(table->requireField("ITEM"));
  std::set<std::string> items;
  for (const store::RowId id : table->rowIds()) items.insert(store::FieldText(table->row(id)[item]));
  return items;
}

// The names of the files that differ between two sets.
QString Differing(const std::map<std::string, std::string>& now, const std::map<std::string, std::string>& before) {
  QStringList names;
  for (const auto& [name, bytes] : now)
    if (!before.contains(name) || before.at(name) != bytes) names << QString::fromStdString(name);
  for (const auto& [name, bytes] : before)
    if (!now.contains(name)) names << QString::fromStdString(name) + " (gone)";
  return names.join(QStringLiteral(", "));
}

// What the recovered window shows for a control written down as `what`.
std::string Shown(test::ProgramOnFolder& p, const std::string& what) {
  if (what == "picture") return p.data->cursor("NT_TBL_INFO_IMAGES1").fieldText("IMAGES_TYPE");
  return ShownIn(*p.form, what);
}

std::set<std::string> LinesShown(test::ProgramOnFolder& p) {
  std::set<std::string> items;
  store::Cursor& lines = p.data->cursor("NT_TBL_COMPARE_DETAIL1");
  for (int row = 0; row < lines.rowCount(); ++row)
    items.insert(store::FieldText(lines.valueAt(row, lines.fieldIndex("ITEM"))));
  return items;
}

}  // namespace

class RecoveryKillTest : public QObject {
  Q_OBJECT

 private slots:
  void everyChangeOlderThanTheIntervalSurvivesAKill() {
    const int kills = qEnvironmentVariableIsSet("TESSALINE_RECOVERY_KILLS")
                          ? qEnvironmentVariableIntValue("TESSALINE_RECOVERY_KILLS")
                          : 50;
    QTemporaryDir templateDir;
    const fs::path templateRoot(templateDir.path().toStdString());
    PrepareFolder(templateRoot);
    std::mt19937 random(27);
    int offered = 0;
    for (int round = 0; round < kills; ++round) {
      QTemporaryDir dir;
      const fs::path root(dir.path().toStdString());
      fs::copy(templateRoot, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      const auto lastSave = TableFiles(root);
      const fs::path journal = root / "journal.txt";

      QProcess child;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      child.setProcessEnvironment(env);
      child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      child.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kChildFlag), QString::fromStdString(root.string()),
                   QString::fromStdString(journal.string()), QString::number(random())});
      QVERIFY(child.waitForStarted());
      // Killed some moment after it began typing.
      QTRY_VERIFY_WITH_TIMEOUT(!ReadJournal(journal).empty(), 60000);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 7000)(random)));
      ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
      const std::int64_t killedAt = NowMs();
      QVERIFY(child.waitForFinished(10000));
      QCOMPARE(child.exitStatus(), QProcess::CrashExit);

      const std::vector<Entry> entries = ReadJournal(journal);
      // The child never saved. Only the cost-line dialog stores its table at
      // its OK, as every record dialog does: that file is whole and holds
      // every line its OK stored; the others are those the child started with.
      const auto afterKill = TableFiles(root);
      for (const auto& [name, bytes] : afterKill) {
        if (name == kStoredByTheLineDialog) {
          const std::set<std::string> stored = ItemsInFile(root / "FLATT_FILES" / name);
          for (const Entry& e : entries)
            QVERIFY2(e.what != "line" || stored.contains(e.value), qPrintable(QString::fromStdString(e.value)));
          continue;
        }
        QVERIFY2(lastSave.contains(name) && lastSave.at(name) == bytes,
                 qPrintable("a table file changed: " + QString::fromStdString(name)));
      }

      // For each control, the values it may show: the last one given before
      // the kill's margin, and any given after it.
      std::map<std::string, std::set<std::string>> allowed;
      std::vector<std::string> linesKept;
      bool anyKept = false;
      for (const Entry& e : entries) {
        if (e.what == "ready") continue;
        const bool kept = e.ms < killedAt - kKeptAfterMs;
        anyKept = anyKept || kept;
        if (e.what == "line") {
          if (kept) linesKept.push_back(e.value);
          continue;
        }
        if (kept) allowed[e.what].clear();
        if (kept || allowed.contains(e.what)) allowed[e.what].insert(e.value);
      }

      std::string journalText;  // for the messages: ms before the kill, what, value
      for (const Entry& e : entries)
        journalText += "\n  " + std::to_string(e.ms - killedAt) + " " + e.what + " " + e.value;
      const bool left = !store::LeftRecoveryFiles(root / "FLATT_FILES").empty();
      QVERIFY2(left || !anyKept, qPrintable(QStringLiteral("round %1: no recovery file").arg(round)));
      if (!left) continue;
      ++offered;
      test::ProgramOnFolder again(root);
      again.messages.Answer(kYes);
      again.Start();
      QVERIFY(again.messages.AllAnswersUsed());
      QVERIFY(!again.form->OnListPage());
      QVERIFY(again.form->PostButtonEnabled());
      for (const auto& [what, values] : allowed) {
        const std::string shown = Shown(again, what);
        QVERIFY2(values.contains(shown), qPrintable(QStringLiteral("round %1: %2 shows \"%3\"; written down (ms before the kill):%4")
                                                        .arg(round)
                                                        .arg(QString::fromStdString(what), QString::fromStdString(shown),
                                                             QString::fromStdString(journalText))));
      }
      const std::set<std::string> lines = LinesShown(again);
      std::string linesText;
      for (const std::string& line : lines) linesText += " " + line;
      for (const std::string& line : linesKept)
        QVERIFY2(lines.contains(line), qPrintable(QStringLiteral("round %1: line %2 lost; shown:%3; written down:%4")
                                                      .arg(round)
                                                      .arg(QString::fromStdString(line), QString::fromStdString(linesText),
                                                           QString::fromStdString(journalText))));
      // Nothing reached the table files before the user saves.
      QVERIFY2(TableFiles(root) == afterKill,
               qPrintable("a table file changed at the recovery: " + Differing(TableFiles(root), afterKill)));
    }
    qInfo("%d kills, %d recoveries offered", kills, offered);
    QVERIFY(offered > kills / 2);
  }
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc == 5 && std::string_view(argv[1]) == kChildFlag)
    return TypeUntilKilled(argv[2], argv[3], static_cast<unsigned>(std::stoul(argv[4])));
  RecoveryKillTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "recovery_kill_test.moc"

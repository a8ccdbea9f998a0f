// Nothing typed is lost to a kill: the test starts itself as a second
// process that drives the real window on a new dossier — an edit, a memo, a
// text-table cell still being typed, a radio group, a check box, a
// classification list, a picture slot, comparison lines and construction
// conditions — writing down when each change was made, and kills it by
// SIGKILL at a random moment. A fresh start then offers the edit back; Yes
// must show every change made earlier than the recovery interval (plus the
// time a write takes) before the kill, and the table files must be exactly
// those of the last save.
//
// Ended by SIGTERM, SIGHUP or SIGINT instead, the program writes the
// recovery file as it ends: Yes must show every change, however recent, and
// the program must have ended promptly with status 0.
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
#include <QCheckBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "dialogs/frm_compare.h"
#include "dialogs/frm_compare_lines.h"
#include "dossier/recovery_file.h"
#include "mainwindow/end_signals.h"
#include "mainwindow/recovery_keeper.h"
#include "mainwindow/scroll_page.h"
#include "pages/classification_selectors.h"
#include "pages/text_tables.h"
#include "store/schemas.h"
#include "tests/mainwindow/conditions_folder.h"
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

// The program folder every round starts from: a store, classifications of
// three levels, the construction conditions of the level-3 one (ticked
// choices in slot 1, one of two options in slot 2), a picture to choose.
void PrepareFolder(const fs::path& root) {
  store::testing::WriteStore(root / "FLATT_FILES", kDossiers, 5);
  fs::create_directories(root / "Images");
  std::ofstream(root / "HELP.TXT", std::ios::binary) << "help";
  test::WriteClassificationsWithConditions(root);
  std::ofstream(root / "site.jpg", std::ios::binary)
      << std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x0A\x00\x0A", 11) << "a picture";
}

// A text as one word of the journal: blanks and line breaks made visible.
std::string Token(QString text) {
  text.replace(u'\n', QStringLiteral("\\n")).replace(u' ', QStringLiteral("\\s"));
  return text.isEmpty() ? "-" : text.toStdString();
}

// Cell B2 of the grid as the user sees it: the editor's text while it is open.
QString CellShown(pages::TableGrid& grid) {
  if (auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.model()->index(1, 1)))) return editor->text();
  return grid.cellText(2, 2);
}

// The first three choices of condition 1 and the option of condition 2, as "110/1".
std::string ConditionsShown(QWidget& form) {
  std::string shown;
  for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3"}) shown += test::Find<QCheckBox>(form, box)->isChecked() ? '1' : '0';
  const bool first = test::Find<QRadioButton>(form, "RadioButton3")->isChecked();
  const bool second = test::Find<QRadioButton>(form, "RadioButton4")->isChecked();
  return shown + "/" + (first ? "0" : second ? "1" : "-");
}

// What the window shows in the control written down as `what`.
std::string ShownIn(QWidget& form, const std::string& what) {
  if (what == "edit") return Token(test::Find<DBEdit>(form, "TECH_TITLE")->text());
  if (what == "memo") return Token(test::Find<DBMemo>(form, "SUMMARY")->text());
  if (what == "cell") return Token(CellShown(*test::Find<pages::TableGrid>(form, "FEATURE_TABLE")));
  if (what == "radio") return std::to_string(test::Find<DBRadioGroup>(form, "OPEN_DIV_CD")->itemIndex());
  if (what == "check") return test::Find<DBCheckBox>(form, "TERGET_OTHER_YN")->isChecked() ? "1" : "0";
  if (what == "level") return Token(test::Find<DBEdit>(form, "LEVEL1_COMBO2")->text());
  if (what == "condition") return ConditionsShown(form);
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
    for (const char* what : {"edit", "memo", "cell", "radio", "check", "level", "condition"}) {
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
      case 2: {  // a text-table cell, its editor left open
        auto& grid = Find<pages::TableGrid>("FEATURE_TABLE");
        Reach(grid);
        grid.setCurrentCell(1, 1);
        grid.editItem(grid.item(1, 1));
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        if (editor == nullptr) std::abort();  // no editor: the test's own fault
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "G" + n);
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
      case 5:  // a classification list (of classification 2: the conditions follow classification 1)
        Reach(Find<pages::LevelList>("Level1_2"));
        test::Choose(form_, "Level1_2", test::kLevel1Codes[round % 2].second);
        break;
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
      case 8: {  // construction conditions: a choice ticked or unticked, an option chosen
        auto& box = Find<QCheckBox>(("CheckBox" + std::to_string(1 + round % 3)).c_str());
        Reach(box);
        test::ClickMark(box);
        test::ClickMark(Find<QRadioButton>(round % 2 == 0 ? "RadioButton3" : "RadioButton4"));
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

constexpr int kKinds = 9;

int TypeUntilKilled(const fs::path& root, const fs::path& journal, unsigned seed) {
  AnsweringYes messages;
  test::ScriptedFileDialogs dialogs;
  dialogs.Choose(root / "site.jpg");
  TFrmMain form(ProgramFolder(root), messages);
  form.SetFileDialogs(dialogs);
  store::TDM1 data(ProgramFolder(root), messages);
  if (data.DataModuleCreate() != store::StartResult::kOpened) return 2;
  form.AttachDataModule(data);
  new EndSignals(form);
  form.show();
  QApplication::setActiveWindow(&form);
  Typist typist(form, journal);
  form.findChild<QAction*>(QStringLiteral("ActNew"))->trigger();
  typist.TypeText(typist.Find<DBEdit>("COMPARE_TECH_TITLE"), QStringLiteral("Conventional"));
  typist.Reach(typist.Find<pages::LevelList>("Level1"));
  test::ChooseCodeWithConditions(form);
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

// A kill in the middle of the line dialog's write leaves its temporary file,
// which the next start removes: not a table file.
std::map<std::string, std::string> TableFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(root / "FLATT_FILES")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && !store::IsTemporaryName(name)) files[name] = test::ReadBytes(entry.path());
  }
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
  if (what == "condition") {
    // Built when their page is entered.
    QWidget* box = test::Find<QCheckBox>(*p.form, "CheckBox1");
    for (int i = 0; i < 4; ++i)
      if (p.form->EntryPage(i)->isAncestorOf(box)) p.form->PageControl()->setCurrentWidget(p.form->EntryPage(i));
    QApplication::processEvents();
  }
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

  // Rounds of a child typing until it is ended by `signal` at a random moment.
  // SIGKILL leaves the changes of the last recovery interval unkept; any other
  // of the three the program takes over must keep every change.
  void EndTypingRounds(int rounds, int signal, std::mt19937& random) {
    const bool lastWrite = signal != SIGKILL;
    QTemporaryDir templateDir;
    const fs::path templateRoot(templateDir.path().toStdString());
    PrepareFolder(templateRoot);
    int offered = 0;
    qint64 slowestEnd = 0;
    for (int round = 0; round < rounds; ++round) {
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
      // Ended some moment after it began typing.
      QTRY_VERIFY_WITH_TIMEOUT(!ReadJournal(journal).empty(), 60000);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 7000)(random)));
      ::kill(static_cast<pid_t>(child.processId()), signal);
      const std::int64_t killedAt = NowMs();
      QElapsedTimer ending;
      ending.start();
      QVERIFY(child.waitForFinished(10000));
      slowestEnd = std::max(slowestEnd, ending.elapsed());
      if (lastWrite) {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
      } else {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
      }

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
      // the kill's margin, and any given after it. Written down before the
      // signal was taken, every change is kept by the last write.
      std::map<std::string, std::set<std::string>> allowed;
      std::vector<std::string> linesKept;
      bool anyKept = false;
      for (const Entry& e : entries) {
        if (e.what == "ready") continue;
        const bool kept = lastWrite || e.ms < killedAt - kKeptAfterMs;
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
    qInfo("signal %d: %d rounds, %d recoveries offered, slowest end %lld ms", signal, rounds, offered,
          static_cast<long long>(slowestEnd));
    // A program that writes as it ends leaves its state every time.
    if (lastWrite) QCOMPARE(offered, rounds);
    else QVERIFY(offered > rounds / 2);
    // Ending takes the last write only, never the recovery interval.
    if (lastWrite) QVERIFY2(slowestEnd < RecoveryKeeper::kIntervalMs, qPrintable(QString::number(slowestEnd)));
  }

 private slots:
  void everyChangeOlderThanTheIntervalSurvivesAKill() {
    const int kills = qEnvironmentVariableIsSet("TESSALINE_RECOVERY_KILLS")
                          ? qEnvironmentVariableIntValue("TESSALINE_RECOVERY_KILLS")
                          : 50;
    std::mt19937 random(27);
    EndTypingRounds(kills, SIGKILL, random);
  }

  void everyChangeSurvivesAnEndingSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << static_cast<int>(SIGTERM);
    QTest::newRow("SIGHUP") << static_cast<int>(SIGHUP);
    QTest::newRow("SIGINT") << static_cast<int>(SIGINT);
  }
  void everyChangeSurvivesAnEndingSignal() {
    QFETCH(int, signal);
    std::mt19937 random(static_cast<unsigned>(signal));
    EndTypingRounds(4, signal, random);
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

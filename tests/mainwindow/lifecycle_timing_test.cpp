// Timing on a store of 5,000 dossiers: the program's start until the list
// is shown (the real executable, offscreen), and New, Save and the menu
// button of the open program. Figures are printed; the operation limits are
// the ones the users were promised.
#include <QAction>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "mainwindow/recovery_keeper.h"
#include "mainwindow/scroll_page.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "widgets/db_edit.h"

using tessaline::kYes;
using tessaline::test::LifecycleSession;

namespace {

constexpr int kDossiers = 5000;
constexpr qint64 kOperationLimitMs = 200;
// The start is promised in 1.5 s on an idle machine; the test shares the
// machine with builds and other suites, so it fails only at twice that (a
// regression), and prints the figure against the promise.
constexpr qint64 kStartTargetMs = 1500;
constexpr qint64 kStartLimitMs = 2 * kStartTargetMs;

template <typename Operation>
qint64 Milliseconds(Operation&& operation) {
  QElapsedTimer timer;
  timer.start();
  operation();
  return timer.elapsed();
}

}  // namespace

class LifecycleTimingTest : public QObject {
  Q_OBJECT

 private slots:
  void programShowsTheListQuickly() {
    LifecycleSession s(kDossiers);
    s.CloseStore();
    QProcess program;
    program.setProcessEnvironment(tessaline::test::ProgramEnvironment(s.Root()));
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(VELTROSA_PATH), {});
    QVERIFY(program.waitForFinished(30000));
    const qint64 wholeRun = timer.elapsed();
    QCOMPARE(program.exitCode(), 0);
    // The program tells when its list was on the screen; the whole run adds
    // loading the process and writing the tables back at the end.
    const QString report = QString::fromLocal8Bit(program.readAllStandardError());
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("list shown after (\\d+) ms")).match(report);
    QVERIFY2(shown.hasMatch(), qPrintable(report));
    const qint64 elapsed = shown.captured(1).toLongLong();
    qInfo("list of %d dossiers shown %lld ms after the program started (target %lld ms; whole run %lld ms)", kDossiers,
          elapsed, kStartTargetMs, wholeRun);
    QVERIFY(elapsed < kStartLimitMs);
  }

  void newSaveAndMenuStayQuick() {
    LifecycleSession s(kDossiers);
    auto* newAction = s.Form().findChild<QAction*>(QStringLiteral("ActNew"));
    auto* postAction = s.Form().findChild<QAction*>(QStringLiteral("ActPost"));
    auto* menu = s.Form().findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    auto& company = *s.Own(std::make_unique<tessaline::DBEdit>(s.Messages(), s.Form().EntryPage(0)->Panel()));
    company.bind(s.Data().cursor("NT_TBL_DETAIL"), "SALES_COMPANY");
    auto& title = *s.Own(std::make_unique<tessaline::DBEdit>(s.Messages(), s.Form().EntryPage(0)->Panel()));
    title.bind(s.Data().main(), "TECH_TITLE");

    // The part of New that reads every dossier table file for the highest number.
    const qint64 numberMs = Milliseconds([&] { s.Data().NewRegNo(); });
    s.Data().main().cancel();
    const qint64 newMs = Milliseconds([&] { newAction->trigger(); });
    // A dossier that passes the checks of a save needs its name.
    QTest::keyClicks(&title, QStringLiteral("Timed technology"));
    title.flush();
    QTest::keyClicks(&company, QStringLiteral("Acme"));
    company.flush();
    s.Messages().Answer(kYes);
    const qint64 saveMs = Milliseconds([&] { postAction->trigger(); });
    s.Messages().Answer(kYes);  // leave without a comparison basis
    const qint64 menuMs = Milliseconds([&] { menu->click(); });
    // The untouched new dossier dropped by the menu button.
    newAction->trigger();
    const qint64 dropMs = Milliseconds([&] { menu->click(); });
    qInfo(
        "%d dossiers: New %lld ms (the number alone %lld ms), Save %lld ms, menu %lld ms, menu dropping a new "
        "dossier %lld ms",
        kDossiers, newMs, numberMs, saveMs, menuMs, dropMs);
    QCOMPARE(s.Data().main().rowCount(), kDossiers + 1);
    for (qint64 ms : {newMs, saveMs, menuMs, dropMs}) QVERIFY(ms < kOperationLimitMs);
  }

  // Keeping the recovery file adds to the user's thread only its snapshot
  // (taken at most every two seconds); keys themselves only start a timer.
  void typingStaysQuickWhileTheEditIsKept() {
    LifecycleSession s(kDossiers);
    s.Form().findChild<QAction*>(QStringLiteral("ActNew"))->trigger();
    auto* title = s.Form().findChild<tessaline::DBEdit*>(QStringLiteral("TECH_TITLE"));
    title->setFocus();
    QApplication::processEvents();
    qint64 slowestKeyMs = 0;
    QElapsedTimer typing;
    typing.start();
    constexpr int kKeys = 200;
    for (int key = 0; key < kKeys; ++key) {
      slowestKeyMs = std::max(slowestKeyMs, Milliseconds([&] { QTest::keyClick(title, Qt::Key_A); }));
      if (key % 50 == 0) QApplication::processEvents();
    }
    const double keyMs = static_cast<double>(typing.elapsed()) / kKeys;
    qint64 slowestSnapshotMs = 0;
    for (int snapshot = 0; snapshot < 5; ++snapshot) {
      QTest::keyClick(title, Qt::Key_B);
      slowestSnapshotMs = std::max(slowestSnapshotMs, Milliseconds([&] { s.Form().Recovery()->WriteNow(); }));
    }
    s.Form().Recovery()->WaitForDisk();
    QVERIFY(!s.Form().Recovery()->File().empty());
    qInfo("%d dossiers: a key %.2f ms on average (slowest %lld ms); a recovery snapshot on the user's thread %lld ms "
          "(slowest of 5), at most every %d ms",
          kDossiers, keyMs, slowestKeyMs, slowestSnapshotMs, tessaline::RecoveryKeeper::kIntervalMs);
    QVERIFY(slowestSnapshotMs < kOperationLimitMs);
  }
};

QTEST_MAIN(LifecycleTimingTest)
#include "lifecycle_timing_test.moc"

/*
 * Builds a CUPS scheduler whose configuration, spool, logs and socket all live under one folder,
 * with one PDF printer whose device is a file there. The constructor lays out the folders, writes
 * cupsd.conf and cups-files.conf, starts cupsd, waits for its socket and adds the printer through
 * lpadmin. Any failing step sets error_ and returns, which skips the steps after it and makes
 * running() false. Run starts a CUPS client aimed at this scheduler through CUPS_SERVER, and
 * WaitUntilPrinted polls lpstat with it. Log adds the scheduler's error log to messages, and the
 * destructor stops the scheduler.
 */
#include "tests/mainwindow/private_print_system.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <QProcessEnvironment>

namespace tessaline::test {

namespace fs = std::filesystem;

namespace {

// The generic PDF printer of cups-filters: jobs go through the usual filters
// (pdftopdf) and come out as PDF.
const char* const kPdfPrinterDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// Opens with truncation, so each call replaces what the file held before.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A file that cannot be opened gives an empty string, so Log() then adds only a line break.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

PrivatePrintSystem::PrivatePrintSystem(const fs::path& folder) : folder_(folder) {
  // conf becomes the ServerRoot, spool the RequestRoot and run holds the socket that server()
  // names.
  for (const char* sub : {"conf/ppd", "spool/tmp", "cache", "state", "log", "run", "out"})
    fs::create_directories(folder_ / sub);
  // The filters run as the scheduler's unprivileged user: they must reach
  // the spool's temporary files and the printer's output folder.
  const fs::perms traversable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;
  // The empty name stands for folder_ itself: it and spool get mode 0755, so the filters' user can
  // pass through them.
  for (const char* passed : {"", "spool"}) fs::permissions(folder_ / passed, traversable);
  // Mode 1777, like /tmp: every user may create files there, but only the owner of a file may
  // remove it.
  for (const char* shared : {"spool/tmp", "out"}) fs::permissions(folder_ / shared, fs::perms::all | fs::perms::sticky_bit);
  const std::string root = folder_.string();
  // The scheduler listens only on the socket file in run, with no browsing or web interface. The
  // policy asks for no authentication, so lpadmin works without credentials.
  WriteText(folder_ / "conf" / "cupsd.conf",
            "Listen " + server() +
                "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  WriteText(folder_ / "conf" / "cups-files.conf",
            "ServerRoot " + root + "/conf\nRequestRoot " + root + "/spool\nTempDir " + root + "/spool/tmp\nCacheDir " +
                root + "/cache\nStateDir " + root + "/state\nErrorLog " + root + "/log/error_log\nAccessLog " + root +
                "/log/access_log\nPageLog " + root + "/log/page_log\nFileDevice Yes\n");
  // These are checked before anything is started, so error_ names the first path that is missing.
  for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat", kPdfPrinterDriver}) {
    if (!fs::exists(tool)) {
      error_ = std::string("the print system is not installed (scripts/install-deps.sh): no ") + tool;
      return;
    }
  }
  // Merged channels put cupsd's stderr into readAll() when the socket never appears.
  scheduler_.setProcessChannelMode(QProcess::MergedChannels);
  // -f keeps cupsd in the foreground as this QProcess's child, so the destructor can end it.
  scheduler_.start(QStringLiteral("/usr/sbin/cupsd"),
                   {QStringLiteral("-f"), QStringLiteral("-c"), QString::fromStdString(root + "/conf/cupsd.conf"),
                    QStringLiteral("-s"), QString::fromStdString(root + "/conf/cups-files.conf")});
  if (!scheduler_.waitForStarted(10000)) {
    error_ = "the scheduler could not be started: " + scheduler_.errorString().toStdString();
    return;
  }
  // Polls every 50 ms for up to 20 s, and stops early if cupsd has exited.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(server()) && scheduler_.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!fs::exists(server())) {
    // Gives a scheduler that is ending time to finish, so readAll() holds everything it wrote.
    scheduler_.waitForFinished(1000);
    error_ = "the scheduler did not open its socket: " + scheduler_.readAll().toStdString() + Log();
    return;
  }
  bool ok = false;
  // -E enables the printer and makes it accept jobs; -P installs the generic PDF driver for it.
  const std::string added = Run(QStringLiteral("/usr/sbin/lpadmin"),
                                {QStringLiteral("-p"), QString::fromLatin1(kPrinter), QStringLiteral("-E"),
                                 QStringLiteral("-v"), QString::fromStdString("file://" + printed().string()),
                                 QStringLiteral("-P"), QString::fromLatin1(kPdfPrinterDriver)},
                                &ok);
  if (!ok) error_ = "the printer could not be added: " + added + Log();
}

PrivatePrintSystem::~PrivatePrintSystem() {
  // Also true when the constructor returned before starting cupsd.
  if (scheduler_.state() == QProcess::NotRunning) return;
  // terminate() sends SIGTERM. After 10 s without an exit, SIGKILL follows, then up to 5 s more
  // wait.
  scheduler_.terminate();
  if (!scheduler_.waitForFinished(10000)) {
    scheduler_.kill();
    scheduler_.waitForFinished(5000);
  }
}

// The child gets the caller's environment plus CUPS_SERVER, so lpadmin and lpstat talk to this
// scheduler and not to the machine's own. *ok is true only for a normal exit with code 0 within 30
// s, and the output is returned in either case.
std::string PrivatePrintSystem::Run(const QString& program, const QStringList& arguments, bool* ok) const {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString(server()));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  *ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return process.readAll().toStdString();
}

// The leading line break puts the log on its own line when it is appended to a message.
std::string PrivatePrintSystem::Log() const { return "\n" + ReadText(folder_ / "log" / "error_log"); }

bool PrivatePrintSystem::WaitUntilPrinted(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Checks every 200 ms. lpstat -o with the printer's name prints nothing once no job for it is
  // queued.
  while (std::chrono::steady_clock::now() < deadline) {
    bool ok = false;
    const std::string waiting =
        Run(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-o"), QString::fromLatin1(kPrinter)}, &ok);
    std::error_code ec;
    if (ok && waiting.empty() && fs::file_size(printed(), ec) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Setting error_ also makes running() false from here on.
  error_ = "the job was not printed within " + std::to_string(seconds) + " s" + Log();
  return false;
}

}  // namespace tessaline::test

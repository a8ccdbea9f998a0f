#pragma once
// A print system of the test's own: a CUPS scheduler started from the
// test's temporary folder (its configuration, spool, logs and socket there,
// so the machine's own printing is never touched) with one PDF printer whose
// device is a file in that folder. Programs reach it through CUPS_SERVER.

#include <filesystem>
#include <string>

#include <QProcess>

namespace tessaline::test {

class PrivatePrintSystem {
 public:
  static constexpr const char* kPrinter = "TessalinePDF";

  // Starts the scheduler in `folder` and adds the printer; on failure
  // error() says why (no scheduler installed, not allowed to start, ...).
  explicit PrivatePrintSystem(const std::filesystem::path& folder);
  ~PrivatePrintSystem();
  PrivatePrintSystem(const PrivatePrintSystem&) = delete;
  PrivatePrintSystem& operator=(const PrivatePrintSystem&) = delete;

  bool running() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The value of CUPS_SERVER that reaches this scheduler.
  std::string server() const { return (folder_ / "run" / "cups.sock").string(); }
  // Where the printer's device writes what it prints.
  std::filesystem::path printed() const { return folder_ / "out" / "printed.pdf"; }
  // Waits until the printer has no job left and its file is written;
  // false after `seconds` (error() then holds the scheduler's log).
  bool WaitUntilPrinted(int seconds);

 private:
  std::string Run(const QString& program, const QStringList& arguments, bool* ok) const;
  std::string Log() const;

  std::filesystem::path folder_;
  QProcess scheduler_;
  std::string error_;
};

}  // namespace tessaline::test

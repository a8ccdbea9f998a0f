/*
 * Runs the converter as a child process and blocks until it ends, passing the program folder
 * through the inherited environment. Only the child's standard error is kept, as the outcome's
 * messages, together with the exit code when it ended normally.
 */
#include "mainwindow/qt_converter_starter.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tessaline {

ConverterOutcome QtConverterStarter::Run(const std::filesystem::path& program,
                                         const std::vector<std::string>& arguments,
                                         const std::filesystem::path& programFolder) {
  QProcess process;
  process.setProgram(QString::fromStdString(program.string()));
  QStringList list;
  for (const std::string& argument : arguments) list.push_back(QString::fromStdString(argument));
  process.setArguments(list);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TESSALINE_HOME"), QString::fromStdString(programFolder.string()));
  process.setProcessEnvironment(environment);
  process.setStandardOutputFile(QProcess::nullDevice());
  ConverterOutcome outcome;
  process.start();
  // Waits with no time limit; when the start fails, the messages name the program and Qt's reason,
  // and started stays unset.
  if (!process.waitForStarted(-1)) {
    outcome.messages = (QString::fromStdString(program.string()) + QStringLiteral(": ") + process.errorString())
                           .toStdString();
    return outcome;
  }
  outcome.started = true;
  process.waitForFinished(-1);
  // A crash reports -1 instead of an exit code.
  outcome.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  outcome.messages = QString::fromUtf8(process.readAllStandardError()).toStdString();
  return outcome;
}

}  // namespace tessaline

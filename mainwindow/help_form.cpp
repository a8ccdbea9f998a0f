#include "mainwindow/help_form.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "widgets/sjis_qt.h"

namespace tessaline {

QString HelpPlainText(const HelpText& help) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(help.lines.size()));
  for (const std::string& line : help.lines) lines << FromSjis(line);
  return lines.join(QLatin1Char('\n'));
}

THelpFrm::THelpFrm(const HelpText& help, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("THelpFrm"));
  setWindowTitle(QStringLiteral("ヘルプ"));
  resize(694, 480);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setPlainText(HelpPlainText(help));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memo);
}

void THelpFrm::BtnHelpClick() {
  show();
  raise();
  activateWindow();
}

}  // namespace tessaline

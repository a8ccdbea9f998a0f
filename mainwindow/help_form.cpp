/*
 * Builds the help window. HelpPlainText turns the help text's lines, each passed through FromSjis,
 * into one text, which fills a read-only box. The version button only passes its click on as
 * VersionRequested. BtnHelpClick shows the same window again without rebuilding it.
 */
#include "mainwindow/help_form.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/sjis_qt.h"

namespace tessaline {

QString HelpPlainText(const HelpText& help) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(help.lines.size()));
  for (const std::string& line : help.lines) lines << FromSjis(line);
  // Lines are joined with single newlines and no trailing one, so three lines give two newlines
  // and an empty list gives an empty text.
  return lines.join(QLatin1Char('\n'));
}

THelpFrm::THelpFrm(const HelpText& help, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("THelpFrm"));
  setWindowTitle(QStringLiteral("ヘルプ"));
  resize(694, 480);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setReadOnly(true);
  // With wrapping off, long lines are reached through the horizontal scroll bar, which is always
  // shown.
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setPlainText(HelpPlainText(help));
  auto* version = new QPushButton(QStringLiteral("バージョン情報"), this);
  version->setObjectName(QStringLiteral("BtnVersion"));
  connect(version, &QPushButton::clicked, this, &THelpFrm::VersionRequested);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(6, 0, 6, 6);
  buttons->addStretch();
  buttons->addWidget(version);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memo);
  layout->addLayout(buttons);
}

void THelpFrm::BtnHelpClick() {
  show();
  raise();
  activateWindow();
}

}  // namespace tessaline

#include "mainwindow/list_page.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "mainwindow/action_button.h"

namespace tessaline {
namespace {

QPushButton* AddCommand(QGridLayout* grid, int row, const QString& buttonName, const QStringList& labelLines,
                        QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(buttonName);
  button->setMinimumWidth(150);
  auto* label = new QLabel(labelLines.join(QLatin1Char('\n')), parent);
  grid->addWidget(button, row, 0);
  grid->addWidget(label, row, 1);
  return button;
}

}  // namespace

ListPage::ListPage(const ListPageActions& actions, QWidget* parent)
    : QWidget(parent), grid_(new QTableView(this)), memo_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("TabSheet1"));

  auto* heading = new QLabel(QStringLiteral("入力されている新技術一覧"), this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->verticalHeader()->setDefaultSectionSize(20);  // one line of text per dossier
  connect(grid_, &QTableView::doubleClicked, actions.edit, &QAction::trigger);

  auto* panel = new QGroupBox(QStringLiteral("データ処理方法を選択してください"), this);
  panel->setObjectName(QStringLiteral("GroupBox1"));
  panel->setStyleSheet(QStringLiteral("QGroupBox { color: blue; font-weight: bold; }"));
  auto* commands = new QGridLayout(panel);
  BindButtonToAction(AddCommand(commands, 0, QStringLiteral("Button5"), {QStringLiteral("データを新規に作成します。")}, panel),
                     actions.newDossier);
  BindButtonToAction(AddCommand(commands, 1, QStringLiteral("Button4"),
                                {QStringLiteral("”新技術一覧”で選択されているデータを編集します。")}, panel),
                     actions.edit);
  BindButtonToAction(AddCommand(commands, 2, QStringLiteral("Button1"),
                                {QStringLiteral("”新技術一覧”で選択されているデータを削除します。")}, panel),
                     actions.remove);
  auto* exportButton = AddCommand(commands, 3, QStringLiteral("Button2"),
                                  {QStringLiteral("”新技術一覧”で選択されているデータをＦＤ等に保存"), QStringLiteral("します。")},
                                  panel);
  BindButtonToAction(exportButton, actions.exportDossier, QStringLiteral("提出用ファイル作成"));
  auto* importButton =
      AddCommand(commands, 4, QStringLiteral("Button3"), {QStringLiteral("FD等よりデータを取り込みます。")}, panel);
  BindButtonToAction(importButton, actions.import, QStringLiteral("データ取り込み"));
  auto* checkButton = AddCommand(commands, 5, QStringLiteral("BtnCheckReport"),
                                 {QStringLiteral("”新技術一覧”で選択されているデータの入力内容を"), QStringLiteral("まとめてチェックします。")},
                                 panel);
  BindButtonToAction(checkButton, actions.checkReport);
  constexpr int kCloseRow = 6;
  auto* closeButton =
      AddCommand(commands, kCloseRow, QStringLiteral("BitBtn1"), {QStringLiteral("プログラムを終了します。")}, panel);
  closeButton->setText(QStringLiteral("閉じる"));
  closeButton->setStyleSheet(QStringLiteral("color: green;"));
  commands->itemAtPosition(kCloseRow, 1)->widget()->setStyleSheet(QStringLiteral("color: green;"));
  connect(closeButton, &QPushButton::clicked, this, &ListPage::CloseRequested);

  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* lower = new QHBoxLayout;
  lower->addWidget(panel);
  lower->addWidget(memo_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(grid_, 1);
  layout->addLayout(lower);
}

}  // namespace tessaline

/*
 * Shows a modal list of check failures, one row per entry with its message, page caption and field
 * caption. A double click or the move button calls Choose, which emits EntryChosen with the row
 * and accepts the dialog. The close button rejects instead, so no entry is reported. Row indices
 * of the list match indices into the entries the dialog keeps.
 */
#include "mainwindow/check_report_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dossier/field_captions.h"

namespace tessaline {

CheckReportDialog::CheckReportDialog(std::vector<CheckFailure> entries, const QString& regNo, const QString& title,
                                     QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)), list_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("FrmCheckReport"));
  // Trimmed so that an empty registration number or title leaves no blank at either end.
  setWindowTitle((QStringLiteral("チェック結果 － ") + regNo + QLatin1Char(' ') + title).trimmed());
  // The dialog frees itself once closed, so callers must not keep the pointer past that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  resize(760, 360);

  list_->setObjectName(QStringLiteral("lvCheckReport"));
  list_->setColumnCount(3);
  list_->setHorizontalHeaderLabels({QStringLiteral("内容"), QStringLiteral("ページ"), QStringLiteral("項目")});
  // One row per entry in the same order, so a list row doubles as an index into entries_.
  list_->setRowCount(static_cast<int>(entries_.size()));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->setVisible(false);
  list_->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < list_->rowCount(); ++row) {
    const CheckFailure& entry = entries_[static_cast<std::size_t>(row)];
    // A message of two lines reads as one in the list.
    const QString message = QString::fromStdString(entry.message).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    list_->setItem(row, 0, new QTableWidgetItem(message));
    list_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(PageCaption(entry.page))));
    list_->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(FieldCaption(entry.control))));
  }
  list_->setColumnWidth(0, 440);
  list_->setColumnWidth(1, 160);
  // Preselects the first entry, so pressing Enter at once moves to it.
  if (list_->rowCount() > 0) list_->selectRow(0);
  // The column of the double click is ignored; any cell of a row chooses that row.
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row) { Choose(row); });

  auto* hint = new QLabel(QStringLiteral("項目を選ぶと、その入力欄へ移動します。"), this);
  auto* go = new QPushButton(QStringLiteral("移動"), this);
  go->setObjectName(QStringLiteral("BtnGoToField"));
  // As the default button it takes Enter pressed in the list.
  go->setDefault(true);
  connect(go, &QPushButton::clicked, this, [this] {
    // currentRow is -1 with nothing selected, and then nothing happens.
    if (list_->currentRow() >= 0) Choose(list_->currentRow());
  });
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  close->setObjectName(QStringLiteral("BtnCloseReport"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(hint, 1);
  buttons->addWidget(go);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
}

void CheckReportDialog::Choose(int row) {
  // Rows outside the entries are ignored, so outside callers can pass any number.
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  // The signal goes out before accept closes the dialog.
  emit EntryChosen(row);
  accept();
}

}  // namespace tessaline

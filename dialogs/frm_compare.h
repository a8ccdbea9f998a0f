#pragma once
// The basis of the effect (TFrmCompare, "活用の効果の根拠"): the comparison
// row of the open dossier (base quantity and unit, totals, durations and
// rates) and its two lists of cost lines with their buttons, on a panel
// that scrolls under a fixed header. One instance lives with the main form
// for the whole run; its boxes always show the open dossier's figures, and
// the preview and the checks read them by their names.
//
// The rates it computes are told to the comparison page (costRateChanged,
// processRateChanged); the totals and durations too (figuresChanged).

#include <QDialog>

#include "common/message_service.h"
#include "dossier/comparison_rows.h"
#include "pages/dossier_steps.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;

namespace tessaline {

class CostLineDialog;
class DBEdit;
class Edit;
class ScrollingPanel;
class TFrmCompareNew;
class TFrmCompareOld;

namespace store {
class TDM1;
}

class TFrmCompare : public QDialog, public DossierSteps {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 685;
  static constexpr int kClientHeight = 455;
  static constexpr int kPanelTop = 96;
  static constexpr int kPanelHeight = 914;
  static constexpr int kWheelStep = 5;

  explicit TFrmCompare(MessageService& messages, QWidget* parent = nullptr);
  ~TFrmCompare() override;

  void Bind(store::TDM1& dm);
  void Unbind();
  bool IsBound() const { return dm_ != nullptr; }

  // btnCmpClick: opens the dialog on the open dossier (the texts of the
  // main form's header), unless the conventional name is empty. Shows the
  // dialog modally without waiting for it to close.
  void btnCmpClick(const QString& techTitle, const QString& compareTitle, const QString& salesCompany);

  void BtnOkClick();
  void BtnCancelClick();

  TFrmCompareNew& NewLines() const { return *newLines_; }
  TFrmCompareOld& OldLines() const { return *oldLines_; }
  QScrollBar* ScrollBar() const;
  QWidget* Panel() const { return panel_; }

  // The lifecycle: a new dossier's totals are 0, an opened one's the sums
  // of its stored lines.
  void NewDossier() override;
  void EditDossier() override;

 public slots:
  void reject() override;

 signals:
  void costRateChanged(const QString& rate);
  void processRateChanged(const QString& rate);
  // Totals and durations as shown (empty or no number counts as 0).
  void figuresChanged(double newCost, double oldCost, double newDays, double oldDays);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildHeader();
  void BuildPanel();
  DBEdit* NumberBox(const char* name, int x, int y, int width, bool enabled);
  // The list of one kind of lines: heading, grid, buttons and total.
  struct LineSectionSpec {
    const char* heading;
    const char* grid;
    const char* add;
    const char* edit;
    const char* del;
    const char* total;
    const char* unit;
  };
  QTableView* LineSection(const LineSectionSpec& spec, int y, CostLineDialog* dialog, Edit*& total, QLabel*& unit);
  void GetCmpTitle();
  void FillEmptyBoxes();
  void COSTChange();
  void PROCESSChange();
  void BASE_VALUEChange();
  void TellFigures();
  bool NumbersReadable();
  void ShowTotals(double newSum, double oldSum);
  // The totals of the lines as stored.
  void ShowStoredTotals();
  // Cancel: the lines as they were when the dialog opened, the row's edits
  // dropped.
  void CancelChanges();
  bool RowPending() const;

  MessageService& messages_;
  store::TDM1* dm_ = nullptr;
  store::CostLines linesAtOpening_;
  TFrmCompareNew* newLines_;
  TFrmCompareOld* oldLines_;
  QLabel* techTitle_ = nullptr;
  QLabel* compareTitle_ = nullptr;
  QLabel* salesCompany_ = nullptr;
  ScrollingPanel* scrolling_ = nullptr;
  QWidget* panel_ = nullptr;
  DBEdit* baseValue_ = nullptr;
  DBEdit* baseUnit_ = nullptr;
  DBEdit* newCost_ = nullptr;
  DBEdit* oldCost_ = nullptr;
  DBEdit* rateCost_ = nullptr;
  DBEdit* newProcess_ = nullptr;
  DBEdit* oldProcess_ = nullptr;
  DBEdit* rateProcess_ = nullptr;
  Edit* totalNew_ = nullptr;
  Edit* totalOld_ = nullptr;
  QLabel* unitNew_ = nullptr;
  QLabel* unitOld_ = nullptr;
  QTableView* newGrid_ = nullptr;
  QTableView* oldGrid_ = nullptr;
};

}  // namespace tessaline

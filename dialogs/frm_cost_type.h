#pragma once
// The cost type of the technology (TFrmCostType, "新技術のコストタイプ"):
// eight types in four families, each a radio button over a panel with its
// chart and description, and the table of cycle costs that the two
// cycle-cost types carry. Closing always applies the choice to the open
// dossier's NT_TBL_DETAIL row and tells the main form (costTypeApplied).

#include <array>

#include <QDialog>

#include "common/message_service.h"

class QButtonGroup;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace tessaline {

class DBEdit;
class ScrollingPanel;

namespace store {
class TDM1;
}

class TFrmCostType : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 822;
  static constexpr int kClientHeight = 514;
  static constexpr int kPanelTop = 49;
  static constexpr int kPanelHeight = 1172;
  static constexpr int kWheelStep = 5;
  static constexpr int kTypes = 8;

  explicit TFrmCostType(MessageService& messages, QWidget* parent = nullptr);
  ~TFrmCostType() override;

  void Bind(store::TDM1& dm);
  void Unbind();
  bool IsBound() const { return dm_ != nullptr; }

  // btnCostTypeClick: shows the dialog modally (without waiting) on the
  // open dossier's type, with the technology's name in the header.
  void btnCostTypeClick(const QString& techTitle);
  void btnClearClick();
  // btnClose "選択終了": the choice applies and the dialog closes.
  void btnCloseClick() { close(); }

  // The code of the selected type, "1" … "8", empty for none.
  QString SelectedCode() const;
  QRadioButton* TypeButton(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
  QWidget* TypePanel(int index) const { return panels_[static_cast<std::size_t>(index)]; }
  bool Highlighted(int index) const;
  QScrollBar* ScrollBar() const;

 public slots:
  void reject() override;

 signals:
  // The dialog closed with this code (empty for none).
  void costTypeApplied(const QString& code);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildPanel();
  int AddFamily(int y, const char* heading, int first);
  void SetCostTypeCheck();
  void SelectTypeClear();
  void ClearButtons();
  void TypeClick(int index);
  void ClearCycleCosts();
  // Closing: the choice and the costs into the dossier; false when a
  // typed cost cannot be stored (the dialog stays on it).
  bool Apply();

  MessageService& messages_;
  store::TDM1* dm_ = nullptr;
  QLabel* techTitle_ = nullptr;
  ScrollingPanel* scrolling_ = nullptr;
  QWidget* panel_ = nullptr;
  QButtonGroup* group_ = nullptr;
  std::array<QRadioButton*, kTypes> buttons_{};
  std::array<QWidget*, kTypes> panels_{};
  std::array<DBEdit*, kTypes> costs_{};
};

}  // namespace tessaline

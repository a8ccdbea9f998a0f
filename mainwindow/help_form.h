#pragma once
// The help window: the help text in a read-only box that fills the window,
// and below it the button of the version information.

#include <QWidget>

#include "preview/help_text.h"

namespace tessaline {

// The help text as one text for a text box.
QString HelpPlainText(const HelpText& help);

class THelpFrm : public QWidget {
  Q_OBJECT
 public:
  explicit THelpFrm(const HelpText& help, QWidget* parent = nullptr);

  // Shows the window without making it modal, or brings it back to the front.
  void BtnHelpClick();

 signals:
  // "バージョン情報" was clicked.
  void VersionRequested();
};

}  // namespace tessaline

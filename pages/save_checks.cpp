/*
 * Runs the save check chain and, on its first failure, shows the failure's message and takes the
 * user to its field.
 */
#include "pages/save_checks.h"

#include "pages/entry_pages.h"

namespace tessaline::pages {

SaveChecks::SaveChecks(EntryPages& pages, FormState& form, MessageService& messages)
    : pages_(pages), form_(form), messages_(messages) {}

bool SaveChecks::CheckDossier() {
  const std::optional<CheckFailure> failure = chain_.RunForSave();
  if (!failure) return true;
  Show(*failure);
  return false;
}

void SaveChecks::Show(const CheckFailure& failure) {
  messages_.Show(Message{"Tessaline", failure.message, MessageIcon::Error, kOk});
  // A failure that names a sub-page goes to that control; otherwise it goes to the named page.
  QWidget* page = failure.subPage.empty() ? pages_.Page(QString::fromStdString(failure.page))
                                          : pages_.Control(QString::fromStdString(failure.subPage));
  form_.ShowField(page, failure.scroll, pages_.Control(QString::fromStdString(failure.control)));
}

}  // namespace tessaline::pages

/*
 * Lays out and drives the utility-model and patent radio groups of the entry pages. The layout
 * functions create unbound buttons whose object names encode the field and code they store.
 * PatentGroups finds every "RbCERTIFY_" button on panels 0 to 3 and watches its mouse presses and
 * arrow-key releases. It writes the chosen code into the NT_TBL_DETAIL or NT_TBL_PICTURE cursor
 * and turns on the form's post state. A status choice enables or clears the licence groups and the
 * number edit, and each patent number memo does the same for that patent's groups and texts.
 * NewDossier and EditDossier bring the buttons in line with the current rows.
 */
#include "pages/patent_groups.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "pages/enabled_look.h"
#include "pages/entry_pages.h"
#include "pages/panel_builder.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"

namespace tessaline::pages {

namespace {

constexpr const char* kDetail = "NT_TBL_DETAIL";
constexpr const char* kPicture = "NT_TBL_PICTURE";
constexpr const char* kStatus = "CERTIFY_IDEA_STAT";
// The three yes/no fields stored for each patent; patent k's field is the stem with k appended,
// e.g. CERTIFY_PATENT_FLG3.
constexpr const char* kPatentStems[] = {"CERTIFY_PATENT_FLG", "CERTIFY_PATENT_GENERAL", "CERTIFY_PATENT_PRIVATE"};
// Text edits of patent k, named the same way, which are enabled and emptied together with its
// number memo.
constexpr const char* kPatentTexts[] = {"CERTIFY_PATENTEE", "CERTIFY_PRACTICE", "CERTIFY_PATENT_FEE",
                                        "CERTIFY_PRACTICE_FORM", "CERTIFY_ADDRESS"};

QString L(const char* latin) { return QString::fromLatin1(latin); }
// Appends the number, e.g. WithK("CERTIFY_PATENT_NO", 2) gives "CERTIFY_PATENT_NO2".
QString WithK(const char* stem, int k) { return L(stem) + QString::number(k); }

// One radio button to create: the object name that Store parses, and its UTF-8 caption.
struct Choice {
  QString name;
  const char* caption;
};

// Creates a 48-pixel-high group box at the builder's current row, with buttons 88 pixels apart
// starting 10 pixels in. It does not advance the builder, so callers skip the row themselves.
// Because the buttons share the box as parent, Qt's auto-exclusivity lets only one of them be
// checked.
QGroupBox* Group(PanelBuilder& b, const char* caption, const std::vector<Choice>& choices, int x, int width) {
  auto* group = new QGroupBox(QString::fromUtf8(caption), b.panel());
  group->setGeometry(x, b.y(), width, 48);
  int left = 10;
  for (const Choice& choice : choices) {
    auto* button = new QRadioButton(QString::fromUtf8(choice.caption), group);
    button->setObjectName(choice.name);
    button->setGeometry(left, 20, 84, 22);
    left += 88;
  }
  return group;
}

void RedLabel(PanelBuilder& b, const char* text, int x, int width) {
  // Placed 3 pixels below the row top; the builder is not advanced here either.
  QLabel* label = b.label(QString::fromUtf8(text), x, b.y() + 3, width);
  label->setStyleSheet(QStringLiteral("color: red"));
}

// Arrow keys move the checked button within a group, so their release counts as a choice.
bool IsArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down; }

}  // namespace

void LayOutUtilityModel(PanelBuilder& b) {
  const int x = PanelBuilder::kLeft;
  // Status buttons carry their code 1 to 4 as the last digit of their name, which GetRbValue reads
  // back.
  Group(b, "実用新案",
        {{L("RbCERTIFY_IDEA_STAT1"), "有り"},
         {L("RbCERTIFY_IDEA_STAT2"), "出願中"},
         {L("RbCERTIFY_IDEA_STAT3"), "出願予定"},
         {L("RbCERTIFY_IDEA_STAT4"), "無し"}},
        x, 370);
  Group(b, "実施新案-通常実施権", {{L("RbCERTIFY_IDEA_GENERAL_Y"), "有り"}, {L("RbCERTIFY_IDEA_GENERAL_N"), "無し"}},
        x + 380, 200);
  Group(b, "実施新案-専用実施権", {{L("RbCERTIFY_IDEA_PRIVATE_Y"), "有り"}, {L("RbCERTIFY_IDEA_PRIVATE_N"), "無し"}},
        x + 590, 200);
  // Clears the 48-pixel groups, which did not move the builder.
  b.skip(56);
  b.field(kDetail, "CERTIFY_IDEA_NO", QStringLiteral("※有りの場合：特許番号"), 600);
  // Takes the panel's last direct QLabel child, which is the caption that field has just added,
  // and paints it red.
  b.panel()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).back()->setStyleSheet(
      QStringLiteral("color: red"));
}

void LayOutPatentGroups(PanelBuilder& b, int k) {
  const int x = PanelBuilder::kLeft;
  RedLabel(b, "※以降の項目は、「特許番号」に入力がある場合のみ入力可能", x, 600);
  b.skip(PanelBuilder::kRowHeight);
  // Names end in the patent number after _Y or _N, e.g. RbCERTIFY_PATENT_FLG_Y3 for k = 3, so the
  // buttons of the five sub-pages stay distinct.
  const auto yesNo = [k](const char* stem) {
    return std::vector<Choice>{{L("Rb") + L(stem) + L("_Y") + QString::number(k), "有り"},
                               {L("Rb") + L(stem) + L("_N") + QString::number(k), "無し"}};
  };
  std::vector<Choice> flag = yesNo("CERTIFY_PATENT_FLG");
  // Only the caption changes; the name keeps _N, so choosing this button stores 0.
  flag[1].caption = "出願中";
  Group(b, "特許", flag, x, 200);
  Group(b, "特許-通常実施権", yesNo("CERTIFY_PATENT_GENERAL"), x + 210, 200);
  Group(b, "特許-専用実施権", yesNo("CERTIFY_PATENT_PRIVATE"), x + 420, 200);
  b.skip(56);
}

// The pages must already be laid out, because the buttons and memos are found by name here.
// Buttons are kept as QPointer so that the destructor can skip any already destroyed.
PatentGroups::PatentGroups(EntryPages& pages, store::TDM1& dm, FormState& form)
    : pages_(pages), dm_(dm), form_(form) {
  for (int panel = 0; panel < 4; ++panel) {
    for (QRadioButton* button : pages.Panel(panel)->findChildren<QRadioButton*>()) {
      if (!button->objectName().startsWith(QLatin1String("RbCERTIFY_"))) continue;
      buttons_.push_back(button);
      button->installEventFilter(this);
      // Status buttons also react to toggled, so setChecked from SelectStatus or EditDossier runs
      // the same handler as a click.
      if (button->objectName().startsWith(L("Rb") + L(kStatus))) {
        connections_.push_back(QObject::connect(button, &QRadioButton::toggled, button, [this, button](bool on) {
          // The partner button's toggled(false) is ignored, so one status change runs the handler
          // once.
          if (on) RbCertify_Idea_StatClick(*button);
        }));
      }
    }
  }
  for (int k = 1; k <= kPatentCount; ++k) {
    auto* memo = pages.ControlAs<DBMemo>(WithK("CERTIFY_PATENT_NO", k));
    // Each memo's changed signal re-runs the enabling and storing for its own k.
    connections_.push_back(QObject::connect(memo, &DBMemo::changed, memo, [this, k] { CertifyPatentNoChange(k); }));
  }
}

PatentGroups::~PatentGroups() {
  // Disconnecting first keeps any handler from reaching this object while it is torn down.
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
  for (const QPointer<QRadioButton>& button : buttons_)
    if (button) button->removeEventFilter(this);
}

// EditDossier treats a null result as a status code that names no button.
QRadioButton* PatentGroups::Button(const QString& name) const { return pages_.ControlAs<QRadioButton>(name); }

// Only a browsing cursor is switched to edit; one already editing or inserting is left as it is,
// so repeated calls are harmless.
void PatentGroups::IntoEdit(store::Cursor& cursor) {
  if (cursor.state() == store::CursorState::kBrowse) cursor.edit();
}

bool PatentGroups::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QRadioButton*>(watched);
  // Disabled buttons store nothing. The event is always passed on, so the button still handles it
  // normally.
  if (button != nullptr && button->isEnabled()) {
    // A press on the selected button stores nothing; the arrow keys have
    // moved the selection by the time they are released.
    if (event->type() == QEvent::MouseButtonPress && !button->isChecked()) Store(*button);
    if (event->type() == QEvent::KeyRelease && IsArrow(static_cast<QKeyEvent*>(event)->key())) {
      // The focused radio button, not the watched one, is the one the arrow has moved to.
      if (auto* focused = qobject_cast<QRadioButton*>(button->window()->focusWidget())) Store(*focused);
    }
  }
  return QObject::eventFilter(watched, event);
}

// Dispatches by name prefix. Status buttons store their digit in NT_TBL_DETAIL, idea licence
// buttons store 1 or 0 there, and patent buttons store into NT_TBL_PICTURE. A name that matches
// none stores nothing.
void PatentGroups::Store(const QRadioButton& button) {
  const QString name = button.objectName();
  if (name.startsWith(L("Rb") + L(kStatus))) return GetRbValue(button, kStatus);
  for (const char* field : {"CERTIFY_IDEA_GENERAL", "CERTIFY_IDEA_PRIVATE"}) {
    if (name.startsWith(L("Rb") + L(field) + L("_"))) return GetRbValue_I(button, field);
  }
  for (const char* stem : kPatentStems) {
    if (name.startsWith(L("Rb") + L(stem) + L("_"))) return GetRbValue_P(button, stem);
  }
}

// Stores the digit the name ends in: RbCERTIFY_IDEA_STAT3 stores "3". A name outside 1 to 4 writes
// nothing and leaves the post state alone.
void PatentGroups::GetRbValue(const QRadioButton& button, const char* field) {
  for (int code = 1; code <= 4; ++code) {
    if (button.objectName() != WithK((std::string("Rb") + field).c_str(), code)) continue;
    store::Cursor& detail = dm_.cursor(kDetail);
    IntoEdit(detail);
    detail.setValue(field, std::to_string(code));
    form_.EnablePost();
    return;
  }
}

void PatentGroups::GetRbValue_I(const QRadioButton& button, const char* field) {
  store::Cursor& detail = dm_.cursor(kDetail);
  IntoEdit(detail);
  // "1" for the _Y button and "0" for any other, which in practice is the _N one.
  detail.setValue(field, button.objectName() == L("Rb") + L(field) + L("_Y") ? "1" : "0");
  form_.EnablePost();
}

// Finds k by comparing the name against _Y and _N for k = 1 to 5, then stores 1.0 or 0.0. For
// example, RbCERTIFY_PATENT_PRIVATE_N4 writes 0 to CERTIFY_PATENT_PRIVATE4. The post state is
// turned on even when no k matches.
void PatentGroups::GetRbValue_P(const QRadioButton& button, const char* stem) {
  store::Cursor& pictures = dm_.cursor(kPicture);
  for (int k = 1; k <= kPatentCount; ++k) {
    IntoEdit(pictures);
    const QString prefix = L("Rb") + L(stem);
    if (button.objectName() == prefix + L("_Y") + QString::number(k)) {
      pictures.setValue(WithK(stem, k).toStdString(), 1.0);
      break;
    }
    if (button.objectName() == prefix + L("_N") + QString::number(k)) {
      pictures.setValue(WithK(stem, k).toStdString(), 0.0);
      break;
    }
  }
  form_.EnablePost();
}

void PatentGroups::ShowYesNo(const QString& stem, bool yes) {
  // Checks only the _Y or _N button; auto-exclusivity unchecks its partner.
  Button(stem + (yes ? L("_Y") : L("_N")))->setChecked(true);
}

void PatentGroups::Unselect(std::initializer_list<QString> names) {
  for (const QString& name : names) {
    QRadioButton* button = Button(name);
    // A checked auto-exclusive button ignores setChecked(false), so exclusivity is lifted around
    // it to leave the group with none chosen.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
}

void PatentGroups::ShowIdeaLicences(bool enabled) {
  for (const char* name : {"RbCERTIFY_IDEA_GENERAL_Y", "RbCERTIFY_IDEA_GENERAL_N", "RbCERTIFY_IDEA_PRIVATE_Y",
                           "RbCERTIFY_IDEA_PRIVATE_N"})
    Button(L(name))->setEnabled(enabled);
  // The number edit only changes its look, while the buttons are truly enabled or disabled.
  ShowEnabled(*pages_.Control(QStringLiteral("CERTIFY_IDEA_NO")), enabled);
}

void PatentGroups::RbCertify_Idea_StatClick(const QRadioButton& button) {
  store::Cursor& detail = dm_.cursor(kDetail);
  IntoEdit(detail);
  // Status 1 keeps a stored licence answer of "1" and turns any other value into "0". Both groups
  // then show their _N button and are enabled.
  if (button.objectName() == L("RbCERTIFY_IDEA_STAT1")) {
    for (const char* field : {"CERTIFY_IDEA_GENERAL", "CERTIFY_IDEA_PRIVATE"}) {
      if (detail.fieldText(field) != "1") detail.setValue(field, "0");
    }
    ShowYesNo(QStringLiteral("RbCERTIFY_IDEA_GENERAL"), false);
    ShowYesNo(QStringLiteral("RbCERTIFY_IDEA_PRIVATE"), false);
    ShowIdeaLicences(true);
    return;
  }
  // Any other status writes 9 to both licence fields, a value that EditDossier and the patent code
  // treat as neither 1 nor 0. It then clears and disables their buttons.
  detail.setValue("CERTIFY_IDEA_GENERAL", "9");
  detail.setValue("CERTIFY_IDEA_PRIVATE", "9");
  Unselect({QStringLiteral("RbCERTIFY_IDEA_GENERAL_Y"), QStringLiteral("RbCERTIFY_IDEA_GENERAL_N"),
            QStringLiteral("RbCERTIFY_IDEA_PRIVATE_Y"), QStringLiteral("RbCERTIFY_IDEA_PRIVATE_N")});
  ShowIdeaLicences(false);
  auto* number = pages_.ControlAs<DBEdit>(QStringLiteral("CERTIFY_IDEA_NO"));
  // Flushes only when there was text, so an empty number edit causes no write.
  if (!number->text().isEmpty()) {
    number->setText(QString());
    number->flush();
  }
}

// The toggled handler runs only if the button was not already checked.
void PatentGroups::SelectStatus(int code) { Button(WithK("RbCERTIFY_IDEA_STAT", code))->setChecked(true); }

// With a number, patent k's three fields are normalised to 1 or 0 and the matching buttons
// checked. Without one, its buttons are unselected, its texts emptied and, while a row is shown,
// its fields set to 9. In both cases the buttons and texts are enabled only when a number is
// given.
void PatentGroups::CertifyPatentNoChange(int k) {
  auto* memo = pages_.ControlAs<DBMemo>(WithK("CERTIFY_PATENT_NO", k));
  store::Cursor& pictures = dm_.cursor(kPicture);
  const bool given = !memo->toPlainText().isEmpty();
  // Once a deleted dossier's picture row is gone, its controls are emptied
  // but nothing is written: writing would start a new row for that dossier.
  const bool rowShown = pictures.state() == store::CursorState::kInsert || pictures.position() >= 0;
  if (given) {
    IntoEdit(pictures);
    for (const char* stem : kPatentStems) {
      const std::string field = WithK(stem, k).toStdString();
      const std::string value = pictures.fieldText(field);
      // Anything but 1 or 0 (empty, 9) becomes "no".
      if (value != "1" && value != "0") pictures.setValue(field, 0.0);
      // value is read before the write above, so an old empty or 9 shows _N, which matches the 0
      // just stored.
      Button(L("Rb") + L(stem) + (value == "1" ? L("_Y") : L("_N")) + QString::number(k))->setChecked(true);
    }
  } else {
    for (const char* stem : kPatentStems) {
      const QString buttons = L("Rb") + L(stem);
      Unselect({buttons + L("_Y") + QString::number(k), buttons + L("_N") + QString::number(k)});
    }
  }
  for (const char* stem : kPatentStems) {
    const QString buttons = L("Rb") + L(stem);
    Button(buttons + L("_Y") + QString::number(k))->setEnabled(given);
    Button(buttons + L("_N") + QString::number(k))->setEnabled(given);
  }
  for (const char* text : kPatentTexts) {
    auto* edit = pages_.ControlAs<DBEdit>(WithK(text, k));
    ShowEnabled(*edit, given);
    if (!given && !edit->text().isEmpty()) {
      edit->setText(QString());
      if (rowShown) edit->flush();
    }
  }
  if (!given && rowShown) {
    IntoEdit(pictures);
    // Writes 9 to all three fields; the given branch turns that into 0 once a number is entered
    // again.
    for (const char* stem : kPatentStems) pictures.setValue(WithK(stem, k).toStdString(), 9.0);
  }
}

void PatentGroups::NewDossier() {
  // The status shows 4, and its toggled handler, when it fires, writes 9 to both licence fields
  // and disables them. Each patent is then set up from its memo.
  SelectStatus(4);
  ShowIdeaLicences(false);
  for (int k = 1; k <= kPatentCount; ++k) CertifyPatentNoChange(k);
}

void PatentGroups::EditDossier() {
  store::Cursor& detail = dm_.cursor(kDetail);
  // A dossier with no CERTIFY_PATENT_STAT gets "4" and a greyed number edit.
  if (detail.isEmpty("CERTIFY_PATENT_STAT")) {
    ShowEnabled(*pages_.Control(QStringLiteral("CERTIFY_IDEA_NO")), false);
    IntoEdit(detail);
    detail.setValue("CERTIFY_PATENT_STAT", "4");
  }
  const std::string status = detail.fieldText(kStatus);
  // Status "5" is rewritten as status 1 with general "0" and private "1". SelectStatus's handler
  // shows both groups as no, so ShowYesNo afterwards must put the private group on yes.
  if (status == "5") {
    detail.setValue(kStatus, "1");
    detail.setValue("CERTIFY_IDEA_GENERAL", "0");
    detail.setValue("CERTIFY_IDEA_PRIVATE", "1");
    SelectStatus(1);
    ShowYesNo(QStringLiteral("RbCERTIFY_IDEA_GENERAL"), false);
    ShowYesNo(QStringLiteral("RbCERTIFY_IDEA_PRIVATE"), true);
  } else if (status.empty()) {
    SelectStatus(4);
    IntoEdit(detail);
    detail.setValue(kStatus, "4");
    detail.setValue("CERTIFY_IDEA_GENERAL", "9");
    detail.setValue("CERTIFY_IDEA_PRIVATE", "9");
  } else if (QRadioButton* button = Button(L("RbCERTIFY_IDEA_STAT") + QString::fromStdString(status))) {
    button->setChecked(true);
    // The 9s are written again here, because the handler does not run when the button was already
    // checked.
    if (status != "1") {
      detail.setValue("CERTIFY_IDEA_GENERAL", "9");
      detail.setValue("CERTIFY_IDEA_PRIVATE", "9");
    } else {
      for (const char* field : {"CERTIFY_IDEA_GENERAL", "CERTIFY_IDEA_PRIVATE"}) {
        const std::string value = detail.fieldText(field);
        // Empty or 9 answers become "0" before being shown, so status 1 always shows a yes or no
        // in each licence group.
        if (value.empty() || value == "9") detail.setValue(field, "0");
        ShowYesNo(L("Rb") + L(field), detail.fieldText(field) == "1");
      }
    }
  } else {
    // A code that names no button shows none chosen (not the last dossier's
    // choice) and leaves the fields as they are.
    Unselect({WithK("RbCERTIFY_IDEA_STAT", 1), WithK("RbCERTIFY_IDEA_STAT", 2), WithK("RbCERTIFY_IDEA_STAT", 3),
              WithK("RbCERTIFY_IDEA_STAT", 4)});
  }
  // Runs after the status handling so that every patent's groups follow the opened picture row.
  for (int k = 1; k <= kPatentCount; ++k) CertifyPatentNoChange(k);
}

}  // namespace tessaline::pages

/*
 * Lays out and runs the picture slots of the entry pages. LayOutPictureSlot creates each slot's
 * buttons, preview, read-only file-name edit and title field under names built from the slot
 * letter. PictureSlots finds those controls by name and binds each file-name edit to
 * IMAGES_ORIGINAL of its NT_TBL_INFO_IMAGESn cursor. Choosing a picture checks it, copies it into
 * the dossier's Images folder and fills the row. Clearing sets the copy aside and empties the
 * original name and title. A slot's enabled buttons, title look and preview follow whether its
 * file-name edit holds text.
 */
#include "pages/picture_slots.h"

#include <filesystem>

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "dossier/picture_check.h"
#include "dossier/picture_copies.h"
#include "pages/enabled_look.h"
#include "pages/entry_pages.h"
#include "pages/panel_builder.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/sjis_qt.h"

namespace tessaline::pages {
namespace fs = std::filesystem;

namespace {

constexpr const char* kPictureFilter = "イメージファイル|*.gif;*.jpg;*.jpeg";
// Also sets how far each slot's layout reaches downwards.
constexpr QSize kPreviewSize(120, 90);

// Control names are a stem plus the slot letter, e.g. "BtnPICTURE_" and 'S' give BtnPICTURE_S.
QString Name(const char* stem, char letter) { return QString::fromLatin1(stem) + QLatin1Char(letter); }

}  // namespace

void LayOutPictureSlot(PanelBuilder& b, char letter, const QString& caption) {
  QWidget* panel = b.panel();
  const int left = PanelBuilder::kLeft;
  b.label(caption, left, b.y() + 3, 150);
  const auto button = [panel](const QString& name, const QString& text, int x, int y) {
    auto* pushButton = new QPushButton(text, panel);
    pushButton->setObjectName(name);
    pushButton->setGeometry(x, y, 60, 22);
    return pushButton;
  };
  const int x = left + PanelBuilder::kCaptionWidth;
  button(Name("BtnPICTURE_", letter), QStringLiteral("選択"), x, b.y());
  button(Name("BtnCancelPICTURE_", letter), QStringLiteral("クリア"), x + 66, b.y());
  auto* preview = new QLabel(panel);
  preview->setObjectName(Name("PicturePreview_", letter));
  preview->setGeometry(left + 740, b.y(), kPreviewSize.width(), kPreviewSize.height());
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameShape(QFrame::StyledPanel);
  b.skip(PanelBuilder::kRowHeight);
  b.label(QStringLiteral("ファイル名"), left + 8, b.y() + 3, 150);
  // Bound to its slot's view by the slots themselves, never typed into.
  auto* fileName = new DBEdit(b.messages(), panel);
  fileName->setObjectName(Name("ImagePath_", letter));
  fileName->setGeometry(x, b.y(), 300, 22);
  fileName->setReadOnly(true);
  b.skip(PanelBuilder::kRowHeight);
  const std::string title = Name("PICTURE_", letter).toStdString();
  b.field("NT_TBL_PICTURE", title.c_str(), QStringLiteral("写真タイトル"), 520);
  // After three rows, moves down by the rest of the preview's 90-pixel height plus 8, so the next
  // slot starts below the preview.
  b.skip(kPreviewSize.height() - 3 * PanelBuilder::kRowHeight + 8);
}

PictureSlots::PictureSlots(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages,
                           FileDialogService& dialogs)
    : pages_(pages), dm_(dm), form_(form), messages_(messages), dialogs_(dialogs) {
  // The slot number is the 1-based position in kPictureSlotLetters and selects the cursor; e.g.
  // 'S' is slot 3 and uses NT_TBL_INFO_IMAGES3.
  for (std::size_t i = 0; i < kPictureSlotLetters.size(); ++i) {
    const char letter = kPictureSlotLetters[i];
    const int number = static_cast<int>(i) + 1;
    Slot slot{letter,
              pages.ControlAs<QPushButton>(Name("BtnPICTURE_", letter)),
              pages.ControlAs<QPushButton>(Name("BtnCancelPICTURE_", letter)),
              pages.ControlAs<DBEdit>(Name("PICTURE_", letter)),
              pages.ControlAs<DBEdit>(Name("ImagePath_", letter)),
              pages.ControlAs<QLabel>(Name("PicturePreview_", letter)),
              &dm.cursor("NT_TBL_INFO_IMAGES" + std::to_string(number))};
    // Kept as a QPointer so that the destructor unbinds the edit only if it still exists.
    slot.boundFileName = slot.fileName;
    slot.fileName->bind(*slot.view, "IMAGES_ORIGINAL");
    connections_.push_back(QObject::connect(slot.select, &QPushButton::clicked, slot.select,
                                            [this, number] { GetPictureInfo(number); }));
    connections_.push_back(QObject::connect(slot.clear, &QPushButton::clicked, slot.clear,
                                            [this, number] { DeletePictureInfo(number); }));
    // Any change of the file-name text re-runs that slot's look and preview.
    connections_.push_back(QObject::connect(slot.fileName, &QLineEdit::textChanged, slot.fileName,
                                            [this, number] { ChangeImageFile(number); }));
    slots_.push_back(slot);
  }
}

PictureSlots::~PictureSlots() {
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
  for (Slot& slot : slots_)
    if (slot.boundFileName) slot.boundFileName->unbind();
}

void PictureSlots::Error(const char* text) { messages_.Show(Message{"Tessaline", text, MessageIcon::Error, kOk}); }

void PictureSlots::ShowSlots() {
  for (Slot& slot : slots_) ShowFilled(slot, !slot.fileName->text().isEmpty());
}

void PictureSlots::ShowFilled(Slot& slot, bool filled) {
  // A filled slot can only be cleared and an empty one only chosen; the title follows the filled
  // state.
  slot.select->setEnabled(!filled);
  slot.clear->setEnabled(filled);
  ShowEnabled(*slot.title, filled);
  PaintEnabledLook(*slot.fileName, filled);
  ShowPreview(slot);
}

void PictureSlots::ShowPreview(const Slot& slot) {
  QPixmap picture;
  if (!slot.fileName->text().isEmpty()) {
    // The preview loads IMAGES_FILE, the copy in Images, not the original name shown in the edit.
    const fs::path file = dm_.folder().Images() / slot.view->fieldText("IMAGES_FILE");
    picture.load(QString::fromStdString(file.string()));
  }
  // A missing or unreadable file leaves the pixmap null, and the preview is then cleared.
  if (picture.isNull()) {
    slot.preview->clear();
    return;
  }
  // Fits within 120 by 90 without distortion.
  slot.preview->setPixmap(picture.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PictureSlots::ChangeImageFile(int number) {
  Slot& slot = At(number);
  // Unlike ShowFilled, this leaves the select and clear buttons as they are.
  const bool filled = !slot.fileName->text().isEmpty();
  PaintEnabledLook(*slot.fileName, filled);
  ShowEnabled(*slot.title, filled);
  ShowPreview(slot);
}

void PictureSlots::GetPictureInfo(int number) {
  Slot& slot = At(number);
  const fs::path last = lastFolder_.toStdString();
  std::error_code ec;
  // Uses the last folder chosen in this run while it still exists, else the desktop; ec keeps
  // filesystem errors from throwing.
  const fs::path folder = !last.empty() && fs::is_directory(last, ec) ? last : dialogs_.DesktopFolder();
  const std::optional<fs::path> chosen = dialogs_.OpenFile({"", kPictureFilter, folder});
  // A cancelled dialog or a path that is not a regular file does nothing, and the folder is
  // remembered only after this test.
  if (!chosen || !fs::is_regular_file(*chosen, ec)) return;
  lastFolder_ = QString::fromStdString(chosen->parent_path().string());

  // Any result other than the three problems lets the picture through.
  switch (store::CheckChosenPicture(*chosen)) {
    case store::PictureProblem::kTooWide:
      return Error(store::kPictureTooWide);
    case store::PictureProblem::kTooLarge:
      return Error("写真には185KB以下のファイルを指定してください。");
    case store::PictureProblem::kNotPicture:
      return Error("写真にはGIFまたはJPEGのファイルを指定してください。");
    default:
      break;
  }
  ShowEnabled(*slot.title, true);
  const std::string regNo = dm_.main().fieldText("REG_NO");
  const std::string copyName = store::PictureCopyName(regNo, slot.letter, *chosen);
  // Errors are only recorded in ec, and a missing folder then shows up as a failed copy.
  fs::create_directories(dm_.folder().Images(), ec);
  if (!store::CopyPicture(*chosen, dm_.folder().Images() / copyName)) {
    messages_.Show(Message{"Tessaline", "画像ファイルの取得に失敗しました。", MessageIcon::None, kOk});
    return;
  }
  messages_.Show(Message{"Tessaline", "写真ファイルが指定されました。\r\n写真タイトルを入力してください。",
                         MessageIcon::None, kOk});

  // The row is written only after a successful copy, so a failed copy leaves the slot empty.
  store::Cursor& view = *slot.view;
  view.edit();
  view.setValue("REG_NO", regNo);
  view.setValue("IMAGES_TYPE", std::string(1, slot.letter));
  view.setValue("IMAGES_FILE", copyName);
  // A name CP932 cannot hold is kept as the copy's name.
  const QString original = QString::fromStdString(chosen->filename().string());
  view.setValue("IMAGES_ORIGINAL", ToSjis(original).value_or(copyName));
  ShowFilled(slot, true);
  // Focus goes to the title, as the message just shown asks for one.
  slot.title->setFocus(Qt::OtherFocusReason);
}

void PictureSlots::DeletePictureInfo(int number) {
  // Two confirmations; cancelling either one changes nothing.
  if (messages_.Show({"確認", "選択した画像ファイルをクリアしてよろしいですか？", MessageIcon::Question,
                      kOk | kCancel}) != kOk)
    return;
  if (messages_.Show({"注意", "クリアした画像をもとに戻すには、もう一度選択し直す必要があります。",
                      MessageIcon::Warning, kOk | kCancel}) != kOk)
    return;
  Slot& slot = At(number);
  // If the copy cannot be set aside, the slot keeps its picture.
  if (!store::SetPictureAside(dm_.folder().Images(), slot.view->fieldText("IMAGES_FILE"))) {
    messages_.Show(Message{"Tessaline", "画像ファイルは削除できませんでした。", MessageIcon::None, kOk});
    return;
  }
  ResetSlot(number);
}

void PictureSlots::ResetSlot(int number) {
  Slot& slot = At(number);
  store::Cursor& view = *slot.view;
  // Writes only when the view is on a row or already editing or inserting. A browsing cursor with
  // no row, position below 0, is left alone so that no row is started.
  if (view.state() != store::CursorState::kBrowse || view.position() >= 0) {
    if (view.state() == store::CursorState::kBrowse) view.edit();
    view.setValue("IMAGES_ORIGINAL", std::string());
  }
  // An empty slot has no title: one left behind would fail every later check.
  slot.title->setText(QString());
  slot.title->flush();
  ShowFilled(slot, false);
}

std::optional<CheckFailure> PictureSlots::PictureCheck(int number) const {
  const Slot& slot = At(number);
  // A title CP932 cannot hold is passed as empty. The last argument is a position 40 pixels above
  // the slot's select button, never below 0.
  return store::PictureSlotCheck(dm_.folder().Images(), slot.letter, ToSjis(slot.title->text()).value_or(std::string()),
                                 slot.view->fieldText("IMAGES_FILE"), std::max(0, slot.select->y() - 40));
}

void PictureSlots::PutChecks(CheckChain& chain) {
  for (int number = 1; number <= static_cast<int>(slots_.size()); ++number) {
    const std::string place = std::string("Picture") + At(number).letter;
    // Each slot's check sits at its place "Picture" plus the letter, e.g. PictureS, paired with
    // ResetSlot for that slot.
    chain.Put(place, NamedCheck{[this, number] { return PictureCheck(number); }, [this, number] { ResetSlot(number); }});
  }
}

}  // namespace tessaline::pages

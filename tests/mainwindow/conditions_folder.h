#pragma once
// A program folder whose classification 1 can be given a level-3 code with
// construction conditions, and the user's ways of choosing them.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <QAbstractButton>
#include <QTest>

#include "common/cp932_codec.h"
#include "pages/classification_selectors.h"
#include "store/schemas.h"
#include "store/table.h"
#include "tests/mainwindow/typing.h"

namespace tessaline::test {

using CodeTitle = std::pair<const char*, const char*>;
inline constexpr CodeTitle kLevel1Codes[] = {{"101", "共通工"}, {"102", "道路工"}};
inline constexpr CodeTitle kLevel2Codes[] = {{"10101", "作業土工"}};
inline constexpr CodeTitle kLevel3Codes[] = {{"1010101", "床掘り"}};

// The code tables of levels 1 to 3 above, and CNSTDEF.TXT giving 床掘り two
// conditions: ticked choices in slot 1 (CheckBox1 … 3) and one of two
// options in slot 2 (RadioButton3, RadioButton4).
inline void WriteClassificationsWithConditions(const std::filesystem::path& root) {
  const auto codeTable = [&root](const std::string& name, const auto& codes) {
    store::Table table(name, store::SchemaOf(name).fields);
    table.setPath(root / "FLATT_FILES" / (name + ".cds"));
    for (const auto& [code, title] : codes)
      table.appendRow({store::Value(std::stod(code)), store::Value(Utf8ToCp932(title).bytes)});
    table.save();
  };
  codeTable("NT_STBL_INFO_GRP3", kLevel1Codes);
  codeTable("NT_STBL_INFO_GRP4", kLevel2Codes);
  codeTable("NT_STBL_INFO_GRP5", kLevel3Codes);
  std::ofstream(root / "CNSTDEF.TXT", std::ios::binary)
      << Utf8ToCp932("1010101\t1\tM\t構造物\t橋梁/擁壁/函渠\r\n1010101\t2\tS\t向き\t上/下\r\n").bytes;
}

// Chooses a title of a classification list as the user does.
inline void Choose(QWidget& form, const char* listName, const char* title) {
  auto& list = *Find<pages::LevelList>(form, listName);
  list.showPopup();
  const int index = list.findText(QString::fromUtf8(title));
  list.hidePopup();
  list.setCurrentIndex(index);
  emit list.activated(index);
}

// Gives classification 1 the level-3 code that has the conditions.
inline void ChooseCodeWithConditions(QWidget& form) {
  Choose(form, "Level1", kLevel1Codes[0].second);
  Choose(form, "Level2", kLevel2Codes[0].second);
  Choose(form, "Level3", kLevel3Codes[0].second);
}

// A click on a check box's or option button's mark: a short caption leaves
// the middle of the button unclickable.
inline void ClickMark(QAbstractButton& button) {
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
}

}  // namespace tessaline::test

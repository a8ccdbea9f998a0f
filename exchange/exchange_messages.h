/*
 * Holds the texts shown by export, import and archive verification as UTF-8 constants, plus small
 * functions that splice a file name into a fixed sentence. The functions expect the name already
 * in UTF-8; export converts a CP932 name before calling PictureMissing.
 */
#pragma once
// The texts export and import show (UTF-8).

#include <string>

namespace tessaline::exchange::message {

inline constexpr const char* kTitle = "Tessaline";
// Import uses this title for a refusal with a warning icon and kTitle for any other refusal.
inline constexpr const char* kNoticeTitle = "注意";

inline constexpr const char* kNoDossierToExport = "登録用ファイルを作成できません。";
// Each \r\n pair is a line break in the message box; export shows this text right after
// ErrorEvasion has given the dossier the reserved number.
inline constexpr const char* kRegNoRepaired =
    "選択データにエラーが発生しました。\r\n\r\nすべての写真ファイルを選択し直し、入力データを再確認してから、"
    "再度提出用ファイル作成を実行してください。";
inline constexpr const char* kTargetInTemp =
    "プログラムの作業用フォルダー「Temp」には保存できません。別のフォルダーを選んで下さい。";
// A picture row of the dossier whose file is not in Images/ (`file`: UTF-8).
inline std::string PictureMissing(const std::string& file) {
  return "写真ファイル「" + file +
         "」が見つかりません。写真を選択し直してから、再度提出用ファイル作成を実行してください。";
}
inline constexpr const char* kExportFilter = "新技術データ|*.lzh";

// Label and pattern pairs separated by |; ImportWithDialog sends a choice of type 1 to the legacy
// path and any other type to archive import.
inline constexpr const char* kImportFilter = "新技術データ|*.lzh|旧新技術データ|NewTech.nt6";
inline constexpr const char* kComparisonFilter = "旧活用の効果データ|CmpTech.id6|";
inline constexpr const char* kOlderArchive =
    "このファイルは旧バージョンの新技術データです。\r\n\r\n旧バージョンの新技術データを取り込む場合は、"
    "「NewTech.lzh」を解凍後、再度取り込みボタンを押して下さい。\r\nその際、ファイルの種類を「旧新技術データ」に"
    "変更し、「NewTech.nt6」を取り込んで下さい。";
inline constexpr const char* kNotOurData = "新技術データではありません。";
inline constexpr const char* kOtherEditionQuestion =
    "指定されたデータはBriselのデータではありません。\r\nBriselのデータとして取り込みますか？";
inline constexpr const char* kOtherEditionNotice =
    "指定されたデータをBriselのデータに変換して、データの取り込みを行います。\r\n以下の項目については再度入力して"
    "下さい。\r\n\r\n・分類\r\n・施工上・使用上の条件\r\n・評価・証明\r\n・施工実績";
// The check of archives without taking them in (`file`: UTF-8).
inline constexpr const char* kOtherEditionData = "指定されたデータはBriselのデータではありません。";
// Verification reports this against the picture button of the row whose file failed the format
// test.
inline std::string PictureNotGifOrJpeg(const std::string& file) {
  return "写真ファイル「" + file + "」はGIFまたはJPEGの画像ではありません。";
}
// Reported for an archive member that matches neither a staging table file nor the file of any
// picture row.
inline std::string FileOfNoPictureRow(const std::string& file) {
  return "ファイル「" + file + "」はどの写真にも使われていません。";
}
inline constexpr const char* kComparisonQuestion = "「活用の効果」もありますか？";
inline constexpr const char* kLegacyImported =
    "旧新技術データを取り込みました。\r\n分類と区分、及び画像ファイルについては選択しなおしてください。";

}  // namespace tessaline::exchange::message

/*
 * Builds the converter's user messages by joining fixed UTF-8 text with the file name, table,
 * field, version or store detail passed in. Where a second sentence or a detail follows, the parts
 * are separated by "\r\n".
 */
#include "converter/converter_messages.h"

namespace tessaline::converter {

std::string VersionMessage(std::int32_t version) {
  // std::to_string writes the version in plain decimal, so 3 appears as "3".
  return "データファイルのバージョンが違います｡\r\nVer." + std::to_string(version) + "のプログラムを使用してください。";
}

std::string NotLegacyFileMessage(std::string_view fileName) {
  return "データファイル「" + std::string(fileName) + "」は旧形式のデータファイルではありません。";
}

std::string BrokenFileMessage(std::string_view fileName) {
  return "データファイル「" + std::string(fileName) + "」が途中で終わっています。";
}

std::string StagedTableOpenMessage(std::string_view fileName, std::string_view detail) {
  return "一時フォルダの表ファイル「" + std::string(fileName) + "」を開けません。\r\n" + std::string(detail);
}

std::string StagedFieldMissingMessage(std::string_view table, std::string_view field) {
  return "一時フォルダの表 " + std::string(table) + " に項目 " + std::string(field) + " がありません。";
}

std::string StagedTablesWriteMessage(std::string_view detail) {
  return "変換結果を書き込めません。一時フォルダの表は変更していません。\r\n" + std::string(detail);
}

std::string UsageMessage() {
  return "使い方: Mirvane <旧形式のデータファイルのフルパス> <1: 新技術ファイル / 2: 比較ファイル>";
}

}  // namespace tessaline::converter

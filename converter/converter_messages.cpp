#include "converter/converter_messages.h"

namespace tessaline::converter {

std::string VersionMessage(std::int32_t version) {
  return "データファイルのバージョンが違います｡\r\nVer." + std::to_string(version) + "のプログラムを使用してください。";
}

std::string BrokenFileMessage(std::string_view fileName) {
  return "データファイル「" + std::string(fileName) + "」が途中で終わっています。";
}

}  // namespace tessaline::converter

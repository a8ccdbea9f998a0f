/*
 * Builds the version text that the user sends to support. It gathers the program version, the data
 * version, the Qt, ICU and libarchive versions, the lhasa version and the store folder, with a
 * note on which kind of folder it is. VersionMessage wraps this text in an information message
 * with an OK button.
 */
#include "mainwindow/version_info.h"

#include <archive.h>
#include <unicode/uversion.h>

#include <QtGlobal>

#include "store/manage_version.h"

namespace tessaline {

std::string VersionReport(const std::filesystem::path& programFolder, bool perUserFolder) {
  UVersionInfo icu;
  u_getVersion(icu);
  // ICU's maximum version-string length is enough for the text that u_versionToString writes.
  char icuText[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(icu, icuText);
  return std::string("Tessaline ") + TESSALINE_VERSION + "\n" +
         "データバージョン：" + std::string(store::kCurrentDataVersion) + "\n" +
         "Qt " + qVersion() + " / ICU " + icuText + " / " + archive_version_string() + " / lhasa " +
         TESSALINE_LHASA_VERSION + "\n" +
         "データの保存先：" + programFolder.string() +
         (perUserFolder ? "（ユーザーごとのフォルダ）" : "（プログラムのフォルダ）");
}

Message VersionMessage(const std::filesystem::path& programFolder, bool perUserFolder) {
  return Message{"バージョン情報", VersionReport(programFolder, perUserFolder), MessageIcon::Information, kOk};
}

}  // namespace tessaline

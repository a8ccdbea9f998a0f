/*
 * Declares EArchiver, the exception the archive layer throws, which carries the text shown to the
 * user. The message namespace holds those texts: a missing library, an operation a format's driver
 * refuses, and an undetectable or unsupported format. EntryMissing builds the text for a library
 * that lacks a named entry point.
 */
#pragma once
// EArchiver: every failure of the archive component and its drivers, with the
// message the user sees.

#include <stdexcept>
#include <string>

namespace tessaline::archive {

// Derives from std::runtime_error, so what() returns the message and a handler for std::exception
// also catches it.
class EArchiver : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace message {
inline constexpr const char* kLhaLibraryNeeded = "この機能の使用には UNLHA32.DLL が 必要です。";
inline constexpr const char* kArjLibraryNeeded = "この機能の使用には UNARJ32J.DLL が 必要です。";
inline constexpr const char* kTarLibraryNeeded = "この機能の使用には tar32.dll が 必要です。";
inline constexpr const char* kCabLibraryNeeded = "CAB 形式書庫を扱うには CAB32.DLL が 必要です。";
inline constexpr const char* kZipLibraryNeeded = "ZIP 形式書庫を扱うには UNZIP32.DLL または LMZIP32.DLL が 必要です。";
inline constexpr const char* kZipPackLibraryNeeded = "ZIP 形式書庫の作成には LMZIP32.DLL が必要です。";
inline constexpr const char* kArjPackUnsupported = "お使いの UNARJ32J.DLL は書庫の作成機能をサポートしていません。";
inline constexpr const char* kArjSfxUnsupported =
    "お使いの UNARJ32J.DLL は自己解凍書庫の作成機能をサポートしていません。";
inline constexpr const char* kZipSfxUnsupported =
    "ＺＩＰ形式書庫から自己解凍書庫を作成する機能はサポートされていません。";
inline constexpr const char* kUnknownFormat = "書庫の形式を判別できません。";
inline constexpr const char* kUnsupportedType = "現在のバージョンではこの形式の書庫をサポートしていません。";
inline constexpr const char* kDeleteUnsupported = "この形式の書庫ではファイルの削除をサポートしておりません。";

// Resolve passes the library's full path and the entry name to build this text.
inline std::string EntryMissing(const std::string& library_path, const std::string& entry) {
  return library_path + " に " + entry + " のエントリが見つかりません。";
}
}  // namespace message

}  // namespace tessaline::archive

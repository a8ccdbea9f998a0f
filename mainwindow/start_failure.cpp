/*
 * Only a failed restore yields a message: the Japanese notice, followed by the detail. Every other
 * result yields nothing.
 */
#include "mainwindow/start_failure.h"

namespace tessaline {

std::optional<Message> StartFailureMessage(store::StartResult result, const std::string& detail) {
  if (result != store::StartResult::kRestoreFailed) return std::nullopt;
  return Message{"Tessaline", "バックアップデータも読み込めませんでした。\r\nシステムを終了します。\r\n\r\n" + detail,
                 MessageIcon::Error, kOk};
}

}  // namespace tessaline

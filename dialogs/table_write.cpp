/*
 * Saves a table and turns any std::exception from the save into a message that names the file and
 * the exception's text.
 */
#include "dialogs/table_write.h"

#include <exception>
#include <string>

#include "store/table.h"

namespace tessaline {

bool WriteTableTellingFailure(store::Table& table, MessageService& messages) {
  try {
    table.save();
    return true;
  } catch (const std::exception& error) {
    const std::string file = table.path().filename().string();
    messages.Show({"Tessaline",
                   "データファイル「" + file + "」に書き込めませんでした。\r\n" +
                       "入力したデータは失われていません。終了時にもう一度書き込みます。\r\n\r\n" + error.what(),
                   MessageIcon::Error, kOk});
    return false;
  }
}

}  // namespace tessaline

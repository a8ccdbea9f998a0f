/*
 * Keeps one save date per registration number in a tab-separated text file of the store folder.
 * Every change reads the whole file into a sorted map, alters one entry and rewrites the file
 * through WriteFileAtomically; the Quietly variants run the same steps but drop a FileError.
 */
#include "store/save_dates.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "common/atomic_file.h"
#include "common/date_text.h"

namespace tessaline::store {

namespace fs = std::filesystem;

namespace {

// "yyyy/mm/dd hh:mm" with a real date and time.
bool IsSaveDate(std::string_view text) {
  if (text.size() != 16 || text[10] != ' ' || text[13] != ':' || !IsDateText(text.substr(0, 10))) return false;
  for (const std::size_t at : {11, 12, 14, 15})
    if (text[at] < '0' || text[at] > '9') return false;
  // Hours 00 to 23 and minutes 00 to 59: "23" passes and "24" fails, and a minute whose first
  // digit is 6 fails.
  return (text[11] - '0') * 10 + (text[12] - '0') < 24 && text[14] < '6';
}

void WriteSaveDates(const fs::path& storeFolder, const SaveDates& dates) {
  std::string bytes;
  // The map iterates in registration-number order, so the file is rewritten sorted, and any line
  // ReadSaveDates passed over is dropped.
  for (const auto& [regNo, date] : dates) bytes += regNo + '\t' + date + '\n';
  WriteFileAtomically(storeFolder / kSaveDatesFile, bytes);
}

}  // namespace

SaveDates ReadSaveDates(const fs::path& storeFolder) {
  SaveDates dates;
  std::ifstream file(storeFolder / kSaveDatesFile, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    // Lines ending in CR LF are read like lines ending in LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t tab = line.find('\t');
    // An empty number (tab at 0), a line with no tab or a bad date is skipped; a later line for
    // the same number replaces an earlier one.
    if (tab == 0 || tab == std::string::npos || !IsSaveDate(std::string_view(line).substr(tab + 1))) continue;
    dates.insert_or_assign(line.substr(0, tab), line.substr(tab + 1));
  }
  return dates;
}

std::string SaveDateNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
  return text;
}

void RecordSaveDate(const fs::path& storeFolder, std::string_view regNo) {
  SaveDates dates = ReadSaveDates(storeFolder);
  dates.insert_or_assign(std::string(regNo), SaveDateNow());
  WriteSaveDates(storeFolder, dates);
}

void ForgetSaveDate(const fs::path& storeFolder, std::string_view regNo) {
  SaveDates dates = ReadSaveDates(storeFolder);
  const auto found = dates.find(regNo);
  // Nothing is written when the number has no line, so a missing file is not created.
  if (found == dates.end()) return;
  dates.erase(found);
  WriteSaveDates(storeFolder, dates);
}

void RecordSaveDateQuietly(const fs::path& storeFolder, std::string_view regNo) {
  try {
    RecordSaveDate(storeFolder, regNo);
  } catch (const FileError&) {
  }
}

void ForgetSaveDateQuietly(const fs::path& storeFolder, std::string_view regNo) {
  try {
    ForgetSaveDate(storeFolder, regNo);
  } catch (const FileError&) {
  }
}

}  // namespace tessaline::store

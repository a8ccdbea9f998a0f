// The construction-condition definition lines over any bytes: no crash, and
// the split never yields more fields than the line has TABs plus one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dossier/condition_definitions.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto fields = tessaline::SplitConditionLine(text);
  if (fields.size() > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\t')) + 1) std::abort();
  for (const std::string& field : fields) {
    if (field.find('\t') != std::string::npos) std::abort();
    (void)tessaline::SplitConditionChoices(field);
  }
  const std::string code = fields.empty() ? std::string() : fields.front();
  for (const auto& line : tessaline::ConditionLinesOf(text, code))
    if (line.empty() || line.front() != code) std::abort();
  return 0;
}

#pragma once
// The converter started with QProcess: an argument list, the program folder
// in TESSALINE_HOME, and a blocking wait for its end (no polling).

#include "common/converter_starter.h"

namespace tessaline {

class QtConverterStarter : public ConverterStarter {
 public:
  ConverterOutcome Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& programFolder) override;
};

}  // namespace tessaline

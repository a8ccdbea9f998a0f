#pragma once
// The converter started as a child process without Qt (the command line and
// the core tests), through the platform's process start: its standard error
// becomes the messages, its exit status the outcome.

#include "common/converter_starter.h"

namespace tessaline::exchange {

class SpawnedConverter : public ConverterStarter {
 public:
  ConverterOutcome Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& programFolder) override;
};

}  // namespace tessaline::exchange

/*
 * Decodes the converter's command line and derives, from the chosen legacy file, the paths one run
 * of either conversion uses. ParseConverterCommand runs argument 1 through DecodeBlanks before it
 * checks the path. The two ...FilesFor functions only compose paths and touch no file.
 */
#include "converter/converter_command.h"

namespace tessaline::converter {

std::string DecodeBlanks(std::string_view argument) {
  static constexpr std::string_view kToken = "spacespacespace";
  std::string decoded;
  decoded.reserve(argument.size());
  for (std::size_t pos = 0;;) {
    const std::size_t found = argument.find(kToken, pos);
    // Appends the text before the token, or the whole rest once no token is left. For example,
    // "aspacespacespaceb" gives "a", then " ", then "b".
    decoded.append(argument.substr(pos, found == std::string_view::npos ? std::string_view::npos : found - pos));
    if (found == std::string_view::npos) break;
    decoded.push_back(' ');
    pos = found + kToken.size();
  }
  return decoded;
}

std::optional<ConverterCommand> ParseConverterCommand(std::span<const std::string> arguments) {
  if (arguments.empty()) return std::nullopt;
  std::filesystem::path legacyFile(DecodeBlanks(arguments[0]));
  // A path ending in a separator has no filename, so it is refused like a relative one.
  if (!legacyFile.is_absolute() || !legacyFile.has_filename()) return std::nullopt;
  // Only the exact text "1" selects the new-technology conversion; "01" or " 1" do not.
  const bool newTech = arguments.size() > 1 && arguments[1] == "1";
  return ConverterCommand{newTech ? ConversionKind::NewTech : ConversionKind::Comparison, std::move(legacyFile)};
}

NewTechFiles NewTechFilesFor(const std::filesystem::path& legacyFile, const std::filesystem::path& converterFolder) {
  return {legacyFile, converterFolder / "Veltrosa.tmp", converterFolder / "Veltrosa.tm2"};
}

ComparisonFiles ComparisonFilesFor(const std::filesystem::path& legacyFile) {
  const std::filesystem::path folder = legacyFile.parent_path();
  return {folder / "CmpTech.id6", folder / "CmpTech.ct6", folder / "RegCmpIdx.tmp", folder / "RegCmpTech.tmp"};
}

}  // namespace tessaline::converter

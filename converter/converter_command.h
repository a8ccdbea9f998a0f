#pragma once
// The converter's command line and the files one run reads and writes.
// The main program passes the chosen legacy file's full path with every
// blank written as "spacespacespace" (argument 1), and "1" for the
// new-technology file or "2" for the comparison files (argument 2).

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessaline::converter {

enum class ConversionKind { NewTech, Comparison };

struct ConverterCommand {
  ConversionKind kind = ConversionKind::NewTech;
  std::filesystem::path legacyFile;  // decoded argument 1
};

// Argument 1 with every "spacespacespace" turned back into one blank. The
// path is the operating system's name (UTF-8), so the token is found byte by
// byte, not by Shift-JIS characters.
std::string DecodeBlanks(std::string_view argument);

// The command given the arguments after the program name: "1" as argument 2
// selects the new-technology conversion, anything else (or nothing) the
// comparison. Nothing when argument 1 is missing or, once decoded, not an
// absolute path: the converter never reads from the current folder.
std::optional<ConverterCommand> ParseConverterCommand(std::span<const std::string> arguments);

// A new-technology conversion reads a working copy of the chosen file made
// in the converter's own folder, after deleting earlier copies there.
struct NewTechFiles {
  std::filesystem::path source;       // the chosen file, whatever its name
  std::filesystem::path workingCopy;  // converter folder / "Veltrosa.tmp"
  std::filesystem::path oldCopy;      // converter folder / "Veltrosa.tm2", deleted too
};

NewTechFiles NewTechFilesFor(const std::filesystem::path& legacyFile, const std::filesystem::path& converterFolder);

// A comparison conversion reads the fixed names "CmpTech.id6" and
// "CmpTech.ct6" of the chosen file's folder, whatever file was chosen there,
// through working copies made in that folder.
struct ComparisonFiles {
  std::filesystem::path index;      // folder / "CmpTech.id6"
  std::filesystem::path lines;      // folder / "CmpTech.ct6"
  std::filesystem::path indexCopy;  // folder / "RegCmpIdx.tmp"
  std::filesystem::path linesCopy;  // folder / "RegCmpTech.tmp"
};

ComparisonFiles ComparisonFilesFor(const std::filesystem::path& legacyFile);

}  // namespace tessaline::converter

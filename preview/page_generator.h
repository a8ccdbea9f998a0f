#pragma once
// The preview page of the open dossier: a template from the program folder
// with every placeholder the generator knows filled from the dossier's
// current rows and from what the entry controls show, written as
// NewTech.htm beside the program (CP932, CR LF lines).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/program_folder.h"
#include "dossier/shown_dossier.h"

namespace tessaline::store {
class TDM1;
}

namespace tessaline::preview {

// Section tabs: 0 the whole dossier, 1 to 4 the sections.
constexpr int kSectionTabs = 5;

// "Template.htm" for tab 0, "Template<tab>.htm" for the others.
std::string TemplateFileName(int tab);

// The page: every substitution step in order on the template text. Reads
// the current rows of the open dossier and moves no cursor.
std::string BuildPage(std::string_view templateText, store::TDM1& dm, const ShownDossier& shown,
                      const ProgramFolder& folder);

// Why the tab's template cannot be used (UTF-8): it names the file.
std::string MissingTemplateText(const std::filesystem::path& templateFile);

// The page shown instead when the tab's template cannot be read: it names
// the file, so the user never mistakes an old page for the dossier.
std::string MissingTemplatePage(const std::filesystem::path& templateFile);

// The page of section tab `tab` built from its template in the program
// folder; nothing when the template cannot be read. Writes nothing.
std::optional<std::string> PreviewPage(const ProgramFolder& folder, int tab, store::TDM1& dm,
                                       const ShownDossier& shown);

// Builds the page of section tab `tab` and writes it crash-safely to
// NewTech.htm in the program folder; returns that file. A missing template
// gives MissingTemplatePage. Throws store::FileError when the output cannot
// be written.
std::filesystem::path WritePreviewPage(const ProgramFolder& folder, int tab, store::TDM1& dm,
                                       const ShownDossier& shown);

// NewTech.htm in the program folder.
std::filesystem::path PreviewPageFile(const ProgramFolder& folder);

}  // namespace tessaline::preview

#pragma once
// Text-level operations of the preview page: placeholder replacement, the
// line rule of the page text and the escaping of dossier texts (CP932).

#include <string>
#include <string_view>

namespace tessaline::preview {

// Replaces every occurrence of `from` left to right; the search resumes
// behind the inserted text, so inserted text is never searched again. An
// empty `to` deletes the occurrences.
std::string ReplaceAllText(std::string_view text, std::string_view from, std::string_view to);

// The page text as lines split at CR LF, a lone CR or a lone LF, joined
// again with CR LF after every line, the last one included. An empty text
// stays empty.
std::string JoinLinesCrLf(std::string_view text);

// A dossier text as HTML text: "&", "<", ">" and '"' become entities, so
// markup or a placeholder typed into a field shows as typed.
std::string EscapeHtml(std::string_view text);

// EscapeHtml, then every CR LF as "<BR>".
std::string EscapeHtmlWithBreaks(std::string_view text);

// "<%=" + name + "%>".
std::string Placeholder(std::string_view name);

}  // namespace tessaline::preview

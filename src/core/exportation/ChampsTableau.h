// Fields of the tables written for spreadsheets and R: CSV (RFC 4180 quoting) or TSV (tabs
// and line breaks inside a field become blanks), UTF-8. Shared by every export.
#pragma once

#include <string>
#include <string_view>

namespace morvix {

enum class FormatTableau { Csv, Tsv };

// Appends one field (UTF-8), preceded by the separator unless `premier`.
void AjouteChamp(std::string &ligne, std::string_view utf8, FormatTableau format, bool premier);

} // namespace morvix

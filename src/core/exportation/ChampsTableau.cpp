/*
 * Appends one field to a row. TSV turns tabs and line breaks into blanks; CSV leaves a field bare
 * unless it holds a comma, quote or line break.
 */
#include "exportation/ChampsTableau.h"

namespace morvix {

void AjouteChamp(std::string &ligne, std::string_view utf8, FormatTableau format, bool premier) {
    if (!premier)
        ligne += format == FormatTableau::Csv ? ',' : '\t';
    if (format == FormatTableau::Tsv) {
        for (char c : utf8)
            ligne += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        return;
    }
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        ligne.append(utf8);
        return;
    }
    ligne += '"';
    // A quote inside a quoted field is doubled, so a"b becomes "a""b".
    for (char c : utf8) {
        if (c == '"')
            ligne += '"';
        ligne += c;
    }
    ligne += '"';
}

} // namespace morvix

// The report pages' own texts (headings, column titles, the date of the header) in the
// interface's language. The French texts are the message ids: a program that speaks
// another language installs a translator once at start (the windows install theirs with
// their catalog); without one, as in morvix-cli, the pages are written in French.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvix {

// Translates a UTF-8 message id into Windows-1252 text.
using TraducteurRapport = std::string (*)(const char *idUtf8);

// Installs `traducteur` (null: the French ids). Install it before any page is built.
void DefinitTraducteurRapport(TraducteurRapport traducteur);

// The Windows-1252 text of the UTF-8 message id `idUtf8`.
std::string TexteRapport(const char *idUtf8);

// Marks a message id for the catalogs without translating it (tables of ids).
constexpr const char *MarqueTexteRapport(const char *idUtf8) { return idUtf8; }

// `modele` with %1 ... %9 replaced by `valeurs`; a placeholder without a value is kept.
std::string RemplitTexteRapport(std::string_view modele, const std::vector<std::string> &valeurs);

} // namespace morvix

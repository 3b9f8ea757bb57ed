// Starred-variable corpora: a line "**** *annee_1791 *orateur_Danton" opens a text and becomes
// "<annee=1791> <orateur=Danton>"; a line "-*theme" opens a thematic passage and becomes
// "<theme=theme>" ("-*cle_valeur" gives "<cle=valeur>"); every other line is copied, line
// ends included. UTF-8 or Windows-1252, detected. Depends on SortieImport.
#pragma once

#include "import/Import.h"

namespace morvix {

// Key given to a thematic mark without '_'.
inline constexpr const char *kCleTheme = "theme";

ResultatImport LitEtoile(const std::string &chemin, const OptionsImport &options,
                         SortieImport &sortie, const Annulation *annulation = nullptr);

// The tags of one starred or thematic line (without its line end) into `sortie`; false when
// the line is neither.
bool BalisesLigneEtoilee(std::string_view ligne, SortieImport &sortie);

} // namespace morvix

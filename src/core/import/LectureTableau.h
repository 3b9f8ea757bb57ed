// Spreadsheet tables (CSV or TSV, UTF-8 or Windows-1252): the first row names the columns,
// each further row is one document: a line of tags, one per column other than the text
// column ("<colonne=valeur>", names and values made fit for a tag), then the text. Quoted
// fields may hold separators, doubled quotes and line breaks. Depends on SortieImport.
#pragma once

#include "import/Import.h"

#include <vector>

namespace morvix {

// A row longer than this (a quote never closed, most likely) stops the reading.
inline constexpr size_t kLigneTableauMax = size_t{64} << 20;
inline constexpr size_t kColonnesTableauMax = 4096;

ResultatImport LitTableau(const std::string &chemin, const OptionsImport &options,
                          SortieImport &sortie, const Annulation *annulation = nullptr);

// The separator of a table whose first bytes are `debut`: the most frequent of tab, ';' and
// ',' outside quotes on the first row (tab, then ';', on a tie; ',' when none occurs).
char DetecteSeparateur(std::string_view debut);

// Splits a table held in memory into rows of fields (tests and small tables).
std::vector<std::vector<std::string>> LignesTableau(std::string_view texte, char separateur);

} // namespace morvix

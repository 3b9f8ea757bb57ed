// The lexical table of a partition for other tools: forms (then repeated segments and
// groups, when asked) by parts, written as CSV/TSV with a header, or as Matrix Market
// (PREFIX.mtx, with the row names in PREFIX.lignes.txt and the part labels in
// PREFIX.colonnes.txt, one a line), which R's Matrix::readMM, Python and spreadsheets read.
// Names are UTF-8. Depends on partitions and groups.
#pragma once

#include "exportation/ChampsTableau.h"
#include "partitions/Partition.h"
#include "util/Annulation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvix {

class Tgen;

struct LigneTableLexicale {
    std::string nom;                   // Windows-1252
    std::vector<FrqNonNulle> cellules; // non-zero (part, frequency), ascending part
};

struct TableLexicale {
    std::vector<std::string> colonnes; // part labels, Windows-1252
    std::vector<LigneTableLexicale> lignes;
    int64_t nbNonNulles = 0;
    bool annule = false;
};

// Rows: the forms whose frequency in the base is at least `frqMin`, in code order; then,
// with `segments`, the attached repeated segments of at least that frequency; then each
// group. Frequencies are those of the partition window (Partition::FrqPartiesNonNulles for
// forms and segments, the group's occurrences for groups).
TableLexicale ConstruitTableLexicale(const Partition &partition, int32_t frqMin, bool segments,
                                     const std::vector<const Tgen *> &groupes = {},
                                     const Annulation *annulation = nullptr);

// The table as text: a header ("forme" then the labels) and one row per line, every cell.
std::string TexteTableLexicale(const TableLexicale &table, FormatTableau format);

// Writes the three Matrix Market files, each under a temporary name renamed once complete;
// false with `erreur` (naming the file) when one cannot be written.
bool EcritMatrixMarket(const TableLexicale &table, const std::string &prefixe, std::string &erreur);

// Writes `texte` into `chemin` under a temporary name renamed once complete.
bool EcritFichierTexte(const std::string &chemin, std::string_view texte, std::string &erreur);

} // namespace morvix

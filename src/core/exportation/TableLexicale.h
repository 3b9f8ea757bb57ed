// The lexical table of a partition for other tools: forms (or the lemmas of a lemmatisation)
// by parts, then repeated segments and groups when asked, written as CSV/TSV with a header,
// or as Matrix Market (PREFIX.mtx, with the row names in PREFIX.lignes.txt and the part
// labels in PREFIX.colonnes.txt, one a line), which R's Matrix::readMM, Python and
// spreadsheets read. Names are UTF-8. Depends on partitions, groups and lemmes.
#pragma once

#include "exportation/ChampsTableau.h"
#include "partitions/Partition.h"
#include "util/Annulation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvix {

class Lemmatisation;
class Tgen;
enum class Categorie : uint8_t;

struct LigneTableLexicale {
    std::string nom;                   // Windows-1252
    std::vector<FrqNonNulle> cellules; // non-zero (part, frequency), ascending part
};

struct TableLexicale {
    std::string entete = "forme";      // the header of the names' column
    std::vector<std::string> colonnes; // part labels, Windows-1252
    std::vector<LigneTableLexicale> lignes;
    int64_t nbNonNulles = 0;
    bool annule = false;
};

struct OptionsTableLexicale {
    int32_t frqMin = 1;    // rows of forms, lemmas and segments: frequency in the base at least
    bool segments = false; // the attached repeated segments
    std::vector<const Tgen *> groupes; // one row each, named after the group
    // Lemmas instead of forms: the lemma decided for each occurrence, counting only the
    // occurrences of `categories` (every category when empty).
    const Lemmatisation *lemmes = nullptr;
    std::vector<Categorie> categories;
    const Annulation *annulation = nullptr;
};

// Rows: the forms of at least `frqMin` occurrences in code order, or with `lemmes` the
// lemmas in the code order of the lemmatised base with these categories (the same rows and
// cells as the table of that base); then the attached repeated segments; then each group.
// Frequencies are those of the partition window (Partition::FrqPartiesNonNulles for forms
// and segments, the group's occurrences for groups).
TableLexicale ConstruitTableLexicale(const Partition &partition,
                                     const OptionsTableLexicale &options);

// The table as text: a header (`entete` then the labels) and one row per line, every cell.
std::string TexteTableLexicale(const TableLexicale &table, FormatTableau format);

// Writes the three Matrix Market files, each under a temporary name renamed once complete;
// false with `erreur` (naming the file) when one cannot be written.
bool EcritMatrixMarket(const TableLexicale &table, const std::string &prefixe, std::string &erreur);

// Writes `texte` into `chemin` under a temporary name renamed once complete.
bool EcritFichierTexte(const std::string &chemin, std::string_view texte, std::string &erreur);

} // namespace morvix

// The tables of a classification as tab-separated texts (a header line, then one line per
// row, each ended by "\n"), shared by the command line, the window's exports and the report:
// the classes, the dendrogram, the profiles, the typical segments and the segment-to-class
// table. Texts are Windows-1252. Depends on base (charg1).
#pragma once

#include "classification/Classification.h"

#include <string>
#include <string_view>

namespace morvix {

class charg1;

// The caption of a profile element's kind: "active", "supplémentaire", "balise" (UTF-8).
const char *LibelleType(TypeElement type);

// classe, segments, pourcentage (of the classified segments).
std::string TsvClasses(const ResultatClassification &r);
// noeud, tete, queue, segments, chi2, valeur_propre: one line per inner node in the order of
// the splits; nodes are numbered as NoeudClassification::numero.
std::string TsvDendrogramme(const ResultatClassification &r);
// One class's profile lines (every class's when `classe` is 0), with the class first.
std::string TsvProfils(const charg1 &base, const ResultatClassification &r, int32_t classe = 0);
// One class's typical segments ranked (every class's when `classe` is 0): classe, rang,
// segment (1-based), score, texte.
std::string TsvSegmentsTypes(const charg1 &base, const ResultatClassification &r,
                             int32_t classe = 0);
// segment (1-based), debut, fin (positions, end excluded), formes, classe (0: not classified).
std::string TsvSegments(const ResultatClassification &r);

// The report page: the options, the classes, the dendrogram, and for each class its profile
// and its first `segmentsTypes` typical segments; Windows-1252, HTML-escaped.
std::string PageClassification(const charg1 &base, const ResultatClassification &r,
                               std::string_view titre, int32_t segmentsTypes = 20);

// The morvix-cli command line that computes the same classification (LigneCommande).
std::string CommandeClassification(const charg1 &base, const ResultatClassification &r);

// Numbers as the tables write them.
std::string FormatPourcentage(double x); // two decimals
std::string FormatChi2(double x);        // four decimals
std::string FormatProba(double x);       // four significant digits

} // namespace morvix

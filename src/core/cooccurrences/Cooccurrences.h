// Co-occurrences: the forms specific to the neighbourhood of a pole (a form, a group, a
// repeated segment, a pattern), by the hypergeometric specificity model with the
// neighbourhood as the sub-corpus. The result is computed once; the window's model, the
// command line and the report page present it. Texts are Windows-1252 bytes.
// Depends on base (charg1), groups (Tgen), partitions (the specificity model, key codes).
#pragma once

#include "groups/Tgen.h"
#include "util/Annulation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvix {

class charg1;
class PoleCooc;

inline constexpr int32_t kFenetreDefaut = 10;
inline constexpr int32_t kFenetreMax = 1000;
inline constexpr int32_t kCofrqDefaut = 2;
inline constexpr int32_t kSeuilCoocDefaut = 5; // percent
inline constexpr const char *kDelimiteursPhrase = ".!?";

// What the co-occurrents are computed with; checked where it is built (CLI, window).
struct OptionsCooccurrences {
    int32_t fenetre = kFenetreDefaut; // forms before and after each occurrence, 1..kFenetreMax
    bool phrase = false;              // the neighbourhood stops at a sentence delimiter
    std::string delimiteurs = kDelimiteursPhrase; // sentence delimiters, one character each
    std::vector<int32_t> clesFrontiere;      // key type codes whose tags stop the neighbourhood
    int32_t cofrqMin = kCofrqDefaut;         // rows need at least this co-frequency
    double seuil = kSeuilCoocDefaut / 100.0; // probability threshold of the coefficient
    bool negatifs = false;       // also list the forms that avoid the pole, in a second block
    bool nonSpecifiques = false; // also list the forms of coefficient 0
    const Annulation *annulation = nullptr;
    // About a hundred calls over the computation; the argument is 0.
    std::function<void(int32_t)> progression;
};

// One co-occurrent: its code, base frequency F, co-frequency f, number n of pole
// occurrences whose neighbourhood holds it, mean smallest distance in forms to such an
// occurrence, and its specificity coefficient in the neighbourhood.
struct Cooccurrent {
    int32_t code = 0;
    int32_t F = 0;
    int32_t f = 0;
    int32_t n = 0;
    double distance = 0;
    int32_t coeff = 0;
};

struct ResultatCooccurrences {
    int32_t T = 0;                 // form occurrences of the base (Nbocc)
    int32_t t = 0;                 // form occurrences of the neighbourhood
    int32_t nbOccurrencesPole = 0; // occurrences of the pole (its distinct positions)
    // Rows shown: the first block (coefficients >= 0) by coefficient descending, then the
    // negative block, most negative first; ties by co-frequency descending, then code.
    std::vector<Cooccurrent> lignes;
    int32_t nbPremierBloc = 0; // rows of the first block
    bool annule = false;       // cancelled: nothing else is filled
};

// The co-occurrents of the pole. The neighbourhood of an occurrence is the `fenetre` forms
// before and after its span (other pole occurrences count as forms there), cut at the first
// boundary: a sentence delimiter (a sign of `delimiteurs`) with `phrase`, a tag of a named
// key. The neighbourhood of the pole is their union, each position once, without the
// positions that belong to the pole (PoleCooc).
ResultatCooccurrences CalculeCooccurrences(const charg1 &base, const PoleCooc &pole,
                                           const OptionsCooccurrences &options);
// The same, the pole read from the base first.
ResultatCooccurrences CalculeCooccurrences(const charg1 &base, const Tgen &pole,
                                           const OptionsCooccurrences &options);

// The key type codes named in `noms` (separated by commas, blanks around names ignored).
// False with `inconnue` set to the first name that is no key of the base.
bool ClesDepuisNoms(const charg1 &base, std::string_view noms, std::vector<int32_t> &codes,
                    std::string &inconnue);

// The mean distance as shown and printed: two decimals, a point.
std::string TexteDistance(double distance);

// The columns of the list and of the printed table.
enum class ColonneCooc { Forme, F, f, n, Distance, Coeff };

// Row indexes of `resultat` in the order of a column: forms in alphabetical order, numbers
// ascending, reversed when `descendant`; ties keep the rows' own order.
std::vector<int32_t> OrdreCooccurrents(const charg1 &base, const ResultatCooccurrences &resultat,
                                       ColonneCooc colonne, bool descendant);

} // namespace morvix

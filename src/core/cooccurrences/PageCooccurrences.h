// The texts of a co-occurrence result beside its rows: the parameters it was computed with
// and its page of the report. Windows-1252. Depends on cooccurrences and report (the page
// header).
#pragma once

#include "cooccurrences/Cooccurrences.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace morvix {

class charg1;

// "Fenêtre : 10 ; Délimiteurs de phrase : .!? ; Frontières : auteur ; Cofréquence
// minimale : 2 ; Seuil : 5 %", with the blocks asked for at the end.
std::string TexteParametresCooc(const charg1 &base, const OptionsCooccurrences &options);

// What the report records to make the result again: the morvix-cli arguments that print the
// same rows for a pole of one form (empty for other poles, or with the non-specific rows,
// which the command line does not list), else the title and the parameters in words.
std::vector<std::string> ArgumentsCooccurrences(const charg1 &base, const Tgen &pole,
                                                const OptionsCooccurrences &options);
std::string ParametresEnMots(const charg1 &base, const Tgen &pole,
                             const OptionsCooccurrences &options);

// "Cooccurrences de : " and the pole's name.
std::string TitreCooccurrences(const std::string &nomPole);

struct InfoPageCooc {
    std::string nomBase; // Windows-1252
    std::string nomPole; // Windows-1252
    std::time_t date = std::time(nullptr);
};

// The report page: the header table, the title, the parameters, T, t and the pole's
// occurrences, then the rows in `ordre` (row indexes; the result's own order when empty),
// coefficients in red (over-use) or blue (under-use). Texts are escaped for HTML.
std::string PageHtmlCooccurrences(const charg1 &base, const ResultatCooccurrences &resultat,
                                  const OptionsCooccurrences &options, const InfoPageCooc &info,
                                  const std::vector<int32_t> &ordre = {});

// Stem of the pages' file names in the report ("cooc.html", "cooc2.html", ...).
inline constexpr const char *kSouchePageCooc = "cooc";

} // namespace morvix

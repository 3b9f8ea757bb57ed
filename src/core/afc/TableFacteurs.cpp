/*
 * Turns a TListePoints into the factor table of the report, with one row per part. The row text
 * comes from LibellesParties; the columns are ident, mass, distance, then three blocks of NbFact
 * columns (coordinates, contributions, squared cosines). TexteFacteurs formats each cell with the
 * decimals of its block through TexteFixe. PageTableFacteurs lays those cells out as an HTML page.
 * The eigenvalue bars and the image caption are built separately from the eigenvalues and the
 * partition.
 */
#include "afc/TableFacteurs.h"

#include "afc/TListePoints.h"
#include "base/charg1.h"
#include "partitions/Partition.h"
#include "report/RapportOutils.h"
#include "report/TextesRapport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace morvix {

// With `identifiants`, each part is named by its value in partition.Valeurs, otherwise by its
// label.
std::vector<std::string> LibellesParties(const Partition &partition, bool identifiants) {
    std::vector<std::string> l(static_cast<size_t>(partition.NbParties));
    for (int32_t j = 0; j < partition.NbParties; ++j)
        l[static_cast<size_t>(j)] = identifiants
                                        ? std::to_string(partition.Valeurs[static_cast<size_t>(j)])
                                        : std::string(partition.Libelle(j));
    return l;
}

std::string TexteFixe(double valeur, int32_t decimales) {
    char s[64];
    if (!std::isfinite(valeur))
        return std::isnan(valeur) ? "NAN" : (valeur > 0 ? "INF" : "-INF");
    // From 1e8 in magnitude, scientific notation is used instead of a long run of digits.
    if (std::fabs(valeur) >= 1e8) {
        std::snprintf(s, sizeof s, "%.7E", valeur);
        return s;
    }
    // Round to 8 significant digits first, then show the decimals asked for.
    std::snprintf(s, sizeof s, "%.7e", valeur);
    const double arrondi = std::strtod(s, nullptr);
    std::snprintf(s, sizeof s, "%.*f", decimales, arrondi);
    // No "-0.00".
    if (s[0] == '-' && std::strtod(s, nullptr) == 0)
        return s + 1;
    return s;
}

int32_t NbColonnesFacteurs(const TListePoints &points) { return 3 + 3 * points.NbFact; }

std::string TitreColonneFacteurs(const TListePoints &points, int32_t colonne) {
    switch (colonne) {
    case 0:
        return TexteRapport("Ident.");
    case 1:
        return TexteRapport("Masse");
    case 2:
        return TexteRapport("Distance");
    default: {
        // Three blocks: coordinates, contributions, squared cosines (Windows-1252 "²").
        static constexpr const char *kBlocs[] = {" coord", " ctr", " cos\xB2"};
        // Example with NbFact = 2: column 7 gives k = 4, factor 4 % 2 + 1 = 1, block 4 / 2 = 2, so
        // "F1 cos²". The block is capped at 2, and the max guards the division when NbFact is 0.
        const int32_t k = colonne - 3;
        return "F" + std::to_string(k % points.NbFact + 1) +
               kBlocs[std::min(k / std::max(points.NbFact, 1), 2)];
    }
    }
}

std::string PageTableFacteurs(const TListePoints &points, const std::vector<std::string> &libelles,
                              const std::string &titre, const std::string &entete) {
    std::string page = "<html>\n<head><title>";
    AjouteHtmlEchappe(page, titre);
    page += "</title></head>\n<body bgcolor=#ffffff>\n<CENTER><H3>";
    AjouteHtmlEchappe(page, titre);
    // Titles and cells are escaped, but `entete` is inserted as it is, so it may carry markup.
    page += "</H3></CENTER><br>\n" + entete + "<br>\n<TABLE BORDER=1>\n<TR>";
    const int32_t colonnes = NbColonnesFacteurs(points);
    for (int32_t c = 0; c < colonnes; ++c) {
        page += "<TH>";
        AjouteHtmlEchappe(page, TitreColonneFacteurs(points, c));
        page += "</TH>";
    }
    page += "</TR>\n";
    for (int32_t l = 0; l < points.NbPoints; ++l) {
        page += "<TR>";
        for (int32_t c = 0; c < colonnes; ++c) {
            page += c == 0 ? "<TD>" : "<TD ALIGN=RIGHT>";
            AjouteHtmlEchappe(page, TexteFacteurs(points, libelles, l, c));
            page += "</TD>";
        }
        page += "</TR>\n";
    }
    page += "</TABLE>\n</body>\n</html>\n";
    return page;
}

// Columns follow TitreColonneFacteurs from column 1: mass, distance, then Fact[colonne − 3].
double ValeurFacteurs(const TListePoints &points, int32_t ligne, int32_t colonne) {
    const auto j = static_cast<size_t>(ligne);
    if (colonne == 1)
        return points.Masse[j];
    if (colonne == 2)
        return points.Distance[j];
    return points.Fact[static_cast<size_t>(colonne - 3)][j];
}

std::string TexteFacteurs(const TListePoints &points, const std::vector<std::string> &libelles,
                          int32_t ligne, int32_t colonne) {
    // The ident column shows the part's label, or nothing when there are fewer labels than rows.
    if (colonne == 0)
        return static_cast<size_t>(ligne) < libelles.size() ? libelles[static_cast<size_t>(ligne)]
                                                            : std::string();
    int32_t decimales = 3;
    if (colonne >= 3) {
        const int32_t bloc = (colonne - 3) / points.NbFact;
        // Mass and distance get 3 decimals, contributions 1, and coordinates and squared cosines
        // 2.
        decimales = bloc == 1 ? 1 : 2;
    }
    return TexteFixe(ValeurFacteurs(points, ligne, colonne), decimales);
}

std::vector<BarreValeurPropre> BarresValeursPropres(const std::vector<int64_t> &valeurs) {
    std::vector<BarreValeurPropre> b;
    // Bars go from the last factor to the first, each labelled with its 1-based factor number.
    for (size_t i = valeurs.size(); i-- > 0;)
        b.push_back({std::to_string(i + 1), valeurs[i]});
    return b;
}

std::string CommentaireImageAfc(const Partition &partition, const std::string &titre,
                                bool histogramme, std::time_t t) {
    const charg1 &base = partition.Base();
    const std::string cle = base.RetourneGraphie(partition.Cle, false);
    std::string c = "<CENTER><H3>" +
                    (histogramme ? TexteRapport("Histogramme des valeurs propres") : titre) +
                    "</H3></CENTER><br>";
    c += EnteteRapport(base.NomBase(), &cle, t);
    c += TexteRapport("Nombre de parties : ") + std::to_string(partition.NbParties) + "<br>\n";
    c += "<br>\n";
    return c;
}

} // namespace morvix

/*
 * Turns a co-occurrence computation's options and rows into report texts: a one-line parameter
 * summary, command-line arguments that can reproduce a one-form pole's rows, and an HTML page.
 * TexteParametresCooc feeds both ParametresEnMots and the page header. pourcent formats the
 * threshold the same way for the summary and for the arguments, so the two agree.
 */
#include "cooccurrences/PageCooccurrences.h"

#include "base/charg1.h"
#include "partitions/TextesPartition.h"
#include "report/RapportOutils.h"
#include "report/TextesRapport.h"

#include <charconv>
#include <cmath>

namespace morvix {

namespace {

// Converts a probability to a percentage with at most four decimals: a seuil of 0.05 gives
// round(50000) / 1e4 = 5. to_chars writes the shortest form, so there are no trailing zeros, and
// it always uses a point whatever the locale.
std::string pourcent(double seuil) {
    char texte[32];
    // Rounded first: 0.07 * 100 is 7.000000000000001.
    const auto fin = std::to_chars(texte, texte + sizeof texte, std::round(seuil * 1e6) / 1e4);
    return std::string(texte, fin.ptr);
}

} // namespace

std::string TexteParametresCooc(const charg1 &base, const OptionsCooccurrences &options) {
    std::string texte = TexteRapport("Fenêtre : ") + std::to_string(options.fenetre);
    if (options.phrase)
        texte += TexteRapport(" ; Délimiteurs de phrase : ") + options.delimiteurs;
    if (!options.clesFrontiere.empty()) {
        texte += TexteRapport(" ; Frontières : ");
        // Each key's graphy is preceded by ", " except the first, so a single key prints bare.
        for (size_t i = 0; i < options.clesFrontiere.size(); ++i)
            texte += (i > 0 ? ", " : "") +
                     std::string(base.RetourneGraphie(options.clesFrontiere[i], false));
    }
    texte += TexteRapport(" ; Cofréquence minimale : ") + std::to_string(options.cofrqMin);
    texte += TexteRapport(" ; Seuil : ") + pourcent(options.seuil) + " %";
    if (options.nonSpecifiques)
        texte += TexteRapport(" ; Formes non spécifiques");
    if (options.negatifs)
        texte += TexteRapport(" ; Spécificités négatives");
    return texte;
}

std::vector<std::string> ArgumentsCooccurrences(const charg1 &base, const Tgen &pole,
                                                const OptionsCooccurrences &options) {
    // Only a pole of exactly one item that is a form (a code below Nbform) can be named on the
    // command line by its graphy. Segment or key poles, several items, or asking for non-specific
    // rows all give no arguments.
    if (pole.Items.size() != 1 || pole.Items.front() < 0 || pole.Items.front() >= base.Nbform() ||
        options.nonSpecifiques)
        return {};
    // The base is passed as its name with ".par" appended, and the pole as its graphy.
    std::vector<std::string> a = {"cooccurrences", base.NomBase() + ".par",
                                  base.RetourneGraphie(pole.Items.front(), false), "--fenetre",
                                  std::to_string(options.fenetre)};
    if (options.phrase) {
        a.push_back("--phrase");
        a.push_back("--delims");
        a.push_back(options.delimiteurs);
    }
    if (!options.clesFrontiere.empty()) {
        std::string cles;
        for (int32_t code : options.clesFrontiere)
            cles += (cles.empty() ? "" : ",") + std::string(base.RetourneGraphie(code, false));
        a.push_back("--frontiere");
        a.push_back(cles);
    }
    a.push_back("--cofrq");
    a.push_back(std::to_string(options.cofrqMin));
    a.push_back("--seuil");
    // The threshold goes out in percent, the same text as in the summary.
    a.push_back(pourcent(options.seuil));
    // Non-specific rows need no flag here, since that case already returned no arguments.
    if (options.negatifs)
        a.push_back("--negatifs");
    return a;
}

std::string ParametresEnMots(const charg1 &base, const Tgen &pole,
                             const OptionsCooccurrences &options) {
    return TitreCooccurrences(pole.Nom) + " ; " + TexteParametresCooc(base, options);
}

std::string TitreCooccurrences(const std::string &nomPole) {
    return TexteRapport("Cooccurrences de : ") + nomPole;
}

std::string PageHtmlCooccurrences(const charg1 &base, const ResultatCooccurrences &resultat,
                                  const OptionsCooccurrences &options, const InfoPageCooc &info,
                                  const std::vector<int32_t> &ordre) {
    // The title is escaped once and used both in the head's title element and in the body.
    const std::string titre = EchappeHtml(TitreCooccurrences(info.nomPole));
    std::string page = "<html>\n<head><title>" + titre +
                       "</title></head>\n<body bgcolor=#ffffff>\n" +
                       EnteteRapport(EchappeHtml(info.nomBase), nullptr, info.date) + titre +
                       "<br>\n" + EchappeHtml(TexteParametresCooc(base, options)) + "<br>\n";
    // T, t and the pole's occurrence count come straight from the result.
    page += "T = " + std::to_string(resultat.T) + ", t = " + std::to_string(resultat.t) +
            TexteRapport(", occurrences du pôle : ") + std::to_string(resultat.nbOccurrencesPole) +
            "<br>\n";
    page += "<table border=1><font size=-2>\n<tr><td>" + TexteRapport("Forme") +
            "<td>F<td>f<td>n<td>" + TexteRapport("Distance") + "<td>" + TexteRapport("Coeff.") +
            "\n";
    // Appends one table row of six cells. The coefficient cell's font colour depends on its sign,
    // and every variant opens a font tag that the closing "</font>" matches.
    auto ligne = [&](const Cooccurrent &r) {
        page += "<tr><td>";
        AjouteHtmlEchappe(page, base.RetourneGraphie(r.code, false));
        page += "<td align=right>" + std::to_string(r.F);
        page += "<td align=right>" + std::to_string(r.f);
        page += "<td align=right>" + std::to_string(r.n);
        page += "<td align=right>" + TexteDistance(r.distance);
        // Over-use in red, under-use in blue, as every specificity display.
        page += r.coeff > 0   ? "<td align=right><font color=#ff0000>"
                : r.coeff < 0 ? "<td align=right><font color=#0000ff>"
                              : "<td align=right><font>";
        page += TexteCoeffPageListe(r.coeff) + "</font>\n";
    };
    // With an empty ordre the rows follow the result's own order; indexes from ordre that fall
    // outside the rows are skipped rather than read.
    if (ordre.empty())
        for (const Cooccurrent &r : resultat.lignes)
            ligne(r);
    else
        for (int32_t i : ordre)
            if (i >= 0 && static_cast<size_t>(i) < resultat.lignes.size())
                ligne(resultat.lignes[static_cast<size_t>(i)]);
    // Closes the font and table opened with the header row.
    page += "</font></table>\n</body>\n</html>";
    return page;
}

} // namespace morvix

/*
 * Reads a starred-variable corpus in 1 MiB chunks. Starred and thematic lines become tags on the
 * SortieImport, and every other line is copied as text. A line's kind is settled once its first
 * four bytes are in. A text line is then passed on in pieces, so memory stays bounded, while a
 * starred line is held whole and fails beyond 1 MiB. Each starred line counts as one text in
 * nbUnites.
 */
#include "import/LectureEtoile.h"

#include "import/OuvertureSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace morvix {

namespace {

// A starred line longer than this is not one a researcher wrote.
constexpr size_t kLigneEtoileeMax = size_t{1} << 20;
// Size of each read, and the length past which a text line still waiting for its '\n' is flushed.
constexpr size_t kMorceau = size_t{1} << 20;

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// "*cle_valeur" (stars already removed) as a key and a value; "cle" alone is its own value.
void variable(std::string_view nom, std::string_view cleDefaut, SortieImport &sortie) {
    // "annee_1791" gives key "annee" and value "1791". Without an inner '_' ("orateur", "_x",
    // "x_"), the whole name is the value and, when cleDefaut is empty, the key as well.
    const size_t souligne = nom.find('_');
    if (souligne == std::string_view::npos || souligne == 0 || souligne + 1 == nom.size())
        sortie.Balise(cleDefaut.empty() ? nom : cleDefaut, nom);
    else
        sortie.Balise(nom.substr(0, souligne), nom.substr(souligne + 1));
}

bool etoilee(std::string_view debut) { return debut.substr(0, 4) == "****"; }
bool thematique(std::string_view debut) { return debut.substr(0, 2) == "-*"; }

} // namespace

bool BalisesLigneEtoilee(std::string_view ligne, SortieImport &sortie) {
    while (!ligne.empty() && blanc(ligne.back()))
        ligne.remove_suffix(1);
    if (etoilee(ligne)) {
        // Stars past the fourth are skipped, so "*****  *a_1" reads like "**** *a_1".
        size_t i = 4;
        while (i < ligne.size() && ligne[i] == '*')
            ++i;
        while (i < ligne.size()) {
            while (i < ligne.size() && blanc(ligne[i]))
                ++i;
            size_t j = i;
            while (j < ligne.size() && !blanc(ligne[j]))
                ++j;
            std::string_view mot = ligne.substr(i, j - i);
            // Only words starting with '*' are variables; other words on a starred line are
            // dropped, and a lone "*" gives nothing.
            if (!mot.empty() && mot.front() == '*') {
                while (!mot.empty() && mot.front() == '*')
                    mot.remove_prefix(1);
                if (!mot.empty())
                    variable(mot, {}, sortie);
            }
            i = j;
        }
        return true;
    }
    if (thematique(ligne)) {
        // The first word after "-*" is a variable keyed kCleTheme; the rest of the line, past its
        // blanks, goes on as text: "-*guerre la suite" gives <theme=guerre> then "la suite".
        std::string_view reste = ligne.substr(2);
        size_t j = 0;
        while (j < reste.size() && !blanc(reste[j]))
            ++j;
        if (j > 0)
            variable(reste.substr(0, j), kCleTheme, sortie);
        while (j < reste.size() && blanc(reste[j]))
            ++j;
        sortie.Texte(reste.substr(j));
        return true;
    }
    return false;
}

ResultatImport LitEtoile(const std::string &chemin, const OptionsImport &options,
                         SortieImport &sortie, const Annulation *annulation) {
    ResultatImport r;
    bool utf8 = false;
    // On failure OuvreSource has already filled `r`; on success it says whether the source is
    // UTF-8.
    const FluxSource f = OuvreSource(chemin, "le fichier", options, annulation, utf8, r);
    if (!f)
        return r;
    sortie.SourceUtf8(utf8);
    std::string morceau(kMorceau, '\0');
    // The line being read; a text line is passed on in pieces, so only a starred line is
    // ever held whole.
    std::string ligne;
    bool debutLigne = true, texte = false;
    int64_t numero = 1;
    // Closes the current line. A line never classified (under four bytes, such as "-*a") has texte
    // false, so BalisesLigneEtoilee still decides. Only a starred line counts a text. `saut` is
    // false for a last line without '\n'.
    auto finLigne = [&](bool saut) {
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        if (!texte) {
            if (BalisesLigneEtoilee(ligne, sortie)) {
                if (etoilee(ligne))
                    ++r.nbUnites;
            } else {
                sortie.Texte(ligne);
            }
        } else {
            sortie.Texte(ligne);
        }
        if (saut)
            sortie.SautLigne();
        ligne.clear();
        debutLigne = true;
        texte = false;
        ++numero;
    };
    size_t n;
    while ((n = std::fread(morceau.data(), 1, morceau.size(), f.get())) > 0) {
        // Cancellation is looked at once per chunk read.
        if (Annulee(annulation)) {
            r.annule = true;
            return r;
        }
        std::string_view reste(morceau.data(), n);
        while (!reste.empty()) {
            const size_t lf = reste.find('\n');
            const std::string_view part = reste.substr(0, lf);
            ligne.append(part);
            // Classified once: later chunks of the same line never re-test it.
            if (debutLigne && ligne.size() >= 4) {
                debutLigne = false;
                texte = !etoilee(ligne) && !thematique(ligne);
            }
            if (lf == std::string_view::npos) {
                // A long text line is flushed whenever a chunk leaves it past 1 MiB without a line
                // end.
                if (texte && ligne.size() > kMorceau) {
                    // Keep a final CR back: it may be the first half of a CR LF.
                    const size_t garde = ligne.back() == '\r' ? 1 : 0;
                    sortie.Texte(std::string_view(ligne).substr(0, ligne.size() - garde));
                    ligne.erase(0, ligne.size() - garde);
                } else if (!texte && ligne.size() > kLigneEtoileeMax) {
                    r.ok = false;
                    r.message = "le fichier " + chemin + " ne peut être lu : la ligne " +
                                std::to_string(numero) + " (variables étoilées) dépasse 1 Mo";
                    return r;
                }
                break;
            }
            finLigne(true);
            reste.remove_prefix(lf + 1);
        }
    }
    if (std::ferror(f.get())) {
        r.ok = false;
        r.message = "le fichier " + chemin + " ne peut être lu : " + std::strerror(errno);
        return r;
    }
    // A last line without '\n' is still closed, with no line break added.
    if (!ligne.empty())
        finLigne(false);
    // The counts are taken only after Termine, once the output is complete.
    sortie.Termine();
    r.nbRemplaces = sortie.NbRemplaces();
    r.nbEspaces = sortie.NbEspaces();
    return r;
}

} // namespace morvix

/*
 * Builds a partition's lexical table row by row: forms or lemmas, then the attached segments when
 * asked, then one row per group. Each row keeps only its non-zero (part, frequency) cells, and
 * nbNonNulles totals them. The table is then written either densely as CSV/TSV, with each row
 * expanded to every column, or sparsely as Matrix Market, with names in side files. Every file is
 * opened, written and validated through FichierRemplace. Long loops poll the cancellation and
 * return the table marked annule.
 */
#include "exportation/TableLexicale.h"

#include "base/charg1.h"
#include "groups/Tgen.h"
#include "lemmes/BaseLemmatisee.h"
#include "lemmes/Lemmes.h"
#include "util/Encoding.h"
#include "util/FichierRemplace.h"

#include <algorithm>

namespace morvix {

namespace {

// The lemma rows: per part, its spans are scanned into one counter per lemma, whose touched
// cells are then appended to their rows, so rows come by ascending part in one pass over the
// text and memory stays proportional to the non-zero cells. As for forms, the text before
// the first tag counts in the first span's part.
bool ajouteLemmes(const Partition &partition, const OptionsTableLexicale &options,
                  TableLexicale &t) {
    const Lemmatisation &lemmes = *options.lemmes;
    const auto lemmeOcc = lemmes.LemmesOccurrences();
    const auto categorieOcc = lemmes.CategoriesOccurrences();
    // An occurrence counts when it has a lemma (code 0 or more) and its category is kept by
    // options.categories.
    auto compte = [&](size_t p) {
        return lemmeOcc[p] >= 0 && CategorieGardee(options.categories, categorieOcc[p]);
    };
    std::vector<int32_t> frq(static_cast<size_t>(lemmes.NbLemmes()), 0);
    for (size_t p = 0; p < lemmeOcc.size(); ++p)
        if (compte(p))
            ++frq[static_cast<size_t>(lemmeOcc[p])];
    // Lemmas under frqMin are given frequency 0 before the order is computed.
    for (int32_t &f : frq)
        if (f < options.frqMin)
            f = 0;
    const std::vector<int32_t> ordre = OrdreCodesLemmes(LemmesAlphabetiques(lemmes, frq), frq);
    std::vector<int32_t> ligne(frq.size(), -1);
    // premiere marks where the lemma rows begin, so only their cells are added to nbNonNulles at
    // the end.
    const size_t premiere = t.lignes.size();
    // ligne maps a lemma code to its row, or -1 for a lemma not in ordre; the counting below skips
    // lemmas without a row.
    for (int32_t l : ordre) {
        ligne[static_cast<size_t>(l)] = static_cast<int32_t>(t.lignes.size());
        t.lignes.push_back({std::string(lemmes.Lemme(l)), {}});
    }

    // Spans are grouped by part so that each part's counts are complete before its cells are
    // written, keeping every row's cells in ascending part order.
    std::vector<std::vector<int32_t>> tranchesDePartie(static_cast<size_t>(partition.NbParties));
    for (int32_t s = 0; s < partition.NbTranches; ++s)
        tranchesDePartie[static_cast<size_t>(partition.Tranches[static_cast<size_t>(s)].Partie)]
            .push_back(s);
    std::vector<int32_t> compteur(frq.size(), 0);
    std::vector<int32_t> touches;
    for (int32_t q = 0; q < partition.NbParties; ++q) {
        touches.clear();
        for (int32_t s : tranchesDePartie[static_cast<size_t>(q)]) {
            if (Annulee(options.annulation))
                return false;
            // The first span starts at 0, so text before the first tag counts in its part. A span
            // ends at the next span's start, so Tranches needs an entry past the last span; the
            // end is clipped to the number of occurrences.
            const auto debut =
                s == 0 ? size_t{0}
                       : static_cast<size_t>(partition.Tranches[static_cast<size_t>(s)].Debut);
            const auto fin =
                std::min(lemmeOcc.size(),
                         static_cast<size_t>(partition.Tranches[static_cast<size_t>(s) + 1].Debut));
            // compteur[l]++ == 0 records a lemma in touches the first time this part meets it. A
            // lemma met 3 times in part 2 is pushed once, and its counter ends at 3.
            for (size_t p = debut; p < fin; ++p)
                if (compte(p) && ligne[static_cast<size_t>(lemmeOcc[p])] >= 0 &&
                    compteur[static_cast<size_t>(lemmeOcc[p])]++ == 0)
                    touches.push_back(lemmeOcc[p]);
        }
        // Each touched lemma's count becomes one cell and its counter returns to 0, so compteur is
        // all zero again for the next part without a full clear.
        for (int32_t l : touches) {
            int32_t &f = compteur[static_cast<size_t>(l)];
            t.lignes[static_cast<size_t>(ligne[static_cast<size_t>(l)])].cellules.push_back({q, f});
            f = 0;
        }
    }
    for (size_t i = premiere; i < t.lignes.size(); ++i)
        t.nbNonNulles += static_cast<int64_t>(t.lignes[i].cellules.size());
    return true;
}

} // namespace

TableLexicale ConstruitTableLexicale(const Partition &partition,
                                     const OptionsTableLexicale &options) {
    TableLexicale t;
    const charg1 &base = partition.Base();
    for (int32_t q = 0; q < partition.NbParties; ++q)
        t.colonnes.emplace_back(partition.Libelle(q));
    // A form or segment row takes its cells from the partition's own count of that code.
    auto ajoute = [&](int32_t code) {
        LigneTableLexicale l;
        l.nom = base.RetourneGraphie(code, false);
        partition.FrqPartiesNonNulles(code, l.cellules);
        t.nbNonNulles += static_cast<int64_t>(l.cellules.size());
        t.lignes.push_back(std::move(l));
    };
    if (options.lemmes != nullptr) {
        t.entete = "lemme";
        if (!ajouteLemmes(partition, options, t)) {
            t.annule = true;
            return t;
        }
    } else
        for (int32_t code = 0; code < base.Nbform(); ++code) {
            // Cancellation is polled when the low 12 bits of the code are zero, once per 4096
            // forms.
            if ((code & 0xFFF) == 0 && Annulee(options.annulation)) {
                t.annule = true;
                return t;
            }
            if (base.RetourneFrq(code) >= options.frqMin)
                ajoute(code);
        }
    // Segment codes follow the articles, from Nbart + 1 to NbTotEntites inclusive, and are read
    // only when a segment store is attached.
    if (options.segments && base.SegmentStoreAttache() != nullptr)
        for (int32_t code = base.Nbart() + 1; code <= base.NbTotEntites(); ++code) {
            if (Annulee(options.annulation)) {
                t.annule = true;
                return t;
            }
            if (base.RetourneFrq(code) >= options.frqMin)
                ajoute(code);
        }
    // Group rows ignore frqMin: every group gets a row, even one without cells.
    for (const Tgen *g : options.groupes) {
        LigneTableLexicale l;
        l.nom = g->Nom;
        for (int32_t q = 0; q < partition.NbParties; ++q)
            if (const int32_t f = partition.FrqGroupePartie(*g, q); f > 0)
                l.cellules.push_back({q, f});
        t.nbNonNulles += static_cast<int64_t>(l.cellules.size());
        t.lignes.push_back(std::move(l));
    }
    return t;
}

std::string TexteTableLexicale(const TableLexicale &table, FormatTableau format) {
    std::string s;
    AjouteChamp(s, table.entete, format, true);
    for (const std::string &c : table.colonnes)
        AjouteChamp(s, cp1252ToUtf8(c), format, false);
    s += "\r\n";
    // Each row is expanded into one count per column, 0 where it has no cell, so the text lists
    // every cell while rows store only non-zero ones.
    std::vector<int32_t> ligne(table.colonnes.size());
    for (const LigneTableLexicale &l : table.lignes) {
        std::fill(ligne.begin(), ligne.end(), 0);
        for (const FrqNonNulle &c : l.cellules)
            ligne[static_cast<size_t>(c.Indice)] = c.Frq;
        AjouteChamp(s, cp1252ToUtf8(l.nom), format, true);
        for (int32_t f : ligne) {
            // Counts are written unquoted, since an integer never holds a separator.
            s += format == FormatTableau::Csv ? ',' : '\t';
            s += std::to_string(f);
        }
        s += "\r\n";
    }
    return s;
}

// Errors on opening and on writing are both returned through erreur.
bool EcritFichierTexte(const std::string &chemin, std::string_view texte, std::string &erreur) {
    FichierRemplace f;
    if (!f.Ouvre(chemin)) {
        erreur = f.Erreur();
        return false;
    }
    f.Ecrit(texte);
    if (!f.Valide()) {
        erreur = f.Erreur();
        return false;
    }
    return true;
}

bool EcritMatrixMarket(const TableLexicale &table, const std::string &prefixe,
                       std::string &erreur) {
    // Names one a line: a line break inside a name (never in a graphy) would shift them.
    auto noms = [](auto debut, auto fin, auto nom) {
        std::string s;
        for (auto i = debut; i != fin; ++i) {
            for (char c : cp1252ToUtf8(nom(*i)))
                s += c == '\n' || c == '\r' ? ' ' : c;
            s += '\n';
        }
        return s;
    };
    // The size line gives rows, columns and entries; nbNonNulles must equal the number of cells
    // written below.
    std::string mtx = "%%MatrixMarket matrix coordinate integer general\n"
                      "% row names in .lignes.txt, column names in .colonnes.txt\n" +
                      std::to_string(table.lignes.size()) + " " +
                      std::to_string(table.colonnes.size()) + " " +
                      std::to_string(table.nbNonNulles) + "\n";
    // Matrix Market indices start at 1, so row i and part Indice are written plus one. The first
    // row's cell in part 0 with frequency 5 gives "1 1 5".
    for (size_t i = 0; i < table.lignes.size(); ++i)
        for (const FrqNonNulle &c : table.lignes[i].cellules)
            mtx += std::to_string(i + 1) + " " + std::to_string(c.Indice + 1) + " " +
                   std::to_string(c.Frq) + "\n";
    // && stops at the first file that fails, leaving its error in erreur.
    return EcritFichierTexte(prefixe + ".mtx", mtx, erreur) &&
           EcritFichierTexte(prefixe + ".lignes.txt",
                             noms(table.lignes.begin(), table.lignes.end(),
                                  [](const LigneTableLexicale &l) { return l.nom; }),
                             erreur) &&
           EcritFichierTexte(prefixe + ".colonnes.txt",
                             noms(table.colonnes.begin(), table.colonnes.end(),
                                  [](const std::string &c) { return c; }),
                             erreur);
}

} // namespace morvix

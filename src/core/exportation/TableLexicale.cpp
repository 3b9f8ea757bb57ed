#include "exportation/TableLexicale.h"

#include "base/charg1.h"
#include "groups/Tgen.h"
#include "util/Encoding.h"
#include "util/FichierRemplace.h"

namespace morvix {

TableLexicale ConstruitTableLexicale(const Partition &partition, int32_t frqMin, bool segments,
                                     const std::vector<const Tgen *> &groupes,
                                     const Annulation *annulation) {
    TableLexicale t;
    const charg1 &base = partition.Base();
    for (int32_t q = 0; q < partition.NbParties; ++q)
        t.colonnes.emplace_back(partition.Libelle(q));
    auto ajoute = [&](int32_t code) {
        LigneTableLexicale l;
        l.nom = base.RetourneGraphie(code, false);
        partition.FrqPartiesNonNulles(code, l.cellules);
        t.nbNonNulles += static_cast<int64_t>(l.cellules.size());
        t.lignes.push_back(std::move(l));
    };
    for (int32_t code = 0; code < base.Nbform(); ++code) {
        if ((code & 0xFFF) == 0 && Annulee(annulation)) {
            t.annule = true;
            return t;
        }
        if (base.RetourneFrq(code) >= frqMin)
            ajoute(code);
    }
    if (segments && base.SegmentStoreAttache() != nullptr)
        for (int32_t code = base.Nbart() + 1; code <= base.NbTotEntites(); ++code) {
            if (Annulee(annulation)) {
                t.annule = true;
                return t;
            }
            if (base.RetourneFrq(code) >= frqMin)
                ajoute(code);
        }
    for (const Tgen *g : groupes) {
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
    AjouteChamp(s, "forme", format, true);
    for (const std::string &c : table.colonnes)
        AjouteChamp(s, cp1252ToUtf8(c), format, false);
    s += "\r\n";
    std::vector<int32_t> ligne(table.colonnes.size());
    for (const LigneTableLexicale &l : table.lignes) {
        std::fill(ligne.begin(), ligne.end(), 0);
        for (const FrqNonNulle &c : l.cellules)
            ligne[static_cast<size_t>(c.Indice)] = c.Frq;
        AjouteChamp(s, cp1252ToUtf8(l.nom), format, true);
        for (int32_t f : ligne) {
            s += format == FormatTableau::Csv ? ',' : '\t';
            s += std::to_string(f);
        }
        s += "\r\n";
    }
    return s;
}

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
    std::string mtx = "%%MatrixMarket matrix coordinate integer general\n"
                      "% row names in .lignes.txt, column names in .colonnes.txt\n" +
                      std::to_string(table.lignes.size()) + " " +
                      std::to_string(table.colonnes.size()) + " " +
                      std::to_string(table.nbNonNulles) + "\n";
    for (size_t i = 0; i < table.lignes.size(); ++i)
        for (const FrqNonNulle &c : table.lignes[i].cellules)
            mtx += std::to_string(i + 1) + " " + std::to_string(c.Indice + 1) + " " +
                   std::to_string(c.Frq) + "\n";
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

/*
 * Turns chart and map data into CSV text. Each function writes a header row, then one CR
 * LF-terminated row per item. Text cells go through AjouteChamp for quoting, and numbers go
 * through NombreCsv. A missing value gives an empty cell rather than a shorter row, so every row
 * keeps the header's columns. CsvCarteSections also counts each group's occurrences per section,
 * by a binary search of each position among the section starts.
 */
#include "exportation/DonneesGraphiques.h"

#include "afc/Dendrogramme.h"
#include "afc/TListePoints.h"
#include "corpus/Section.h"
#include "groups/Tgen.h"
#include "partitions/Partition.h"
#include "sections/CarteSections.h"
#include "util/Encoding.h"

#include "exportation/ChampsTableau.h"
#include <algorithm>

#include <charconv>
#include <cmath>

namespace morvix {

// NaN and infinities give an empty cell. std::to_chars without a precision writes the shortest
// text that reads back to the same double, so 0.1 gives "0.1"; 32 characters hold any double in
// that form.
std::string NombreCsv(double v) {
    if (!std::isfinite(v))
        return {};
    char tampon[32];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    return std::string(tampon, r.ptr);
}

std::string CsvSeriesXY(const std::vector<SerieXY> &series, const std::string &nomX,
                        const std::string &nomY) {
    std::string s;
    AjouteChamp(s, "serie", FormatTableau::Csv, true);
    AjouteChamp(s, nomX, FormatTableau::Csv, false);
    AjouteChamp(s, nomY, FormatTableau::Csv, false);
    s += "\r\n";
    for (const SerieXY &serie : series)
        for (const auto &[x, y] : serie.points) {
            AjouteChamp(s, serie.nom, FormatTableau::Csv, true);
            // Only the series name can need quoting, because the text from NombreCsv holds only
            // digits, signs, a point and an exponent.
            s += ',' + NombreCsv(x) + ',' + NombreCsv(y) + "\r\n";
        }
    return s;
}

std::string CsvBarres(const TableauBarres &t, const std::string &nomCategorie) {
    std::string s;
    AjouteChamp(s, nomCategorie, FormatTableau::Csv, true);
    for (const std::string &serie : t.series)
        AjouteChamp(s, serie, FormatTableau::Csv, false);
    s += "\r\n";
    // Each series is read at the category's index. A series shorter than the categories gives
    // empty cells there, so every row keeps one cell per series.
    for (size_t c = 0; c < t.categories.size(); ++c) {
        AjouteChamp(s, t.categories[c], FormatTableau::Csv, true);
        for (const std::vector<double> &v : t.valeurs)
            s += ',' + (c < v.size() ? NombreCsv(v[c]) : std::string());
        s += "\r\n";
    }
    return s;
}

std::string CsvFacteurs(const TListePoints &points, const std::vector<std::string> &libelles) {
    std::string s = "point,masse,distance";
    // The columns are grouped by factor: with NbFact = 2 the header reads
    // point,masse,distance,F1,CTR1,COS21,F2,CTR2,COS22.
    for (int32_t k = 1; k <= points.NbFact; ++k) {
        const std::string n = std::to_string(k);
        s += ",F" + n + ",CTR" + n + ",COS2" + n;
    }
    s += "\r\n";
    for (int32_t i = 0; i < points.NbPoints; ++i) {
        const auto p = static_cast<size_t>(i);
        // A point without a label is named by its rank from 1.
        AjouteChamp(s, p < libelles.size() ? libelles[p] : std::to_string(i + 1),
                    FormatTableau::Csv, true);
        s += ',' + (p < points.Masse.size() ? NombreCsv(points.Masse[p]) : std::string());
        s += ',' + (p < points.Distance.size() ? NombreCsv(points.Distance[p]) : std::string());
        for (int32_t k = 0; k < points.NbFact; ++k)
            for (int32_t bloc = 0; bloc < 3; ++bloc) {
                // Fact holds three blocks of NbFact vectors, in the header's order, so block b of
                // factor k is at k + b * NbFact. With NbFact = 3, CTR of the second factor (k = 1,
                // b = 1) is Fact[4].
                const auto &v = points.Fact[static_cast<size_t>(k + bloc * points.NbFact)];
                s += ',' + (p < v.size() ? NombreCsv(v[p]) : std::string());
            }
        s += "\r\n";
    }
    return s;
}

std::string CsvFusions(const ResultatCah &cah, const std::vector<std::string> &noms) {
    // A name is given only for an identifier in [0, NbPoints) that has an entry in noms. Nodes and
    // unnamed parts get an empty field.
    auto nom = [&](int32_t id) {
        const auto u = static_cast<size_t>(id);
        return id >= 0 && id < cah.NbPoints && u < noms.size() ? noms[u] : std::string();
    };
    std::string s = "noeud,aine,nom_aine,cadet,nom_cadet,effectif,indice\r\n";
    for (const FusionCah &f : cah.Fusions) {
        s += std::to_string(f.Noeud) + ',' + std::to_string(f.Aine) + ',';
        // The comma is already written, so `premier` is passed to avoid a second separator; a name
        // holding a comma is still quoted.
        AjouteChamp(s, nom(f.Aine), FormatTableau::Csv, true);
        s += ',' + std::to_string(f.Cadet) + ',';
        AjouteChamp(s, nom(f.Cadet), FormatTableau::Csv, true);
        s += ',' + std::to_string(f.Effectif) + ',' + NombreCsv(f.Indice) + "\r\n";
    }
    return s;
}

std::string CsvCarteSections(const CarteSections &carte, const std::vector<int32_t> &formes) {
    const Section &vue = carte.Vue();
    const Partition *partition = carte.LaPartition();
    const Tgen *g1 = carte.Tgen1();
    const Tgen *g2 = carte.TgenSup();
    // Occurrences per section, by one merge of the ascending positions with the starts.
    auto parSection = [&](const Tgen &g) {
        std::vector<int32_t> n(static_cast<size_t>(vue.NbSections), 0);
        for (int32_t p : g.Occ) {
            // upper_bound returns the first start past p, and the section is the one before it.
            // With starts 0, 10, 25: p = 10 gives index 2, so section 1; p = 3 gives section 0. A
            // position before the first start gives -1 and is not counted.
            const auto it = std::upper_bound(vue.Debuts.begin(), vue.Debuts.end(), p);
            const auto s = static_cast<int32_t>(it - vue.Debuts.begin()) - 1;
            if (s >= 0 && s < vue.NbSections)
                ++n[static_cast<size_t>(s)];
        }
        return n;
    };
    // An absent group leaves its vector empty. Its columns are left out of the header and of the
    // rows alike, so n1 and n2 are indexed only when their group exists.
    const std::vector<int32_t> n1 = g1 ? parSection(*g1) : std::vector<int32_t>();
    const std::vector<int32_t> n2 = g2 ? parSection(*g2) : std::vector<int32_t>();
    std::string s = "section";
    if (partition)
        s += ",partie";
    if (!formes.empty())
        s += ",formes";
    if (g1) {
        s += ',';
        // Group names and part labels are converted from Windows-1252 to UTF-8 before quoting.
        AjouteChamp(s, cp1252ToUtf8(g1->Nom), FormatTableau::Csv, true);
        s += ",marquee,coefficient";
    }
    if (g2) {
        s += ',';
        AjouteChamp(s, cp1252ToUtf8(g2->Nom), FormatTableau::Csv, true);
    }
    s += "\r\n";
    for (int32_t i = 0; i < vue.NbSections; ++i) {
        const auto k = static_cast<size_t>(i);
        s += std::to_string(i);
        if (partition) {
            s += ',';
            // A section's part is the part of its first position. A negative result, meaning no
            // part, leaves the cell empty.
            const int32_t q = partition->PartieDePos(vue.Debuts[k]);
            AjouteChamp(s, q >= 0 ? cp1252ToUtf8(partition->Libelle(q)) : std::string(),
                        FormatTableau::Csv, true);
        }
        if (!formes.empty())
            s += ',' + std::to_string(k < formes.size() ? formes[k] : 0);
        // For the main group: its count, then 1 or 0 for marked, then the coefficient, in the
        // header's order.
        if (g1)
            s += ',' + std::to_string(n1[k]) + ',' + (carte.Marquee(i) ? "1" : "0") + ',' +
                 std::to_string(carte.Coeff(i));
        if (g2)
            s += ',' + std::to_string(n2[k]);
        s += "\r\n";
    }
    return s;
}

} // namespace morvix

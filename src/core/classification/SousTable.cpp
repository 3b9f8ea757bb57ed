/*
 * Builds the restricted presence table either from chosen segments of the presence table or from
 * explicit rows, then completes it in Complete: the global columns in use are renumbered densely,
 * and the column sums and a column-wise copy are derived, so both rows and columns can be walked
 * without zeros.
 */
#include "classification/SousTable.h"

#include "classification/TableSegments.h"

#include <algorithm>

namespace morvix {

namespace {

// Renumbers the columns held in t.colonnes (global numbers, below `nbGlobales`) by ascending
// global number, then builds the column sums and the column-wise copy.
void Complete(SousTable &t, int32_t nbGlobales) {
    // Local numbers follow ascending global number, so rows that were ascending stay ascending;
    // with columns 3 and 7 used out of 10, they become 0 and 1, and the rest get none.
    std::vector<int32_t> locale(static_cast<size_t>(nbGlobales), -1);
    for (const int32_t g : t.colonnes)
        locale[static_cast<size_t>(g)] = 0;
    t.colonneTable.clear();
    for (int32_t g = 0; g < nbGlobales; ++g)
        if (locale[static_cast<size_t>(g)] == 0) {
            locale[static_cast<size_t>(g)] = static_cast<int32_t>(t.colonneTable.size());
            t.colonneTable.push_back(g);
        }
    for (int32_t &c : t.colonnes)
        c = locale[static_cast<size_t>(c)];
    const size_t p = t.colonneTable.size();
    t.sommeColonne.assign(p, 0);
    for (const int32_t c : t.colonnes)
        ++t.sommeColonne[static_cast<size_t>(c)];
    t.debutColonne.assign(p + 1, 0);
    for (size_t j = 0; j < p; ++j)
        t.debutColonne[j + 1] = t.debutColonne[j] + t.sommeColonne[j];
    t.lignesColonne.resize(t.colonnes.size());
    // Counting sort: each column writes from its debutColonne on; rows are scanned in order, so
    // each column lists its rows ascending.
    std::vector<int64_t> place(t.debutColonne.begin(), t.debutColonne.end() - 1);
    for (int32_t i = 0; i < t.NbLignes(); ++i)
        for (const int32_t c : t.Ligne(i))
            t.lignesColonne[static_cast<size_t>(place[static_cast<size_t>(c)]++)] = i;
    t.total = static_cast<int64_t>(t.colonnes.size());
}

} // namespace

bool SousTable::LignesIdentiques() const {
    const int32_t n = NbLignes();
    // Every column held by all n rows means every row holds every column; with no columns or no
    // rows this is true.
    return std::all_of(sommeColonne.begin(), sommeColonne.end(), [n](int32_t c) { return c == n; });
}

SousTable Restreint(const TableSegments &table, std::span<const int32_t> segments) {
    SousTable t;
    t.segments.assign(segments.begin(), segments.end());
    t.debutLigne.reserve(segments.size() + 1);
    t.debutLigne.push_back(0);
    for (const int32_t s : segments) {
        const std::span<const int32_t> ligne = table.Actives(s);
        t.colonnes.insert(t.colonnes.end(), ligne.begin(), ligne.end());
        t.debutLigne.push_back(static_cast<int64_t>(t.colonnes.size()));
    }
    Complete(t, table.NbColonnes());
    return t;
}

SousTable SousTableDeLignes(const std::vector<std::vector<int32_t>> &lignes) {
    SousTable t;
    t.debutLigne.push_back(0);
    int32_t nbGlobales = 0;
    for (size_t i = 0; i < lignes.size(); ++i) {
        t.segments.push_back(static_cast<int32_t>(i));
        for (const int32_t c : lignes[i]) {
            t.colonnes.push_back(c);
            // The global column count is the largest column plus one, 0 when there are no rows.
            nbGlobales = std::max(nbGlobales, c + 1);
        }
        t.debutLigne.push_back(static_cast<int64_t>(t.colonnes.size()));
    }
    Complete(t, nbGlobales);
    return t;
}

} // namespace morvix

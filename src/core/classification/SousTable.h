// The presence table restricted to the segments of one class and to the columns present in
// them, as the splitting of that class reads it: rows (segments in text order) and columns
// both stored without their zeros, so that products with the table and its transpose run
// row by row and column by column. Depends on the presence table.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace morvix {

class TableSegments;

struct SousTable {
    std::vector<int32_t> segments;      // segment of each row, ascending
    std::vector<int64_t> debutLigne;    // row i: colonnes[debutLigne[i] .. debutLigne[i+1])
    std::vector<int32_t> colonnes;      // local columns, ascending within a row
    std::vector<int32_t> colonneTable;  // column of the presence table of each local column
    std::vector<int32_t> sommeColonne;  // rows holding each column
    std::vector<int64_t> debutColonne;  // column j: lignes[debutColonne[j] .. [j+1])
    std::vector<int32_t> lignesColonne; // rows, ascending within a column
    int64_t total = 0;                  // cells holding 1

    int32_t NbLignes() const { return static_cast<int32_t>(segments.size()); }
    int32_t NbColonnes() const { return static_cast<int32_t>(sommeColonne.size()); }
    int32_t SommeLigne(int32_t i) const {
        return static_cast<int32_t>(debutLigne[static_cast<size_t>(i) + 1] -
                                    debutLigne[static_cast<size_t>(i)]);
    }
    std::span<const int32_t> Ligne(int32_t i) const {
        const auto k = static_cast<size_t>(i);
        return {colonnes.data() + debutLigne[k],
                static_cast<size_t>(debutLigne[k + 1] - debutLigne[k])};
    }
    // True when every row holds the same columns (the table cannot be split by any cut).
    bool LignesIdentiques() const;
};

// The rows of `table` for the given segments (ascending), with the columns present there.
SousTable Restreint(const TableSegments &table, std::span<const int32_t> segments);

// A table from rows of column numbers (each row ascending, without repeats); columns that
// no row holds are dropped. Rows are numbered 0, 1, ... as segments.
SousTable SousTableDeLignes(const std::vector<std::vector<int32_t>> &lignes);

} // namespace morvix

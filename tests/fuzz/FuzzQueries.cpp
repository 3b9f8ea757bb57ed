/*
 * Checks a loaded base against itself and gives the fuzz targets whole-file reads and writes.
 * fuzzConsistency recomputes, over each index below Nbform(), the total, the largest and the count
 * of frequencies equal to 1, and compares them with the counts the base stores. fuzzQueries runs
 * that check first, then tries each query for every index below Nbart() and every position, and
 * traps on any mismatch. fuzzLit and fuzzEcrit fail without a word when a file cannot be opened.
 */
#include "FuzzQueries.h"

#include <cstdio>

#include "base/charg1.h"

#include <algorithm>
#include <cstring>

namespace morvix {

void fuzzConsistency(const charg1 &b) {
    // What the loader accepted, the files agree on.
    int64_t occ = 0;
    int32_t fmax = 0, nhap = 0;
    // Only indices below Nbform() enter the totals; those from Nbform() up to Nbart() have only
    // their occurrence list length checked.
    for (int32_t c = 0; c < b.Nbform(); ++c) {
        const int32_t f = b.RetourneFrq(c);
        if (f < 0)
            __builtin_trap();
        occ += f;
        fmax = std::max(fmax, f);
        // For example, frequencies 3, 1, 1 give occ 5, fmax 3 and nhap 2.
        nhap += f == 1;
    }
    if (occ != b.Nbocc() || fmax != b.Fmax() || nhap != b.Nhap() ||
        static_cast<int64_t>(b.TnumData().size()) != b.Nbitem())
        __builtin_trap();
    for (int32_t c = 0; c < b.Nbart(); ++c)
        if (static_cast<int64_t>(b.OccArticle(c).size()) != b.RetourneFrq(c))
            __builtin_trap();
}

void fuzzQueries(const charg1 &b) {
    fuzzConsistency(b);
    int64_t occ = 0;
    for (int32_t c = 0; c < b.Nbart(); ++c) {
        const char *g = b.RetourneGraphie(c, false);
        // Looking up c's own spelling must give c or an earlier index; an earlier one passes, so
        // two indices may share a spelling.
        if (!g || b.LocFormDic(g, false) > c)
            __builtin_trap();
        std::vector<int32_t> pos = b.LocOccFor(c);
        if (!std::is_sorted(pos.begin(), pos.end()))
            __builtin_trap();
        for (int32_t p : pos)
            if (b.Tnum(p) != c)
                __builtin_trap();
        if (c < b.Nbform())
            occ += static_cast<int64_t>(pos.size());
        // Only indices below 8 that have at least two positions go through TriCont, once in each
        // direction; whatever order comes back must hold exactly the positions of pos, since pos
        // is already sorted.
        if (c < 8 && pos.size() > 1) {
            for (int32_t sens : {-1, 1}) {
                std::vector<int32_t> sorted = pos;
                b.TriCont(sorted.data(), static_cast<int32_t>(sorted.size()), sens,
                          b.Nbform() + b.Nbartponct() - 1);
                std::vector<int32_t> check = sorted;
                std::sort(check.begin(), check.end());
                if (check != pos)
                    __builtin_trap();
            }
        }
    }
    // Positions -1 and Nbitem() lie one past each end; the three readers are called there for
    // faults only, and their results are not checked.
    for (int32_t p = -1; p <= b.Nbitem(); ++p) {
        b.RetourneLexmAtPos(p);
        b.RetourneGraphieAtPos(p, true);
        b.RetourneFrqAtPos(p);
    }
    std::vector<int32_t> all(static_cast<size_t>(b.Nbart()));
    for (int32_t c = 0; c < b.Nbart(); ++c)
        all[static_cast<size_t>(c)] = c;
    // The merged list over all indices must be strictly increasing, so no position may belong to
    // two indices.
    std::vector<int32_t> every = b.LocOccFor(all.data(), b.Nbart());
    if (!std::is_sorted(every.begin(), every.end()) ||
        std::adjacent_find(every.begin(), every.end()) != every.end())
        __builtin_trap();
    (void)occ;
}

// Reads 4096-byte chunks until fread gives 0; an empty file and an unopenable one both give an
// empty string.
std::string fuzzLit(const char *path) {
    std::string s;
    if (std::FILE *f = std::fopen(path, "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

void fuzzEcrit(const char *path, const void *data, size_t size) {
    if (std::FILE *f = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

} // namespace morvix

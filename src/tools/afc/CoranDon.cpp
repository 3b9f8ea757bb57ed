/*
 * Reads a table file into a TableAfc. The file has five header lines (title, the counts NI and NJ,
 * one label per column, one type digit per column, a Fortran-style row format), then NI active
 * rows, a line whose first word is the number of factors, and supplementary rows up to the end,
 * with blank lines skipped. litLigne turns each row into a LigneTable that holds only the non-zero
 * counts with their column indices; Dense and Comptes convert between that form and a full vector.
 * Each error gives the path, a 1-based line number and a cause.
 */
#include "CoranDon.h"

#include "afc/LimitesAfc.h"
#include "util/SafeFiles.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace morvix::afc {

namespace {

// Words are split on any whitespace, so runs of blanks count as one separator and a blank line
// gives no words.
std::vector<std::string> mots(const std::string &s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string m;
    while (in >> m)
        out.push_back(m);
    return out;
}

// The whole string must be a base-10 integer: "-3" is accepted, while "12a", an empty string or a
// value that overflows (errno set) are refused.
bool entier(const std::string &s, int64_t &v) {
    if (s.empty())
        return false;
    errno = 0;
    char *fin = nullptr;
    long long x = std::strtoll(s.c_str(), &fin, 10);
    if (errno != 0 || *fin != '\0')
        return false;
    v = x;
    return true;
}

// "number, one blank, 20-character label, counts".
bool litLigne(const std::string &s, int32_t nbColonnes, LigneTable &l, std::string &cause) {
    // Leading blanks are skipped; the row number is an optional '-' followed by digits.
    size_t p = s.find_first_not_of(' ');
    if (p == std::string::npos) {
        cause = "ligne vide";
        return false;
    }
    size_t q = p;
    if (q < s.size() && s[q] == '-')
        ++q;
    while (q < s.size() && s[q] >= '0' && s[q] <= '9')
        ++q;
    // With no digits the substring is empty or "-", and entier refuses it.
    if (!entier(s.substr(p, q - p), l.numero)) {
        cause = "numéro de ligne illisible";
        return false;
    }
    // A blank must follow the number directly, followed by 20 label characters; the counts start
    // at q + 21, just past the label.
    if (q + 1 + 20 > s.size() || s[q] != ' ') {
        cause = "libellé de 20 caractères attendu après le numéro et un blanc";
        return false;
    }
    l.libelle = s.substr(q + 1, 20);
    // The label is blank-padded to 20 characters in the file; the padding is trimmed.
    while (!l.libelle.empty() && l.libelle.back() == ' ')
        l.libelle.pop_back();
    l.colonnes.clear();
    l.valeurs.clear();
    int32_t lus = 0;
    const char *c = s.data() + q + 21, *fin = s.data() + s.size();
    while (true) {
        while (c < fin && (*c == ' ' || *c == '\t'))
            ++c;
        if (c == fin)
            break;
        int64_t v = 0;
        auto [p2, ec] = std::from_chars(c, fin, v);
        // from_chars accepts a leading '-', so negatives are refused here. A count glued to
        // another character, as in "12x", is also refused.
        if (ec != std::errc() || (p2 < fin && *p2 != ' ' && *p2 != '\t') || v < 0) {
            const char *e = c;
            while (e < fin && *e != ' ' && *e != '\t')
                ++e;
            cause = "effectif illisible : " + std::string(c, e);
            return false;
        }
        // Zero counts are not stored. Counts past nbColonnes are still tallied but never stored,
        // so the check below reports them.
        if (v != 0 && lus < nbColonnes) {
            l.colonnes.push_back(lus);
            l.valeurs.push_back(v);
        }
        ++lus;
        c = p2;
    }
    // Example: with NJ = 3, the counts "1 0 2 5" give "4 effectifs au lieu de 3".
    if (lus != nbColonnes) {
        cause = std::to_string(lus) + " effectifs au lieu de " + std::to_string(nbColonnes);
        return false;
    }
    return true;
}

} // namespace

// Only non-zero counts are kept, in ascending column order, which is the same sparse form litLigne
// builds.
LigneTable LigneTable::Dense(int64_t numero, std::string libelle,
                             const std::vector<int64_t> &comptes) {
    LigneTable l;
    l.numero = numero;
    l.libelle = std::move(libelle);
    for (size_t j = 0; j < comptes.size(); ++j)
        if (comptes[j] != 0) {
            l.colonnes.push_back(static_cast<int32_t>(j));
            l.valeurs.push_back(comptes[j]);
        }
    return l;
}

// Absent columns read 0, and stored indices at or beyond nbColonnes are dropped.
std::vector<int64_t> LigneTable::Comptes(int32_t nbColonnes) const {
    std::vector<int64_t> v(static_cast<size_t>(nbColonnes), 0);
    for (size_t x = 0; x < colonnes.size(); ++x)
        if (colonnes[x] < nbColonnes)
            v[static_cast<size_t>(colonnes[x])] = valeurs[x];
    return v;
}

bool LitCoranDon(const std::string &chemin, TableAfc &table, std::string &erreur) {
    // A FIFO or a device is refused unread: a FIFO without writer would block, a device's
    // endless line would take all memory.
    const int fd = openRegularForReading(chemin);
    if (fd < 0) {
        erreur = chemin + " ne peut être ouvert (" + causeOf(errno) + ")";
        return false;
    }
    ::close(fd);
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        erreur = chemin + " ne peut être ouvert";
        return false;
    }
    // Read line by line: a table of thousands of rows by thousands of parts is large.
    size_t numero = 0; // lines read
    std::string ligne;
    // A trailing CR is removed so CRLF files read the same; numero counts the lines consumed.
    auto suivante = [&] {
        if (!std::getline(f, ligne))
            return false;
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        ++numero;
        return true;
    };
    // l is 0-based and reported plus one; callers pass numero - 1 for the line just read, or
    // numero for the first line that is missing.
    auto faute = [&](size_t l, const std::string &cause) {
        erreur = chemin + ", ligne " + std::to_string(l + 1) + " : " + cause;
        return false;
    };
    std::vector<std::string> tete;
    while (tete.size() < 5 && suivante())
        tete.push_back(ligne);
    if (tete.size() < 5)
        return faute(tete.size(), "fichier incomplet");
    table = TableAfc{};
    table.titre = tete[0];

    std::vector<std::string> dims = mots(tete[1]);
    int64_t ni = 0, nj = 0;
    // NJ is bounded by 1000000 so that it fits the int32 column count; NI and NJ must both be at
    // least 1.
    if (dims.size() < 2 || !entier(dims[0], ni) || !entier(dims[1], nj) || ni < 1 || nj < 1 ||
        nj > 1000000)
        return faute(1, "NI et NJ attendus");
    table.nbColonnes = static_cast<int32_t>(nj);

    // Labels are counted as blank-separated words, so exactly NJ words are required.
    if (mots(tete[2]).size() != static_cast<size_t>(nj))
        return faute(2, "un libellé par colonne attendu");

    std::string types = tete[3];
    while (!types.empty() && types.back() == ' ')
        types.pop_back();
    if (types.size() != static_cast<size_t>(nj))
        return faute(3, "un type par colonne attendu");
    // Each column type is '1' or '2'; the analysis treats type 1 as active and any other type as
    // supplementary.
    for (char c : types) {
        if (c != '1' && c != '2')
            return faute(3, "type de colonne inconnu");
        table.types.push_back(c - '0');
    }

    int x = 0, k = 0, w = 0;
    char fin = 0;
    // Example: "(6x,5A4,12F5.0)" gives x = 6, k = 12, w = 5 and fin = ')'. k must equal NJ. The
    // width w is only checked to be positive, because litLigne splits counts by blanks.
    if (std::sscanf(tete[4].c_str(), " (%dx,5A4,%dF%d.0%c", &x, &k, &w, &fin) != 4 || fin != ')' ||
        k != nj || w < 1)
        return faute(4, "format des lignes attendu : (6x,5A4," + std::to_string(nj) + "F5.0)");

    std::string cause;
    for (int64_t i = 0; i < ni; ++i) {
        if (!suivante())
            return faute(numero,
                         "fichier incomplet : " + std::to_string(ni) + " lignes actives annoncées");
        LigneTable l;
        if (!litLigne(ligne, table.nbColonnes, l, cause))
            return faute(numero - 1, cause);
        table.actives.push_back(std::move(l));
    }

    // The line with the number of factors is required after the active rows, even when no
    // supplementary rows follow.
    if (!suivante())
        return faute(numero,
                     "fichier incomplet : " + std::to_string(ni) + " lignes actives annoncées");
    std::vector<std::string> params = mots(ligne);
    int64_t nf = 0;
    if (params.empty() || !entier(params[0], nf) || nf < 1)
        return faute(numero - 1, "nombre de facteurs attendu");
    if (nf > kMaxFacteurs)
        return faute(numero - 1, std::to_string(nf) + " facteurs demandés : au plus " +
                                     std::to_string(kMaxFacteurs));
    table.nbFacteurs = static_cast<int32_t>(nf);

    // Blank lines are skipped, but any other line up to the end of the file must parse as a
    // supplementary row.
    while (suivante()) {
        if (ligne.find_first_not_of(' ') == std::string::npos)
            continue;
        LigneTable l;
        if (!litLigne(ligne, table.nbColonnes, l, cause))
            return faute(numero - 1, cause);
        table.supplementaires.push_back(std::move(l));
    }
    return true;
}

} // namespace morvix::afc

/*
 * Reads the analysis program's two result files without trusting them. The constructor checks the
 * factor file line by line and fills the per-point arrays; any failure goes through refuse, which
 * empties everything, so a list is either complete or empty. Once loaded, ChoisitAxeX and
 * ChoisitAxeY change the factors shown on each axis, and every change recomputes the bounds
 * through bornes. LitValeursPropres reads the eigenvalue file separately and returns only a
 * checked vector.
 */
#include "afc/TListePoints.h"

#include "afc/LimitesAfc.h"
#include "util/SafeFiles.h"
#include "util/TextReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <sys/stat.h>

namespace morvix {

namespace {

// Splits one line on spaces, tabs and carriage returns, skipping runs of them; '\n' is not a
// separator because lines arrive already cut.
std::vector<std::string_view> champs(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
            ++i;
        size_t d = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r')
            ++i;
        if (i > d)
            out.push_back(s.substr(d, i - d));
    }
    return out;
}

// std::from_chars refuses a leading '+', so it is dropped first; trailing characters, infinities
// and NaN are refused. The parse does not depend on the locale.
bool reel(std::string_view s, double &v) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// Same rules as reel for integers, which from_chars also refuses when they overflow int64_t.
bool entier(std::string_view s, int64_t &v) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

// Clears every array and both counts, so a refused file never leaves a partly filled list. The
// false return lets a check read as "return refuse(...)".
bool TListePoints::refuse(std::string cause) {
    m_erreur = std::move(cause);
    m_valide = false;
    NbPoints = NbFact = 0;
    Fact.clear();
    Masse.clear();
    Distance.clear();
    Actif.clear();
    return false;
}

TListePoints::TListePoints(const std::string &chemin, int32_t nbParties) {
    // Only a regular file is read (a link to a device would be read without end), and the file
    // checked is the one read.
    TextReader f;
    if (!f.open(chemin)) {
        refuse(chemin + (errno == kPasFichierOrdinaire || errno == EISDIR
                             ? " n'est pas un fichier ordinaire"
                             : " ne peut être ouvert"));
        return;
    }
    std::string ligne;
    if (!f.getLine(ligne)) {
        refuse(chemin + " est vide");
        return;
    }
    auto tete = champs(ligne);
    int64_t n = 0, nf = 0;
    // The header is "points factors"; at least one point and at most ten million.
    if (tete.size() != 2 || !entier(tete[0], n) || !entier(tete[1], nf) || n < 1 || n > 10000000) {
        refuse(chemin + ", ligne 1 : nombre de points et de facteurs attendus");
        return;
    }
    if (nf > kMaxFacteurs) {
        refuse(chemin + ", ligne 1 : " + std::to_string(nf) + " facteurs, au plus " +
               std::to_string(kMaxFacteurs));
        return;
    }
    if (nbParties >= 0 && n != nbParties) {
        refuse(chemin + " : " + std::to_string(n) + " points pour " + std::to_string(nbParties) +
               " parties");
        return;
    }
    // Two factors are needed because the map shows one on each axis.
    if (nf < 2) {
        refuse(chemin + " : au moins deux facteurs attendus");
        return;
    }
    // Every value takes at least two bytes: a header claiming more than the file can hold
    // is refused before anything is reserved for it.
    struct stat st {};
    // Each line holds 4 + 3·nf values of at least one character plus a separator, minus one byte
    // for the last. Example: n = 3, nf = 2 needs 3·2·10 − 1 = 59 bytes, so a smaller file is
    // refused before any array is sized.
    if (::fstat(f.fd(), &st) != 0 ||
        static_cast<double>(n) * static_cast<double>(2 * (4 + 3 * nf)) - 1 >
            static_cast<double>(st.st_size)) {
        refuse(chemin + " : trop court pour " + std::to_string(n) + " points et " +
               std::to_string(nf) + " facteurs");
        return;
    }
    NbPoints = static_cast<int32_t>(n);
    NbFact = static_cast<int32_t>(nf);
    const auto np = static_cast<size_t>(n);
    Fact.assign(static_cast<size_t>(3 * nf), std::vector<double>(np, 0.0));
    Masse.assign(np, 0.0);
    Distance.assign(np, 0.0);
    Actif.assign(np, 0);
    // Marks the ids already seen. With n lines, n distinct ids in 0..n−1 are needed, so every
    // point gets its values exactly once. Rows are stored by id, not by line order.
    std::vector<bool> lu(np, false);
    // Line layout: active flag, id, mass, distance, then the 3·nf values in Fact's order.
    const size_t attendus = 4 + 3 * static_cast<size_t>(nf);
    for (int64_t l = 0; l < n; ++l) {
        const std::string numero = chemin + ", ligne " + std::to_string(l + 2);
        if (!f.getLine(ligne)) {
            refuse(numero + " : ligne manquante");
            return;
        }
        auto c = champs(ligne);
        if (c.size() != attendus) {
            refuse(numero + " : " + std::to_string(c.size()) + " valeurs au lieu de " +
                   std::to_string(attendus));
            return;
        }
        int64_t actif = 0, id = 0;
        if (!entier(c[0], actif) || (actif != 0 && actif != 1)) {
            refuse(numero + " : indicateur 0 ou 1 attendu");
            return;
        }
        if (!entier(c[1], id) || id < 0 || id >= n) {
            refuse(numero + " : identifiant hors de 0 à " + std::to_string(n - 1));
            return;
        }
        const auto p = static_cast<size_t>(id);
        if (lu[p]) {
            refuse(numero + " : identifiant " + std::to_string(id) + " répété");
            return;
        }
        lu[p] = true;
        Actif[p] = static_cast<unsigned char>(actif);
        bool ok = reel(c[2], Masse[p]) && reel(c[3], Distance[p]);
        for (size_t j = 0; ok && j < Fact.size(); ++j)
            ok = reel(c[4 + j], Fact[j][p]);
        if (!ok) {
            refuse(numero + " : valeur illisible");
            return;
        }
        bool borne = Masse[p] >= 0 && Masse[p] <= kMasseMax && Distance[p] >= 0 &&
                     Distance[p] <= kValeurFacteursMax;
        for (size_t j = 0; borne && j < Fact.size(); ++j)
            borne = std::fabs(Fact[j][p]) <= kValeurFacteursMax;
        if (!borne) {
            refuse(numero + " : valeur hors des bornes (masse de 0 à 1000, autres valeurs de " +
                   "valeur absolue au plus 1e9, distance positive)");
            return;
        }
    }
    // The first two factors are shown at first; both must vary, or the map's scale would divide by
    // zero.
    m_fx = 0;
    m_fy = 1;
    if (!axeUtilisable(0) || !axeUtilisable(1)) {
        refuse(chemin + " : tous les points ont la même coordonnée sur un axe");
        return;
    }
    bornes();
    m_valide = true;
}

// NbPoints is at least 1 here, so minmax_element always has an element to dereference.
bool TListePoints::axeUtilisable(int32_t facteur) const {
    if (facteur < 0 || facteur >= NbFact)
        return false;
    auto [mn, mx] = std::minmax_element(Fact[static_cast<size_t>(facteur)].begin(),
                                        Fact[static_cast<size_t>(facteur)].end());
    return *mn < *mx;
}

void TListePoints::bornes() {
    auto [mnx, mxx] = std::minmax_element(X().begin(), X().end());
    auto [mny, mxy] = std::minmax_element(Y().begin(), Y().end());
    MinX = *mnx;
    MaxX = *mxx;
    MinY = *mny;
    MaxY = *mxy;
}

bool TListePoints::ChoisitAxeX(int32_t facteur) {
    if (!m_valide || facteur == m_fy || !axeUtilisable(facteur))
        return false;
    m_fx = facteur;
    bornes();
    return true;
}

bool TListePoints::ChoisitAxeY(int32_t facteur) {
    if (!m_valide || facteur == m_fx || !axeUtilisable(facteur))
        return false;
    m_fy = facteur;
    bornes();
    return true;
}

// Values beyond the first m are ignored, and fewer than m are refused. Example: "2\n5 3 9" gives
// {5, 3}.
bool LitValeursPropres(const std::string &chemin, std::vector<int64_t> &valeurs) {
    valeurs.clear();
    // A regular file, of the size kMaxFacteurs values can take.
    std::string texte;
    // 32 MiB bound on what is read.
    if (!readRegularFile(chemin, int64_t{32} << 20, texte))
        return false;
    auto c = champs(texte);
    // Line ends count as white space too.
    std::vector<std::string_view> mots;
    for (std::string_view m : c) {
        size_t d = 0;
        for (size_t i = 0; i <= m.size(); ++i)
            if (i == m.size() || m[i] == '\n') {
                if (i > d)
                    mots.push_back(m.substr(d, i - d));
                d = i + 1;
            }
    }
    int64_t m = 0;
    if (mots.empty() || !entier(mots[0], m) || m < 0 || m > kMaxFacteurs ||
        static_cast<size_t>(m) > mots.size() - 1)
        return false;
    std::vector<int64_t> v(static_cast<size_t>(m));
    // Eigenvalues are inertias: never negative.
    for (size_t i = 0; i < v.size(); ++i)
        if (!entier(mots[i + 1], v[i]) || v[i] < 0)
            return false;
    valeurs = std::move(v);
    return true;
}

} // namespace morvix

/*
 * Parses the merge table of a hierarchical clustering from text and lays it out as a dendrogram.
 * AnalyseCah, reached through LitCah for a file, fills a ResultatCah and refuses a table whose
 * merges do not form a tree. The Dendrogramme constructor takes that result once and fixes the
 * leaf order, positions and heights in m_feuilles and m_noeuds, which the const queries only read.
 * Classes and ClassesNoeuds cut the tree at a height. HauteurPourClasses and ClassesSuggerees work
 * from the sorted merge heights, and the last two functions give a class colour and an index as
 * text.
 */
#include "afc/Dendrogramme.h"

#include "util/SafeFiles.h"
#include "util/TextReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace morvix {

namespace {

// More points than any partition holds: a larger number is a damaged file.
constexpr int32_t kMaxPointsCah = 10000000;

// Splits on LF and drops one CR before each LF, so CR LF and LF files give the same lines; a text
// ending in a newline adds no empty last line.
std::vector<std::string> lignes(const std::string &texte) {
    std::vector<std::string> l;
    std::string courante;
    for (char c : texte) {
        if (c == '\n') {
            if (!courante.empty() && courante.back() == '\r')
                courante.pop_back();
            l.push_back(std::move(courante));
            courante.clear();
        } else {
            courante += c;
        }
    }
    if (!courante.empty())
        l.push_back(std::move(courante));
    return l;
}

// The blank-separated fields of a line.
std::vector<std::string> champs(const std::string &ligne) {
    std::vector<std::string> c;
    std::istringstream in(ligne);
    for (std::string mot; in >> mot;)
        c.push_back(mot);
    return c;
}

// The whole string must be the number: blanks, a leading '+', trailing text or a value outside
// int32_t make it fail, as does an empty string.
bool entier(const std::string &s, int32_t &v) {
    const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && fin == s.data() + s.size();
}

bool reel(const std::string &s, double &v) {
    const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars accepts "inf" and "nan", so the finiteness test is what keeps them out of the
    // heights.
    return ec == std::errc() && fin == s.data() + s.size() && std::isfinite(v);
}

} // namespace

// Lines before the one starting "Fusions" are searched for the left-out parts, and only their
// integer fields after the colon are kept. The table body starts two lines after "Fusions",
// skipping one heading line, and ends at the first line that is not five numbers.
bool AnalyseCah(const std::string &texte, ResultatCah &r, std::string &erreur) {
    r = ResultatCah{};
    const std::vector<std::string> l = lignes(texte);
    size_t i = 0;
    for (; i < l.size(); ++i) {
        if (l[i].rfind("Parties non class", 0) == 0) {
            const size_t deuxPoints = l[i].find(':');
            for (const std::string &c :
                 champs(deuxPoints == std::string::npos ? "" : l[i].substr(deuxPoints + 1))) {
                int32_t p = 0;
                if (entier(c, p))
                    r.NonClasses.push_back(p);
            }
        }
        if (l[i].rfind("Fusions", 0) == 0)
            break;
    }
    // Also true when no "Fusions" line was found, since i then equals the line count.
    if (i + 1 >= l.size()) {
        erreur = "la table des fusions manque";
        return false;
    }
    for (i += 2; i < l.size(); ++i) {
        const std::vector<std::string> c = champs(l[i]);
        FusionCah f;
        if (c.size() != 5 || !entier(c[0], f.Noeud) || !entier(c[1], f.Aine) ||
            !entier(c[2], f.Cadet) || !entier(c[3], f.Effectif) || !reel(c[4], f.Indice))
            break;
        r.Fusions.push_back(f);
    }
    if (r.Fusions.empty()) {
        erreur = "la table des fusions est vide";
        return false;
    }
    // The first merge is node NbPoints, so its number gives the point count. A tree on NbPoints
    // leaves has at most NbPoints − 1 merges, hence the size test.
    r.NbPoints = r.Fusions.front().Noeud;
    if (r.NbPoints < 2 || r.NbPoints > kMaxPointsCah ||
        r.Fusions.size() >= static_cast<size_t>(r.NbPoints)) {
        erreur = "la table des fusions n'a pas la taille d'un arbre";
        return false;
    }
    // A tree: nodes numbered in order, each child a part or an earlier node, used once.
    std::vector<bool> vu(static_cast<size_t>(r.NbPoints) + r.Fusions.size(), false);
    for (size_t s = 0; s < r.Fusions.size(); ++s) {
        const FusionCah &f = r.Fusions[s];
        const int32_t noeud = r.NbPoints + static_cast<int32_t>(s);
        // For example, with NbPoints 4, the merges 4 = (0, 1), 5 = (4, 2) and 6 = (5, 3) pass; a
        // second use of 4 or a child 6 in merge 5 fails.
        bool ok = f.Noeud == noeud && f.Aine != f.Cadet && f.Indice >= 0;
        for (int32_t e : {f.Aine, f.Cadet}) {
            ok = ok && e >= 0 && e < noeud && !vu[static_cast<size_t>(e)];
            if (ok)
                vu[static_cast<size_t>(e)] = true;
        }
        if (!ok) {
            erreur = "fusion " + std::to_string(noeud) + " incohérente";
            return false;
        }
    }
    return true;
}

bool LitCah(const std::string &chemin, ResultatCah &resultat, std::string &erreur) {
    TextReader in;
    if (!in.open(chemin)) {
        // errno is read straight after the failed open, before any other call can change it.
        erreur = chemin + " ne peut être ouvert (" + causeOf(errno) + ")";
        return false;
    }
    std::string texte;
    for (int c; (c = in.get()) != TextReader::kEof;)
        texte += static_cast<char>(c);
    if (!AnalyseCah(texte, resultat, erreur)) {
        erreur = chemin + " : " + erreur;
        return false;
    }
    return true;
}

// Layout: leaves in slots 0 … nf, merges from slot nf + 1 in file order. The index lambda maps a
// merge id to its slot and a part id p to −2 − p, which vers turns back into p and then into the
// part's leaf rank. For example, part 3 becomes −5, then 3, then rangFeuille[3].
Dendrogramme::Dendrogramme(const ResultatCah &r) {
    const size_t nf = r.Fusions.size();
    const size_t n = nf + 1;
    m_noeuds.resize(n + nf);
    auto index = [&](int32_t id) -> int32_t {
        // A part is placed when first met below; a node maps to its merge.
        return id >= r.NbPoints ? static_cast<int32_t>(n) + (id - r.NbPoints) : -2 - id;
    };
    // Leaves in the order a depth-first walk from the root meets them, elder first.
    std::vector<int32_t> pile;
    if (nf > 0)
        pile.push_back(r.NbPoints + static_cast<int32_t>(nf) - 1);
    std::vector<int32_t> rangFeuille(static_cast<size_t>(r.NbPoints), -1);
    while (!pile.empty()) {
        const int32_t id = pile.back();
        pile.pop_back();
        if (id < r.NbPoints) {
            rangFeuille[static_cast<size_t>(id)] = static_cast<int32_t>(m_feuilles.size());
            m_feuilles.push_back(id);
            continue;
        }
        const FusionCah &f = r.Fusions[static_cast<size_t>(id - r.NbPoints)];
        // Cadet is pushed first so that Aine is popped first, which puts the elder branch on the
        // left.
        pile.push_back(f.Cadet);
        pile.push_back(f.Aine);
    }
    for (size_t k = 0; k < m_feuilles.size(); ++k)
        m_noeuds[k].Position = static_cast<double>(k);
    auto vers = [&](int32_t id) {
        const int32_t x = index(id);
        return x >= 0 ? x : rangFeuille[static_cast<size_t>(-2 - x)];
    };
    // Children always come before their merge in the file, so their position and height are
    // already set. Two leaves at 0 and 1 give a merge at 0.5, and that merge joined with leaf 2
    // sits at 1.25.
    for (size_t s = 0; s < nf; ++s) {
        const FusionCah &f = r.Fusions[s];
        Noeud &x = m_noeuds[n + s];
        x.Aine = vers(f.Aine);
        x.Cadet = vers(f.Cadet);
        const Noeud &a = m_noeuds[static_cast<size_t>(x.Aine)];
        const Noeud &c = m_noeuds[static_cast<size_t>(x.Cadet)];
        x.Position = (a.Position + c.Position) / 2;
        // Taking the maximum keeps each node at least as high as its children, even when the file
        // gives a smaller index.
        x.Hauteur = std::max({f.Indice, a.Hauteur, c.Hauteur});
    }
}

// Because heights only grow up the tree, the root, which is the last slot, holds the greatest
// height.
double Dendrogramme::HauteurMax() const { return m_noeuds.empty() ? 0 : m_noeuds.back().Hauteur; }

std::vector<int32_t> Dendrogramme::ClassesNoeuds(double hauteur) const {
    const auto total = m_noeuds.size();
    std::vector<int32_t> parent(total, -1);
    for (size_t x = 0; x < total; ++x)
        for (int32_t e : {m_noeuds[x].Aine, m_noeuds[x].Cadet})
            if (e >= 0)
                parent[static_cast<size_t>(e)] = static_cast<int32_t>(x);
    // From the root down: parents come after their children in the list.
    std::vector<int32_t> classe(total, -1);
    int32_t suivante = 0;
    // Merges strictly above the cut keep −1. Any other node takes its parent's class if the parent
    // has one; otherwise it heads a new class. With a root at 3, a merge at 2 and a cut at 2.5,
    // only the root is skipped and its two children start two classes.
    for (size_t k = total; k-- > 0;) {
        if (m_noeuds[k].Hauteur > hauteur && m_noeuds[k].Aine >= 0)
            continue;
        const int32_t p = parent[k];
        classe[k] = p >= 0 && classe[static_cast<size_t>(p)] >= 0 ? classe[static_cast<size_t>(p)]
                                                                  : suivante++;
    }
    // Numbered in leaf order.
    std::vector<int32_t> nouveau(static_cast<size_t>(suivante), -1);
    int32_t rang = 0;
    // Leaves are slots 0 … n−1 and are never skipped, so classe[k] is valid here. Classes get new
    // numbers in the order they are first met along the leaf axis.
    for (size_t k = 0; k < m_feuilles.size(); ++k) {
        int32_t &c = nouveau[static_cast<size_t>(classe[k])];
        if (c < 0)
            c = rang++;
    }
    for (int32_t &c : classe)
        if (c >= 0)
            c = nouveau[static_cast<size_t>(c)];
    return classe;
}

std::vector<int32_t> Dendrogramme::Classes(double hauteur) const {
    std::vector<int32_t> c = ClassesNoeuds(hauteur);
    c.resize(m_feuilles.size());
    return c;
}

// A cut between the (k−1)-th highest and the k-th highest merge leaves k − 1 merges above it. With
// heights {1, 2, 4} and k = 2, the cut is (2 + 4) / 2 = 3. For one class the cut is 5% above the
// root, or 1 when every height is 0. For n classes it is half the lowest height.
double Dendrogramme::HauteurPourClasses(int32_t k) const {
    std::vector<double> h;
    for (size_t x = m_feuilles.size(); x < m_noeuds.size(); ++x)
        h.push_back(m_noeuds[x].Hauteur);
    std::sort(h.begin(), h.end());
    const auto m = static_cast<int32_t>(h.size());
    k = std::clamp(k, 1, m + 1);
    if (m == 0)
        return 0;
    if (k == 1)
        return h.back() > 0 ? h.back() * 1.05 : 1;
    if (k == m + 1)
        return h.front() / 2;
    return (h[static_cast<size_t>(m - k)] + h[static_cast<size_t>(m - k + 1)]) / 2;
}

int32_t ClassesSuggerees(const Dendrogramme &d) {
    const int32_t n = d.NbFeuilles();
    if (n < 3)
        return std::max(n, 1);
    std::vector<double> h;
    for (size_t x = static_cast<size_t>(n); x < d.Noeuds().size(); ++x)
        h.push_back(d.Noeuds()[x].Hauteur);
    std::sort(h.begin(), h.end());
    const auto m = static_cast<int32_t>(h.size());
    int32_t meilleur = 2;
    double ecart = -1;
    // The strict comparison keeps the smallest k on ties. With heights {1, 2, 3, 9} the gaps for k
    // = 2, 3, 4 are 6, 1 and 1, so 2 is chosen.
    for (int32_t k = 2; k <= std::min(10, m); ++k) {
        // k classes: the k − 1 highest merges are cut.
        const double e = h[static_cast<size_t>(m - k + 1)] - h[static_cast<size_t>(m - k)];
        if (e > ecart) {
            ecart = e;
            meilleur = k;
        }
    }
    return meilleur;
}

uint32_t CouleurClasse(int32_t c) {
    static constexpr uint32_t kPalette[] = {0x2D1FD6, 0xB4771F, 0x2CA02C, 0x0E7FFF,
                                            0xBD6794, 0x4B568C, 0xC217E3, 0x7F7F7F,
                                            0x22BDBC, 0xCFBE17, 0x8A1B6B, 0x1E5A0A};
    constexpr auto n = static_cast<int32_t>(sizeof kPalette / sizeof kPalette[0]);
    // The double modulo maps negative classes into the palette as well: −1 gives entry 11.
    return kPalette[static_cast<size_t>(((c % n) + n) % n)];
}

std::string TexteIndice(double indice) {
    char s[64];
    std::snprintf(s, sizeof s, "%.6f", indice);
    return s;
}

} // namespace morvix

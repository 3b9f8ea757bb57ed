#include "ClassificationWard.h"

#include "util/TextWriter.h"
#include "util/ZeroedPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace morvix::cah {

namespace {

// Row a of the initial costs, pa pb / (pa + pb) times the squared distance (summed over
// the factors in order: the same bits as from row b, e * e being the same for -e);
// colonnes holds coordinate k of the n points at k * n.
void ligneInitiale(const double *colonnes, size_t n, size_t dims, const double *poids, size_t a,
                   double *r) {
    const double pa = poids[a];
    size_t b = 0;
#ifdef __SSE2__
    const __m128d vpa = _mm_set1_pd(pa);
    for (; b + 8 <= n; b += 8) {
        __m128d s[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
        for (size_t k = 0; k < dims; ++k) {
            const double *x = colonnes + k * n + b;
            const __m128d xa = _mm_set1_pd(colonnes[k * n + a]);
            for (size_t i = 0; i < 4; ++i) {
                const __m128d e = _mm_sub_pd(xa, _mm_loadu_pd(x + 2 * i));
                s[i] = _mm_add_pd(s[i], _mm_mul_pd(e, e));
            }
        }
        for (size_t i = 0; i < 4; ++i) {
            const __m128d pb = _mm_loadu_pd(poids + b + 2 * i);
            _mm_storeu_pd(r + b + 2 * i,
                          _mm_mul_pd(_mm_div_pd(_mm_mul_pd(vpa, pb), _mm_add_pd(vpa, pb)), s[i]));
        }
    }
#endif
    for (; b < n; ++b) {
        double d2 = 0;
        for (size_t k = 0; k < dims; ++k) {
            const double e = colonnes[k * n + a] - colonnes[k * n + b];
            d2 += e * e;
        }
        r[b] = pa * poids[b] / (pa + poids[b]) * d2;
    }
}

// The first c in [0, m) whose ligne[c] + masque[c] is the least of them and below seuil;
// -1 when none is below it. Equal to a scan in order that keeps a value only when it is
// strictly below the best so far (NaN never kept); masque holds 0 (kept exactly) or +inf.
int32_t plusProche(const double *ligne, const double *masque, int32_t m, double seuil) {
    double mini = std::numeric_limits<double>::infinity();
    int32_t c = 0;
#ifdef __SSE2__
    __m128d m0 = _mm_set1_pd(mini), m1 = m0;
    for (; c + 4 <= m; c += 4) {
        // min(v, m) keeps m when v is NaN, as the scan does.
        m0 = _mm_min_pd(_mm_add_pd(_mm_loadu_pd(ligne + c), _mm_loadu_pd(masque + c)), m0);
        m1 = _mm_min_pd(_mm_add_pd(_mm_loadu_pd(ligne + c + 2), _mm_loadu_pd(masque + c + 2)), m1);
    }
    m0 = _mm_min_pd(m0, m1);
    mini = std::min(_mm_cvtsd_f64(m0), _mm_cvtsd_f64(_mm_unpackhi_pd(m0, m0)));
#endif
    for (; c < m; ++c) {
        const double v = ligne[c] + masque[c];
        if (v < mini)
            mini = v;
    }
    if (!(mini < seuil))
        return -1;
    c = 0;
#ifdef __SSE2__
    const __m128d vmini = _mm_set1_pd(mini);
    for (; c + 2 <= m; c += 2) {
        const int egaux = _mm_movemask_pd(
            _mm_cmpeq_pd(_mm_add_pd(_mm_loadu_pd(ligne + c), _mm_loadu_pd(masque + c)), vmini));
        if (egaux)
            return c + ((egaux & 1) ? 0 : 1);
    }
#endif
    for (; c < m; ++c)
        if (ligne[c] + masque[c] == mini)
            return c;
    return -1;
}

} // namespace

std::vector<Fusion> Ward(const std::vector<double> &poids,
                         const std::vector<std::vector<double>> &coord) {
    const auto n = static_cast<int32_t>(poids.size());
    std::vector<Fusion> fusions;
    if (n < 2)
        return fusions;
    const auto un = static_cast<size_t>(n);
    // d: Ward's cost of merging clusters i and j, in a full symmetric m x m matrix over the
    // slots, updated by Lance and Williams. Slot order is the points' order; dead slots are
    // masked, and squeezed out (order kept) once they are as many as the live ones, so that
    // rows stay dense and the matrix shrinks as the clusters merge.
    size_t m = un;
    // On huge pages where the system grants them: few page faults when first written, few
    // translation misses when walked by column.
    ZeroedPages bloc(std::max<size_t>(m * m, 1) * sizeof(double));
    auto *d = static_cast<double *>(bloc.data());
    auto ligne = [&](int32_t i) { return d + static_cast<size_t>(i) * m; };
    {
        const size_t dims = coord[0].size();
        std::vector<double> colonnes(dims * un); // coordinate k of every point, together
        for (size_t a = 0; a < un; ++a)
            for (size_t k = 0; k < dims; ++k)
                colonnes[k * un + a] = coord[a][k];
        for (size_t a = 0; a < un; ++a)
            ligneInitiale(colonnes.data(), un, dims, poids.data(), a, d + a * un);
    }
    std::vector<double> w(poids);
    std::vector<int32_t> noeud(un); // tree node carried by each slot
    for (int32_t a = 0; a < n; ++a)
        noeud[static_cast<size_t>(a)] = a;
    std::vector<double> masque(un, 0.0); // +inf for a dead slot
    std::vector<int32_t> vivants(un);    // the live slots, ascending
    for (int32_t a = 0; a < n; ++a)
        vivants[static_cast<size_t>(a)] = a;
    std::vector<double> fusionne(un); // the merged slot's new row
    const double infini = std::numeric_limits<double>::infinity();

    auto resserre = [&](std::vector<int32_t> &chaine) {
        // Rows and columns of the live slots moved to the front, in place (every cell moves
        // towards the start), their order kept.
        const size_t m2 = vivants.size();
        std::vector<int32_t> rang(m, -1);
        for (size_t i = 0; i < m2; ++i) {
            const auto v = static_cast<size_t>(vivants[i]);
            const double *src = d + v * m;
            double *dst = d + i * m2;
            for (size_t j = 0; j < m2; ++j)
                dst[j] = src[vivants[j]];
            rang[v] = static_cast<int32_t>(i);
            w[i] = w[v];
            noeud[i] = noeud[v];
        }
        for (int32_t &c : chaine)
            c = rang[static_cast<size_t>(c)];
        m = m2;
        w.resize(m);
        noeud.resize(m);
        masque.assign(m, 0.0);
        for (size_t i = 0; i < m; ++i)
            vivants[i] = static_cast<int32_t>(i);
    };

    // Nearest-neighbour chain: exact for Ward, whose cost is reducible. A scan visits the
    // slots in order and keeps the chain's previous link on a tie, else the lowest slot.
    std::vector<int32_t> chaine;
    struct Brute {
        int32_t a, b;
        double indice;
    };
    std::vector<Brute> brutes;
    while (vivants.size() > 1) {
        if (2 * vivants.size() <= m && m > 64)
            resserre(chaine);
        if (chaine.empty())
            chaine.push_back(vivants.front());
        const int32_t a = chaine.back();
        const int32_t precedent = chaine.size() > 1 ? chaine[chaine.size() - 2] : -1;
        const double *ra = ligne(a);
        masque[static_cast<size_t>(a)] = infini;
        int32_t b = plusProche(ra, masque.data(), static_cast<int32_t>(m),
                               precedent >= 0 ? ra[precedent] : infini);
        masque[static_cast<size_t>(a)] = 0;
        if (b < 0)
            b = precedent;
        if (b < 0) // no cost below +inf: the lowest other slot
            b = vivants[vivants.front() == a ? 1 : 0];
        if (b != precedent) {
            chaine.push_back(b);
            continue;
        }
        chaine.pop_back();
        chaine.pop_back();
        // Merge slots a and b into slot min(a, b): its row in place, its column one row
        // apart, the live cells only, asked for ahead so that their misses overlap.
        const int32_t garde = std::min(a, b), ote = std::max(a, b);
        const double wa = w[static_cast<size_t>(a)], wb = w[static_cast<size_t>(b)];
        const double dab = ra[b];
        const double *rb = ligne(b);
        for (size_t k = 0; k < m; ++k) {
            const double wk = w[k];
            fusionne[k] = ((wk + wa) * ra[k] + (wk + wb) * rb[k] - wk * dab) / (wk + wa + wb);
        }
        std::copy(fusionne.begin(), fusionne.begin() + static_cast<std::ptrdiff_t>(m),
                  ligne(garde));
        const auto g = static_cast<size_t>(garde);
        constexpr size_t kAvance = 32;
        for (size_t i = 0; i < vivants.size(); ++i) {
            if (i + kAvance < vivants.size())
                __builtin_prefetch(ligne(vivants[i + kAvance]) + g, 1, 2); // to L2
            const auto k = static_cast<size_t>(vivants[i]);
            ligne(vivants[i])[g] = fusionne[k];
        }
        brutes.push_back({noeud[static_cast<size_t>(a)], noeud[static_cast<size_t>(b)], dab});
        vivants.erase(std::lower_bound(vivants.begin(), vivants.end(), ote));
        masque[static_cast<size_t>(ote)] = infini;
        w[g] = wa + wb;
        noeud[g] = -1 - static_cast<int32_t>(brutes.size() - 1);
    }

    // Merges sorted by index; raw node ids (-1 - k for the k-th raw merge) renumbered.
    std::vector<size_t> ordre(brutes.size());
    for (size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](size_t x, size_t y) { return brutes[x].indice < brutes[y].indice; });
    std::vector<int32_t> nouveau(brutes.size());
    for (size_t s = 0; s < ordre.size(); ++s)
        nouveau[ordre[s]] = n + static_cast<int32_t>(s);
    auto renumerote = [&](int32_t id) {
        return id >= 0 ? id : nouveau[static_cast<size_t>(-1 - id)];
    };
    std::vector<int32_t> taille(un + brutes.size(), 1);
    for (size_t s = 0; s < ordre.size(); ++s) {
        const Brute &m = brutes[ordre[s]];
        Fusion f;
        f.aine = std::min(renumerote(m.a), renumerote(m.b));
        f.cadet = std::max(renumerote(m.a), renumerote(m.b));
        f.indice = m.indice;
        f.effectif = taille[static_cast<size_t>(f.aine)] + taille[static_cast<size_t>(f.cadet)];
        taille[un + s] = f.effectif;
        fusions.push_back(f);
    }
    return fusions;
}

std::vector<int32_t> OrdreFeuilles(const std::vector<Fusion> &fusions, int32_t n) {
    std::vector<int32_t> ordre;
    if (n <= 0)
        return ordre;
    std::vector<int32_t> pile{fusions.empty() ? 0 : n + static_cast<int32_t>(fusions.size()) - 1};
    while (!pile.empty()) {
        int32_t x = pile.back();
        pile.pop_back();
        if (x < n) {
            ordre.push_back(x);
            continue;
        }
        const Fusion &f = fusions[static_cast<size_t>(x - n)];
        pile.push_back(f.cadet);
        pile.push_back(f.aine);
    }
    return ordre;
}

namespace {

// Leaves on rows 2i, each merge drawn at a column proportional to its index.
std::string dendrogramme(const std::vector<Fusion> &fusions, const std::vector<int32_t> &ident,
                         int32_t n) {
    constexpr int32_t kLargeur = 60;
    std::vector<int32_t> ordre = OrdreFeuilles(fusions, n);
    const auto nn = static_cast<size_t>(n) + fusions.size();
    std::vector<int32_t> ligne(nn, 0), colonne(nn, 0);
    for (size_t i = 0; i < ordre.size(); ++i)
        ligne[static_cast<size_t>(ordre[i])] = 2 * static_cast<int32_t>(i);
    double max = fusions.empty() ? 0 : fusions.back().indice;
    for (size_t s = 0; s < fusions.size(); ++s) {
        const Fusion &f = fusions[s];
        size_t x = static_cast<size_t>(n) + s;
        ligne[x] = (ligne[static_cast<size_t>(f.aine)] + ligne[static_cast<size_t>(f.cadet)]) / 2;
        colonne[x] =
            max > 0 ? 1 + static_cast<int32_t>(std::lround(f.indice / max * (kLargeur - 1))) : 1;
        // A merge never sits left of the merges below it.
        colonne[x] = std::max({colonne[x], colonne[static_cast<size_t>(f.aine)] + 1,
                               colonne[static_cast<size_t>(f.cadet)] + 1});
    }
    const int32_t hauteur = 2 * n - 1;
    const int32_t largeur = (fusions.empty() ? 1 : colonne[nn - 1]) + 1;
    std::vector<std::string> grille(static_cast<size_t>(hauteur),
                                    std::string(static_cast<size_t>(largeur), ' '));
    auto pose = [&](int32_t l, int32_t c, char ch) {
        char &g = grille[static_cast<size_t>(l)][static_cast<size_t>(c)];
        if (g == ' ' || ch == '+')
            g = ch;
    };
    for (size_t s = 0; s < fusions.size(); ++s) {
        const Fusion &f = fusions[s];
        size_t x = static_cast<size_t>(n) + s;
        for (int32_t enfant : {f.aine, f.cadet}) {
            auto e = static_cast<size_t>(enfant);
            for (int32_t c = colonne[e]; c < colonne[x]; ++c)
                pose(ligne[e], c, '-');
            pose(ligne[e], colonne[x], '+');
        }
        int32_t l0 =
            std::min(ligne[static_cast<size_t>(f.aine)], ligne[static_cast<size_t>(f.cadet)]);
        int32_t l1 =
            std::max(ligne[static_cast<size_t>(f.aine)], ligne[static_cast<size_t>(f.cadet)]);
        for (int32_t l = l0 + 1; l < l1; ++l)
            pose(l, colonne[x], '|');
    }
    std::string texte;
    for (int32_t l = 0; l < hauteur; ++l) {
        char tete[32] = "";
        if (l % 2 == 0)
            std::snprintf(tete, sizeof tete, "%8d ",
                          ident[static_cast<size_t>(ordre[static_cast<size_t>(l / 2)])]);
        else
            std::snprintf(tete, sizeof tete, "%8s ", "");
        std::string g = grille[static_cast<size_t>(l)];
        while (!g.empty() && g.back() == ' ')
            g.pop_back();
        texte += tete + g + "\n";
    }
    return texte;
}

} // namespace

bool TexteCah(const TListePoints &points, std::string &texte, std::string &erreur) {
    // Back from the analysis' scales: masses per mille, coordinates in thousandths.
    std::vector<double> poids;
    std::vector<std::vector<double>> coord;
    std::vector<int32_t> ident;
    std::vector<int32_t> ecartes;
    for (int32_t p = 0; p < points.NbPoints; ++p) {
        const auto up = static_cast<size_t>(p);
        if (!points.Actif[up] || !(points.Masse[up] > 0)) {
            ecartes.push_back(p);
            continue;
        }
        ident.push_back(p);
        poids.push_back(points.Masse[up] / 1000.0);
        std::vector<double> c(static_cast<size_t>(points.NbFact));
        for (size_t k = 0; k < c.size(); ++k)
            c[k] = points.Fact[k][up] / 1000.0;
        coord.push_back(std::move(c));
    }
    const auto n = static_cast<int32_t>(ident.size());
    if (n < 2) {
        erreur = "moins de deux parties actives à classer";
        return false;
    }
    std::vector<Fusion> fusions = Ward(poids, coord);
    char buf[256];
    texte = cp1252Literal("Classification ascendante hiérarchique (critère de Ward)\n");
    std::snprintf(buf, sizeof buf, "%d parties classées sur %d facteurs\n", n, points.NbFact);
    texte += cp1252Literal(buf);
    if (!ecartes.empty()) {
        texte += cp1252Literal("Parties non classées (supplémentaires ou de masse nulle) :");
        for (int32_t p : ecartes)
            texte += " " + std::to_string(p);
        texte += "\n";
    }
    texte += cp1252Literal("\nFusions (indice : accroissement de l'inertie intra-classe)\n");
    // Leaves are named by their part identifier, nodes by NbPoints + merge number.
    auto nom = [&](int32_t x) {
        return x < n ? ident[static_cast<size_t>(x)] : x - n + points.NbPoints;
    };
    // Columns widen past their usual widths for the largest numbers (up to 10^7 points,
    // indices of coordinates up to 10^9), so that they stay aligned.
    int32_t plusGrandNom = 0;
    double plusGrandIndice = 0;
    for (const Fusion &f : fusions) {
        plusGrandNom = std::max({plusGrandNom, nom(f.aine), nom(f.cadet)});
        plusGrandIndice = std::max(plusGrandIndice, f.indice);
    }
    const int noeud = std::max(8, std::snprintf(nullptr, 0, "%d", points.NbPoints + n - 2));
    const int membre = std::max(6, std::snprintf(nullptr, 0, "%d", plusGrandNom));
    const int effectif = std::max(9, std::snprintf(nullptr, 0, "%d", n));
    const int indice = std::max(13, std::snprintf(nullptr, 0, "%.6f", plusGrandIndice));
    std::string entete;
    for (auto [titre, largeur] : {std::pair{"Noeud", noeud},
                                  {"Aîné", membre},
                                  {"Cadet", membre},
                                  {"Effectif", effectif},
                                  {"Indice", indice}}) {
        const std::string t = cp1252Literal(titre);
        if (!entete.empty())
            entete += ' ';
        entete.append(static_cast<size_t>(std::max(0, largeur - static_cast<int>(t.size()))), ' ');
        entete += t;
    }
    texte += entete + "\n";
    double somme = 0;
    for (size_t s = 0; s < fusions.size(); ++s) {
        const Fusion &f = fusions[s];
        somme += f.indice;
        std::snprintf(buf, sizeof buf, "%*d %*d %*d %*d %*.6f\n", noeud,
                      points.NbPoints + static_cast<int32_t>(s), membre, nom(f.aine), membre,
                      nom(f.cadet), effectif, f.effectif, indice, f.indice);
        texte += buf;
    }
    std::snprintf(buf, sizeof buf, "Somme des indices : %.6f\n", somme);
    texte += buf;
    texte += cp1252Literal("\nDendrogramme\n");
    texte += dendrogramme(fusions, ident, n);
    return true;
}

} // namespace morvix::cah

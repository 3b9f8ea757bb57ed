// The clustering read back from "cah.txt" (its merge table) and the layout of its dendrogram:
// leaf order, merge heights to scale, and the classes a cut at a height makes. Depends on
// nothing but the standard library; shared by the dendrogram window and its report page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvix {

// One merge of the file: `Noeud` is NbPoints + its rank; `Aine` and `Cadet` are part
// identifiers (below NbPoints) or earlier nodes.
struct FusionCah {
    int32_t Noeud = 0, Aine = 0, Cadet = 0, Effectif = 0;
    double Indice = 0;
    bool operator==(const FusionCah &) const = default;
};

struct ResultatCah {
    int32_t NbPoints = 0;            // points of the analysis (numbering of the nodes)
    std::vector<FusionCah> Fusions;  // by increasing index, the last one is the root
    std::vector<int32_t> NonClasses; // parts left out (supplementary or of no mass)
};

// Reads the merge table of a "cah.txt" (CR LF or LF). False with `erreur` (UTF-8) when the
// file is missing or its table is absent, malformed or not a tree.
bool LitCah(const std::string &chemin, ResultatCah &resultat, std::string &erreur);
// The same from the file's bytes.
bool AnalyseCah(const std::string &texte, ResultatCah &resultat, std::string &erreur);

// The dendrogram in units: leaf k of Feuilles() at position k (0 … n−1) on the leaf axis,
// node heights the merge indices (never below a child's, so no branch crosses).
class Dendrogramme {
  public:
    explicit Dendrogramme(const ResultatCah &resultat);

    // Part identifiers in the order the tree lists them (elder branch first).
    const std::vector<int32_t> &Feuilles() const { return m_feuilles; }
    int32_t NbFeuilles() const { return static_cast<int32_t>(m_feuilles.size()); }
    // Position on the leaf axis and height of every node: leaves 0 … n−1 (by rank in
    // Feuilles()), then the merges in file order.
    struct Noeud {
        double Position = 0;
        double Hauteur = 0;
        int32_t Aine = -1, Cadet = -1; // -1 for a leaf
    };
    const std::vector<Noeud> &Noeuds() const { return m_noeuds; }
    double HauteurMax() const;

    // Cut at `hauteur`: the class of each leaf (by rank in Feuilles()), numbered 0 … k−1 in
    // leaf order. Merges strictly above the height are cut.
    std::vector<int32_t> Classes(double hauteur) const;
    // The height that cuts the tree into `k` classes (1 ≤ k ≤ n): halfway between the
    // (n−k)-th and the (n−k+1)-th merge.
    double HauteurPourClasses(int32_t k) const;
    // The class of every node at `hauteur` (-1 for merges above the cut).
    std::vector<int32_t> ClassesNoeuds(double hauteur) const;

  private:
    std::vector<int32_t> m_feuilles;
    std::vector<Noeud> m_noeuds;
};

// The number of classes the tree suggests: the cut across the widest gap between merge
// heights, among 2 … min(10, n − 1) classes (n when there are fewer than three leaves).
int32_t ClassesSuggerees(const Dendrogramme &d);

// The colour of class `c` (0x00BBGGRR), from a palette of 12 that stay apart on white.
uint32_t CouleurClasse(int32_t c);

// The height of a merge as written in a table: "%.6f".
std::string TexteIndice(double indice);

} // namespace morvix

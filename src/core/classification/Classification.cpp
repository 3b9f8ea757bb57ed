/*
 * Classifies text segments by descending splits. The text is cut into segments and a segment x
 * active form table is built. Then the largest terminal class that may still be split, holding at
 * least 2 x tailleMin segments, is split until the wanted class count is reached or no class can
 * be split. Each split orders the class's rows by the first factor, takes the best cut of that
 * order and then reassigns rows one by one. Leaves are numbered in dendrogram order, inner nodes
 * by split rank, and profiles are computed last. Cancellation, checked between steps, resets the
 * whole result.
 */
#include "classification/Classification.h"

#include "base/charg1.h"
#include "classification/Bipartition.h"
#include "classification/PremierFacteur.h"
#include "classification/ProfilsClasses.h"
#include "classification/TableSegments.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <numeric>

namespace morvix {

namespace {

// The 200 gauge calls: each step of the computation owns a share of them.
class Jauge {
  public:
    // Holds a reference to the callback, so options.gauge must outlive the Jauge.
    explicit Jauge(const std::function<void(int32_t)> &gauge) : m_gauge(gauge) {}
    // The destructor completes the 200 calls, even on an early cancelled return.
    ~Jauge() { avance(kAppels); }
    Jauge(const Jauge &) = delete;
    Jauge &operator=(const Jauge &) = delete;
    // Brings the calls made up to `jusque`.
    void avance(int32_t jusque) {
        // The count only moves forward and is capped at 200. A smaller `jusque` than calls already
        // made does nothing.
        for (; m_faits < std::min(jusque, kAppels); ++m_faits)
            if (m_gauge)
                m_gauge(0);
    }
    static constexpr int32_t kAppels = 200;

  private:
    const std::function<void(int32_t)> &m_gauge;
    int32_t m_faits = 0;
};

// The table takes calls 1 to 20 and the splits take calls 21 to 180. The last 20 are left to the
// destructor, after the profiles.
constexpr int32_t kJaugeTable = 20;
constexpr int32_t kJaugeDivisions = 160;

// The terminal classes in the dendrogram's leaf order.
std::vector<int32_t> Feuilles(const std::vector<NoeudClassification> &noeuds) {
    std::vector<int32_t> feuilles, pile{0};
    while (!pile.empty()) {
        const int32_t n = pile.back();
        pile.pop_back();
        const NoeudClassification &x = noeuds[static_cast<size_t>(n)];
        // Terminal nodes have no children. The tail is pushed before the head so the head is
        // popped first, putting the head's leaves before the tail's.
        if (x.tete < 0) {
            feuilles.push_back(n);
        } else {
            pile.push_back(x.queue);
            pile.push_back(x.tete);
        }
    }
    return feuilles;
}

// The rows of `table` split by the first factor: head rows get 1 in `dansTete`. False when
// no factor could be computed (every row alike, or the solver failed).
bool Divise(const SousTable &table, int32_t minimum, size_t threads, std::vector<uint8_t> &dansTete,
            NoeudClassification &noeud) {
    // Identical rows leave no factor to compute.
    if (table.LignesIdentiques())
        return false;
    const Facteur f = PremierFacteur(table, threads);
    if (!f.ok)
        return false;
    std::vector<int32_t> ordre(static_cast<size_t>(table.NbLignes()));
    std::iota(ordre.begin(), ordre.end(), 0);
    // The stable sort keeps row order among equal coordinates, so the split does not depend on the
    // sort's tie handling.
    std::stable_sort(ordre.begin(), ordre.end(), [&](int32_t a, int32_t b) {
        return f.coordonnees[static_cast<size_t>(a)] < f.coordonnees[static_cast<size_t>(b)];
    });
    const Coupure coupure = MeilleureCoupure(table, ordre, minimum);
    dansTete.assign(ordre.size(), 0);
    // The head is the first coupure.tete rows of the order, the lowest coordinates.
    for (int32_t k = 0; k < coupure.tete; ++k)
        dansTete[static_cast<size_t>(ordre[static_cast<size_t>(k)])] = 1;
    noeud.chi2 = Reaffecte(table, dansTete, minimum, kToursReaffectation).chi2;
    noeud.valeurPropre = f.valeurPropre;
    return true;
}

} // namespace

ResultatClassification ClasseSegments(const charg1 &base, const OptionsClassification &options) {
    ResultatClassification r;
    Jauge jauge(options.gauge);
    // A thread count of 0 means usefulThreads().
    const size_t threads = options.threads == 0 ? usefulThreads() : options.threads;
    auto annule = [&] {
        if (!Annulee(options.annulation))
            return false;
        // The result is replaced wholesale, so a cancelled result holds only annule.
        r = ResultatClassification{};
        r.annule = true;
        return true;
    };

    r.longueur = options.longueur;
    r.classesDemandees = options.classes;
    r.minSegments = options.minSegments;
    r.tailleMin = options.tailleMin;
    r.cleUnite = options.cleUnite;
    r.nbFormes = base.Nbform();
    r.decoupage = DecoupeSegments(base, options.longueur, options.cleUnite);
    const std::vector<SegmentTexte> &segments = r.decoupage.segments;
    if (annule())
        return r;
    const TableSegments table(base, segments, options.eligibles, options.minSegments);
    r.nbActives = table.NbColonnes();
    r.classes.assign(segments.size(), 0);
    jauge.avance(kJaugeTable);
    if (annule())
        return r;

    // Segments of each terminal node, and whether it may still be split.
    std::vector<std::vector<int32_t>> contenu(1);
    std::vector<uint8_t> divisible;
    // Segments without any active form are left out of the root and keep class 0.
    for (int32_t s = 0; s < table.NbSegments(); ++s)
        if (!table.Actives(s).empty())
            contenu[0].push_back(s);
    r.nbClassees = static_cast<int32_t>(contenu[0].size());
    // With no classified segment no root is made. The loop does not run, noeuds stays empty and
    // nbClasses is 0.
    if (r.nbClassees > 0) {
        r.noeuds.push_back({});
        r.noeuds[0].segments = r.nbClassees;
        divisible.push_back(1);
    }

    int32_t terminales = r.nbClassees > 0 ? 1 : 0;
    int32_t divisions = 0;
    // This is the number of splits expected, at least 1 to avoid dividing by zero. For example, 10
    // classes give 9 splits; after 3 splits the gauge reaches 20 + 160 x 3 / 9 = 73.
    const int32_t voulues = std::max(options.classes - 1, 1);
    std::vector<int32_t> rangDivision;
    while (terminales > 0 && terminales < options.classes) {
        int32_t choisi = -1;
        for (const int32_t n : Feuilles(r.noeuds)) {
            const auto taille = static_cast<int32_t>(contenu[static_cast<size_t>(n)].size());
            // The strict > keeps the first leaf in leaf order among equal sizes. A node's segments
            // count equals its content size, both set from the same group.
            if (divisible[static_cast<size_t>(n)] != 0 && taille >= 2 * options.tailleMin &&
                (choisi < 0 || taille > r.noeuds[static_cast<size_t>(choisi)].segments))
                choisi = n;
        }
        if (choisi < 0)
            break;
        const auto c = static_cast<size_t>(choisi);
        const SousTable sous = Restreint(table, contenu[c]);
        std::vector<uint8_t> dansTete;
        // Divise leaves the node untouched when it fails. The node is only marked not divisible,
        // and the loop tries the next candidate.
        if (!Divise(sous, options.tailleMin, threads, dansTete, r.noeuds[c])) {
            divisible[c] = 0;
            continue;
        }
        if (annule())
            return r;
        std::vector<int32_t> tete, queue;
        // Row i of the restricted table is taken as segment contenu[c][i].
        for (size_t i = 0; i < dansTete.size(); ++i)
            (dansTete[i] != 0 ? tete : queue).push_back(contenu[c][i]);
        // Only leaves keep their segments; these later give each segment its class.
        contenu[c].clear();
        contenu[c].shrink_to_fit();
        // The head is pushed first, so the children are the last two nodes. contenu and divisible
        // stay parallel to noeuds.
        for (std::vector<int32_t> *groupe : {&tete, &queue}) {
            NoeudClassification enfant;
            enfant.parent = choisi;
            enfant.segments = static_cast<int32_t>(groupe->size());
            r.noeuds.push_back(enfant);
            contenu.push_back(std::move(*groupe));
            divisible.push_back(1);
        }
        r.noeuds[c].tete = static_cast<int32_t>(r.noeuds.size()) - 2;
        r.noeuds[c].queue = static_cast<int32_t>(r.noeuds.size()) - 1;
        rangDivision.push_back(choisi);
        ++terminales;
        ++divisions;
        jauge.avance(kJaugeTable + kJaugeDivisions * std::min(divisions, voulues) / voulues);
    }
    // The gauge reaches 180 even when splitting stopped early.
    jauge.avance(kJaugeTable + kJaugeDivisions);

    // Classes in leaf order; inner nodes after them in the order of their splits.
    if (!r.noeuds.empty()) {
        r.feuilles = Feuilles(r.noeuds);
        r.nbClasses = static_cast<int32_t>(r.feuilles.size());
        for (int32_t k = 1; k <= r.nbClasses; ++k) {
            const auto n = static_cast<size_t>(r.feuilles[static_cast<size_t>(k - 1)]);
            r.noeuds[n].classe = k;
            r.noeuds[n].numero = k;
            r.effectifs.push_back(r.noeuds[n].segments);
            for (const int32_t s : contenu[n])
                r.classes[static_cast<size_t>(s)] = k;
        }
        // For example, 4 classes from 3 splits number the root 5 and the next two splits 6 and 7.
        for (size_t i = 0; i < rangDivision.size(); ++i)
            r.noeuds[static_cast<size_t>(rangDivision[i])].numero =
                r.nbClasses + static_cast<int32_t>(i) + 1;
    }
    // A cancelled profile computation leaves the cancelled result.
    detail::CalculeProfils(table, r, threads, options.annulation);
    // This also catches a cancellation during the profiles.
    annule();
    return r;
}

std::string LibelleElement(const charg1 &base, const ResultatClassification &r, int32_t element) {
    // Codes below nbFormes are forms. Higher codes index the tags, printed as key and content
    // graphies joined by "=".
    if (element < r.nbFormes)
        return base.RetourneGraphie(element, true);
    const BaliseClasse &b = r.decoupage.balises[static_cast<size_t>(element - r.nbFormes)];
    return std::string(base.RetourneGraphie(b.cle, false)) + "=" +
           base.RetourneGraphie(b.contenu, false);
}

} // namespace morvix

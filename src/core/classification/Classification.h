// The descending hierarchical classification of text segments: the text cut into segments,
// the segments x active forms presence table, classes split again and again by the first
// factor of the correspondence analysis of their part of the table, numbered in the
// dendrogram's leaf order; each class described by its profile (forms and tags over-
// represented in it, 2 x 2 chi-squares) and its typical segments. Deterministic: the same
// result for any number of threads. Depends on base (charg1), util (threads, cancellation).
#pragma once

#include "classification/DecoupageSegments.h"
#include "util/Annulation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace morvix {

class charg1;

inline constexpr int32_t kLongueurSegmentDefaut = 40;
inline constexpr int32_t kNbClassesDefaut = 10;
inline constexpr int32_t kMinSegmentsDefaut = 3;
inline constexpr int32_t kTailleMinDefaut = 10;
inline constexpr int32_t kToursReaffectation = 50;
// Limits of the options (the dialog's spin boxes and the command line check them).
inline constexpr int32_t kLongueurSegmentMax = 100000;
inline constexpr int32_t kNbClassesMax = 1000;

struct OptionsClassification {
    int32_t longueur = kLongueurSegmentDefaut; // forms a segment holds before it may close
    int32_t classes = kNbClassesDefaut;        // terminal classes wanted
    int32_t minSegments = kMinSegmentsDefaut;  // segments an active form must lie in
    int32_t tailleMin = kTailleMinDefaut;      // segments on each side of a split
    int32_t cleUnite = -1;                     // key type code of the text unit, -1 none
    // Per form code, non-zero for the forms that may be active (empty: every form); the
    // others are supplementary.
    std::vector<uint8_t> eligibles;
    size_t threads = 0; // 0: as many as useful
    const Annulation *annulation = nullptr;
    // 200 calls over the computation (argument 0, ignored).
    std::function<void(int32_t)> gauge;
};

// Kinds of profile elements, in the order profiles list them.
enum class TypeElement : int8_t { Active = 0, Supplementaire = 1, Balise = 2 };

struct LigneProfil {
    int32_t element = 0; // a form code, or nbFormes + index into `balises`
    TypeElement type = TypeElement::Active;
    int32_t effectifClasse = 0; // segments of the class holding it
    int32_t effectifTotal = 0;  // classified segments holding it
    double pourcentage = 0;     // 100 x effectifClasse / effectifTotal
    double chi2 = 0;            // signed: + when the class holds it proportionally more
    double p = 1;               // upper tail of chi-square with 1 degree of freedom
};

struct SegmentType {
    int32_t segment = 0;
    double score = 0; // sum of the positive chi-squares of the profile forms it holds
};

// A node of the dendrogram. Node 0 is the root; an inner node's head child comes first.
struct NoeudClassification {
    int32_t tete = -1, queue = -1; // children, -1 for a terminal class
    int32_t parent = -1;
    int32_t classe = 0; // terminal: 1 .. nbClasses in leaf order; 0 for an inner node
    int32_t numero = 0; // printed number: the class, or nbClasses + rank of the split
    int32_t segments = 0;
    double chi2 = 0;         // inner node: chi-square of its split after the reassignment
    double valeurPropre = 0; // inner node: eigenvalue of the factor that split it
};

struct ResultatClassification {
    // The options it was computed with.
    int32_t longueur = 0, classesDemandees = 0, minSegments = 0, tailleMin = 0, cleUnite = -1;
    DecoupageSegments decoupage;  // segments, and the tags each lies under
    std::vector<int32_t> classes; // class of each segment, 0 when not classified
    int32_t nbClasses = 0;
    int32_t nbActives = 0;                   // active forms (columns of the table)
    int32_t nbClassees = 0;                  // segments holding an active form
    int32_t nbFormes = 0;                    // the base's Nbform: element codes from it on are tags
    std::vector<int32_t> effectifs;          // segments of class k at k - 1
    std::vector<NoeudClassification> noeuds; // node 0 is the root
    std::vector<int32_t> feuilles;           // node of class k at k - 1
    std::vector<std::vector<LigneProfil>> profils;  // positive elements of class k at k - 1
    std::vector<std::vector<SegmentType>> typiques; // segments of class k at k - 1, ranked
    bool annule = false;
};

// Classifies the segments of `base`. Options must be checked (longueur, classes, minSegments,
// tailleMin >= 1). Cancelled: `annule` set, everything else empty.
ResultatClassification ClasseSegments(const charg1 &base, const OptionsClassification &options);

// The label of a profile element: the form's graphy, or "key=content" (Windows-1252).
std::string LibelleElement(const charg1 &base, const ResultatClassification &r, int32_t element);

// The chi-square of the 2 x 2 table of n segments, nClasse in the class, nForme holding an
// element and a of them in the class, without continuity correction, signed + when the
// class holds it proportionally more often; 0 when a margin is empty.
double Chi2Signe(int64_t a, int64_t nClasse, int64_t nForme, int64_t n);
// The probability that chi-square with 1 degree of freedom exceeds |chi2|.
double ProbaChi2(double chi2);

} // namespace morvix

// The text cut into segments for the classification: spans of the numeric text holding
// about `longueur` forms each, closed at a sentence delimiter once long enough, at a weak
// delimiter once half as long again, unconditionally at twice the length, and never across
// a tag of the key chosen as text unit. Also the tags each segment lies under. Depends on
// base (charg1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvix {

class charg1;

// A segment: positions [debut, fin) of the numeric text.
struct SegmentTexte {
    int32_t debut = 0;
    int32_t fin = 0;
    int32_t nbFormes = 0; // form occurrences
};

// A tag as an element of the profiles: key type and key content codes.
struct BaliseClasse {
    int32_t cle = 0;
    int32_t contenu = 0;
    bool operator==(const BaliseClasse &) const = default;
    auto operator<=>(const BaliseClasse &) const = default;
};

struct DecoupageSegments {
    std::vector<SegmentTexte> segments; // text order
    // Every tag of the text once, by key type code then key content code.
    std::vector<BaliseClasse> balises;
    // Tags each segment lies under (indexes into `balises`, ascending): those in effect at
    // one of its form occurrences; segment s has balisesSegment[debutBalises[s] ..
    // debutBalises[s+1]).
    std::vector<int64_t> debutBalises;
    std::vector<int32_t> balisesSegment;
};

// Walks the text of `base`: a segment gathers form occurrences; holding `longueur` forms or
// more it closes after the next ".", "!" or "?", holding ceil(1.5 x longueur) or more after
// the next ",", ";" or ":" as well, and it closes after its 2 x longueur-th form in any case.
// A tag of the key type `cleUnite` (-1: none) closes the segment before it; the next one
// starts after it. Items after a segment belong to the next one when no tag of the unit key
// lies between them, otherwise to none; items that no form follows belong to none; the last
// segment of the text or of a unit may hold fewer forms. Requires longueur >= 1.
DecoupageSegments DecoupeSegments(const charg1 &base, int32_t longueur, int32_t cleUnite);

// The text of a segment: its forms and punctuation signs as AssembleurTexte joins them (ends
// of line and tags left out). Windows-1252.
std::string TexteSegment(const charg1 &base, const SegmentTexte &segment);

} // namespace morvix

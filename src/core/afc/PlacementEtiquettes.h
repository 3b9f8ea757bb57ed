// Label placement for the factorial map: each label a box near its point, never over
// another label and never out of the map. Labels are placed in priority order; each tries
// the positions around its point (right-below first, as a box hung from its point), then
// the same directions farther out with a leader line back to the point; a label that finds
// no room is hidden. Labels moved by hand keep their place. A bitmap of the pixels taken
// makes each test a few word operations, so tens of thousands of labels are placed in
// milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvix {

struct PointPixel {
    int32_t x = 0, y = 0;
};

struct TailleBoite {
    int32_t l = 0, h = 0;
};

// A box placed by hand, relative to its point (top-left corner = point + offset).
struct DecalageEtiquette {
    int32_t dx = 0, dy = 0;
    bool operator==(const DecalageEtiquette &) const = default;
};

struct EtiquettePlacee {
    int32_t x = 0, y = 0, l = 0, h = 0; // the box, when visible
    bool Visible = false;
    bool Liee = false; // far from its point: drawn with a leader line
};

// Places labels of sizes `tailles` (l × h, boxes included) for points at `ancres` (pixels)
// on a map of `largeur` × `hauteur`, in the order of `ordre` (indexes, most important
// first; indexes missing from it are hidden). `manuels[j]`, when set, fixes label j
// relative to its point (kept inside the map). No two visible boxes overlap, and every
// visible box lies inside the map unless it is larger than the map.
std::vector<EtiquettePlacee>
PlaceEtiquettes(std::span<const PointPixel> ancres, std::span<const TailleBoite> tailles,
                int32_t largeur, int32_t hauteur, std::span<const int32_t> ordre,
                std::span<const std::optional<DecalageEtiquette>> manuels = {});

} // namespace morvix

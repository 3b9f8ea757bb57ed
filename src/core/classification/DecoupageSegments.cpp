/*
 * Cuts the numeric text into classification segments in one pass, and records the tags in effect
 * at each segment's forms. Codes fall into consecutive ranges: forms, punctuation articles, key
 * types, then key contents; anything negative or beyond the articles is skipped. Forms count
 * toward the length limits and pull in tags, punctuation may close a segment, and a key item
 * consumes the content item after it. The ferme lambda records each segment and its sorted,
 * deduplicated tags. The tags are then renumbered densely. TexteSegment rebuilds a segment's text
 * from its span.
 */
#include "classification/DecoupageSegments.h"

#include "base/charg1.h"
#include "classification/AssembleurTexte.h"

#include <algorithm>
#include <cstring>

namespace morvix {

namespace {

enum class Ponctuation : uint8_t { Autre, Faible, Forte };

// The kind of each punctuation article, indexed by code − Nbform.
std::vector<Ponctuation> TypesPonctuation(const charg1 &base) {
    // Only one-character graphies are classified; longer punctuation stays Autre.
    std::vector<Ponctuation> types(static_cast<size_t>(base.Nbartponct()), Ponctuation::Autre);
    for (int32_t k = 0; k < base.Nbartponct(); ++k) {
        const char *g = base.RetourneGraphie(base.Nbform() + k, false);
        if (g[0] == '\0' || g[1] != '\0')
            continue;
        if (std::strchr(".!?", g[0]) != nullptr)
            types[static_cast<size_t>(k)] = Ponctuation::Forte;
        else if (std::strchr(",;:", g[0]) != nullptr)
            types[static_cast<size_t>(k)] = Ponctuation::Faible;
    }
    return types;
}

} // namespace

DecoupageSegments DecoupeSegments(const charg1 &base, int32_t longueur, int32_t cleUnite) {
    DecoupageSegments d;
    const int32_t nbform = base.Nbform();
    const int32_t debutPonct = nbform;
    const int32_t debutCles = nbform + base.Nbartponct();
    const int32_t debutContenus = debutCles + base.Nbcle();
    const int32_t finArticles = base.Nbart();
    const std::vector<Ponctuation> types = TypesPonctuation(base);
    // This is ceil(1.5 x longueur): longueur 40 gives 121 / 2 = 60 and longueur 3 gives 5. The
    // 64-bit arithmetic keeps large lengths from overflowing.
    const int64_t seuilFaible = (3 * static_cast<int64_t>(longueur) + 1) / 2;
    const int64_t seuilFin = 2 * static_cast<int64_t>(longueur);
    const std::span<const int32_t> texte = base.TnumData();
    const auto nbitem = static_cast<int32_t>(texte.size());

    // The content in effect for each key type (-1 before its first tag), and the key types
    // whose content changed since the current segment's last form.
    std::vector<int32_t> courant(static_cast<size_t>(base.Nbcle()), -1);
    std::vector<int32_t> changees;
    std::vector<BaliseClasse> sousSegment; // tags of the current segment, with repeats
    std::vector<BaliseClasse> toutes;      // tags of every segment, one list after another
    // The leading 0 lets segment s read its tags from debutBalises[s] to debutBalises[s + 1].
    d.debutBalises.push_back(0);

    int32_t debut = 0;
    int32_t formes = 0;
    auto ferme = [&](int32_t fin) {
        d.segments.push_back({debut, fin, formes});
        // Each segment's tags end up ascending and unique, whatever the repeats in changees.
        std::sort(sousSegment.begin(), sousSegment.end());
        sousSegment.erase(std::unique(sousSegment.begin(), sousSegment.end()), sousSegment.end());
        toutes.insert(toutes.end(), sousSegment.begin(), sousSegment.end());
        d.debutBalises.push_back(static_cast<int64_t>(toutes.size()));
        sousSegment.clear();
        // The next segment starts right after this one, so items between segments belong to the
        // following segment.
        debut = fin;
        formes = 0;
    };
    for (int32_t pos = 0; pos < nbitem; ++pos) {
        const int32_t code = texte[static_cast<size_t>(pos)];
        if (code < 0 || code >= finArticles)
            continue; // an end of line
        if (code < nbform) {
            // A segment's first form brings in every key currently in effect. Later forms bring
            // only the keys changed since the previous form, so a tag counts only when a form
            // occurs under it.
            if (formes == 0) {
                changees.clear();
                for (int32_t k = 0; k < base.Nbcle(); ++k)
                    if (courant[static_cast<size_t>(k)] >= 0)
                        sousSegment.push_back({debutCles + k, courant[static_cast<size_t>(k)]});
            } else {
                for (const int32_t k : changees)
                    sousSegment.push_back({debutCles + k, courant[static_cast<size_t>(k)]});
                changees.clear();
            }
            if (++formes >= seuilFin)
                ferme(pos + 1);
        } else if (code < debutCles) {
            const Ponctuation p = types[static_cast<size_t>(code - debutPonct)];
            // A delimiter closes the segment after itself, and only once the form count reaches
            // its threshold.
            if ((p == Ponctuation::Forte && formes >= longueur) ||
                (p == Ponctuation::Faible && formes >= seuilFaible))
                ferme(pos + 1);
        } else if (code < debutContenus && pos + 1 < nbitem) {
            const int32_t contenu = texte[static_cast<size_t>(pos + 1)];
            if (code == cleUnite) {
                if (formes > 0)
                    ferme(pos);
                // The new segment starts after the key and content pair. Items before the tag that
                // follow no form are left in no segment.
                debut = pos + 2;
            }
            if (contenu >= debutContenus && contenu < finArticles) {
                courant[static_cast<size_t>(code - debutCles)] = contenu;
                changees.push_back(code - debutCles);
            }
            ++pos;
        }
    }
    if (formes > 0)
        ferme(nbitem);

    // Tags as dense indexes, in key then content order.
    d.balises = toutes;
    std::sort(d.balises.begin(), d.balises.end());
    d.balises.erase(std::unique(d.balises.begin(), d.balises.end()), d.balises.end());
    d.balisesSegment.reserve(toutes.size());
    for (const BaliseClasse &b : toutes)
        d.balisesSegment.push_back(static_cast<int32_t>(
            std::lower_bound(d.balises.begin(), d.balises.end(), b) - d.balises.begin()));
    return d;
}

std::string TexteSegment(const charg1 &base, const SegmentTexte &segment) {
    AssembleurTexte texte;
    const int32_t nbform = base.Nbform();
    for (int32_t pos = segment.debut; pos < segment.fin; ++pos) {
        const int32_t code = base.Tnum(pos);
        // Only forms and punctuation are joined, and a punctuation sign by its first character
        // only.
        if (code >= 0 && code < nbform)
            texte.Forme(base.RetourneGraphie(code, false));
        else if (code >= nbform && code < nbform + base.Nbartponct())
            texte.Ponctuation(base.RetourneGraphie(code, false)[0]);
    }
    return std::move(texte.Texte());
}

} // namespace morvix

/*
 * Builds the documents of a concordance from a pole, a Tgen whose Occ holds the text positions of
 * its occurrences. Poles come from a typed graphy, or from a pattern run over every form and every
 * segment of the attached store; CodeSegmentDeTexte finds a segment's code from its text.
 * ConstruitConcordance orders the positions, either by context through OrdreContextes or by
 * position, then lists them directly or under one header per part. ConstruitInventaire instead
 * fills stored lines from the repeated segments of a SegRep. A document item is either a text
 * position, whose line the shared LignesContexte builds on demand, or -1 - k for stockes[k];
 * Entete, Element, Precharge and LongueurMax all branch on the item's sign.
 */
#include "concordance/Concordance.h"

#include "base/TriContextes.h"
#include "base/charg1.h"
#include "concordance/LignesContexte.h"
#include "partitions/Partition.h"
#include "segments/SegRep.h"
#include "util/RegexTables.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace morvix {

RegroupementParties RegroupementDe(const Partition &partition) {
    RegroupementParties parts;
    parts.nbParties = partition.NbParties;
    // The lambda captures the partition by reference, so the grouping is only usable while the
    // partition lives.
    parts.partieDePos = [&partition](int32_t position) { return partition.PartieDePos(position); };
    for (int32_t i = 0; i < partition.NbParties; ++i)
        parts.libelles.emplace_back(partition.Libelle(i));
    parts.cle = partition.Base().RetourneGraphie(partition.Cle, false);
    return parts;
}

std::unique_ptr<Tgen> PoleDepuisForme(const charg1 &base, std::string_view graphie) {
    const int32_t code = base.LocFormDic(graphie, true);
    if (code < 0)
        return nullptr;
    return std::make_unique<Tgen>(&base, &code, 1, nullptr);
}

// Segment codes follow the articles: the k-th segment has code Nbart() + 1 + k, so with Nbart() =
// 1000 the third segment (k = 2) is 1003. A trailing blank is dropped on both sides, so "a b" and
// "a b " match, and the first match in code order wins.
int32_t CodeSegmentDeTexte(const charg1 &base, std::string_view texte) {
    if (!base.SegmentStoreAttache() || texte.empty())
        return -1;
    if (texte.back() == ' ')
        texte.remove_suffix(1);
    for (int32_t k = 0; k < base.NbFormSup(); ++k) {
        const int32_t code = base.Nbart() + 1 + k;
        std::string_view graphie = base.RetourneGraphie(code, false);
        if (!graphie.empty() && graphie.back() == ' ')
            graphie.remove_suffix(1);
        if (graphie == texte)
            return code;
    }
    return -1;
}

std::vector<int32_t> CodesDepuisExpression(const charg1 &base, std::string_view motif,
                                           std::string &erreur, const Annulation *annulation) {
    std::vector<int32_t> codes;
    Regex1252 regex(motif);
    erreur = regex.erreur();
    if (!regex.valide())
        return codes;
    std::vector<int32_t> candidates;
    // Candidates are every form code from 0 to Nbform() - 1, then the segment codes, which fixes
    // the order of the result.
    for (int32_t code = 0; code < base.Nbform(); ++code)
        candidates.push_back(code);
    if (base.SegmentStoreAttache())
        for (int32_t k = 0; k < base.NbFormSup(); ++k)
            candidates.push_back(base.Nbart() + 1 + k);
    // A costly pattern stops the search at the first text it cannot settle: its answer
    // would otherwise be a silent, partial one.
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (regex.cherche(base.RetourneGraphie(candidates[i], false)))
            codes.push_back(candidates[i]);
        if (regex.tropCouteuse()) {
            erreur = kExpressionTropCouteuse;
            return {};
        }
        // Cancellation is polled at i = 0, 1024, 2048 and so on, keeping the check off most
        // iterations; like a costly pattern, it discards the codes already taken.
        if (i % 1024 == 0 && Annulee(annulation)) {
            erreur = "Recherche annulée";
            return {};
        }
    }
    return codes;
}

// Null covers no match, an invalid pattern, a costly pattern and cancellation alike; only `erreur`
// tells these apart.
std::unique_ptr<Tgen> PoleDepuisExpression(const charg1 &base, std::string_view motif,
                                           std::string &erreur, const Annulation *annulation) {
    std::vector<int32_t> codes = CodesDepuisExpression(base, motif, erreur, annulation);
    if (codes.empty())
        return nullptr;
    return std::make_unique<Tgen>(&base, codes, nullptr);
}

namespace {

// Indexes into `positions` in the order of the lines; false when cancelled.
bool ordreLignes(const charg1 &base, const std::vector<int32_t> &positions, int32_t sens,
                 std::vector<int32_t> &order, const Annulation *annulation) {
    // Only the sign of a non-zero `sens` is passed on, so any negative value sorts like kTriAvant.
    if (sens != kTriAucun)
        return OrdreContextes(base, positions, sens < 0 ? -1 : 1, base.Nbform() - 1, order,
                              annulation);
    // Text order: identity indexes stable-sorted by position, so equal positions keep their input
    // order.
    order.resize(positions.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return positions[static_cast<size_t>(a)] < positions[static_cast<size_t>(b)];
    });
    return true;
}

} // namespace

// Without an annulation the ordering's result is ignored, and positions are rebuilt by gathering
// them through the index order.
void TrieOccurrences(const charg1 &base, std::vector<int32_t> &positions, int32_t sens) {
    std::vector<int32_t> order;
    ordreLignes(base, positions, sens, order, nullptr);
    std::vector<int32_t> sorted(positions.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = positions[static_cast<size_t>(order[i])];
    positions = std::move(sorted);
}

// Each call builds its own LignesContexte; ConstruitConcordance instead shares one across all the
// lines of a document.
LigneContexte LigneDeContexte(const charg1 &base, int32_t position, int32_t largeur) {
    LigneContexte line;
    LignesContexte(base, largeur).Construit(position, line);
    return line;
}

bool DocumentConcordance::Entete(size_t i) const {
    const int32_t item = items[i];
    // Stored items are encoded as -1 - k, so item -3 reads stockes[2].
    return item < 0 && stockes[static_cast<size_t>(-1 - item)].entete;
}

void DocumentConcordance::Element(size_t i, ElementDocument &element) const {
    const int32_t item = items[i];
    if (item < 0) {
        element = stockes[static_cast<size_t>(-1 - item)];
        return;
    }
    // A position item clears the header fields, because `element` may still hold a previously read
    // header or stored line.
    element.entete = false;
    element.partie = -1;
    element.libelle.clear();
    element.nombre = 0;
    lignes->Construit(item, element.ligne);
}

ElementDocument DocumentConcordance::Element(size_t i) const {
    ElementDocument element;
    Element(i, element);
    return element;
}

// The bounds check lets callers ask ahead past the end, as AjouteLignesTexte does with i + 16.
void DocumentConcordance::Precharge(size_t i) const {
    if (i < items.size() && items[i] >= 0)
        lignes->Precharge(items[i]);
}

void DocumentConcordance::Ajoute(ElementDocument element) {
    // The code is taken before the push, so the first stored item gets -1 and the k-th gets -1 -
    // k.
    items.push_back(-1 - static_cast<int32_t>(stockes.size()));
    stockes.push_back(std::move(element));
}

size_t DocumentConcordance::LongueurMax(size_t i) const {
    const int32_t item = items[i];
    if (item >= 0)
        return lignes->LongueurMax();
    const ElementDocument &e = stockes[static_cast<size_t>(-1 - item)];
    // A line's length is its three texts plus the two blanks that AjouteLigneAffichage puts around
    // the pole.
    return e.entete ? e.libelle.size() + 48
                    : e.ligne.gauche.size() + e.ligne.pole.size() + e.ligne.droite.size() + 2;
}

DocumentConcordance ConstruitConcordance(const charg1 &base, const Tgen &pole,
                                         const OptionsConcordance &options) {
    DocumentConcordance doc;
    // A cancelled build returns no items, with `annule` set; it is checked once before ordering,
    // and the ordering itself polls it too.
    if (Annulee(options.annulation)) {
        doc.annule = true;
        return doc;
    }
    const std::vector<int32_t> &positions = pole.Occ;
    const size_t n = positions.size();
    doc.nbOccurrences = static_cast<int32_t>(n);
    std::vector<int32_t> order;
    if (!ordreLignes(base, positions, options.sens, order, options.annulation)) {
        doc.annule = true;
        return doc;
    }
    doc.lignes = std::make_shared<const LignesContexte>(
        base, std::clamp(options.largeur, kLargeurMin, kLargeurMax));

    const RegroupementParties *parts = options.regroupement;
    if (!parts || !parts->partieDePos) {
        doc.items.resize(n);
        for (size_t i = 0; i < n; ++i)
            doc.items[i] = positions[static_cast<size_t>(order[i])];
        doc.nbLignes = static_cast<int32_t>(n);
        return doc;
    }
    // Each part's header, then its lines in their order; positions in no part are left out.
    const auto nbParties = static_cast<size_t>(std::max(parts->nbParties, 0));
    std::vector<int32_t> partOf(n), count(nbParties, 0);
    for (size_t i = 0; i < n; ++i) {
        const int32_t part = parts->partieDePos(positions[i]);
        // A part that is negative or not below nbParties becomes -1, and that occurrence is left
        // out of the document.
        partOf[i] = part >= 0 && static_cast<size_t>(part) < nbParties ? part : -1;
        if (partOf[i] >= 0)
            ++count[static_cast<size_t>(partOf[i])];
    }
    std::vector<size_t> next(nbParties, 0); // next free item of each part
    size_t total = 0;
    for (size_t i = 0; i < nbParties; ++i)
        total += count[i] > 0 ? static_cast<size_t>(count[i]) + 1 : 0;
    doc.items.resize(total);
    size_t slot = 0;
    for (size_t i = 0; i < nbParties; ++i) {
        if (count[i] == 0)
            continue;
        ElementDocument header;
        header.entete = true;
        header.partie = static_cast<int32_t>(i);
        // A part without a label keeps an empty header label rather than failing.
        if (i < parts->libelles.size())
            header.libelle = parts->libelles[i];
        header.nombre = count[i];
        doc.items[slot] = -1 - static_cast<int32_t>(doc.stockes.size());
        doc.stockes.push_back(std::move(header));
        next[i] = slot + 1;
        slot += static_cast<size_t>(count[i]) + 1;
        // nbLignes counts only the grouped lines, while nbOccurrences still counts every position.
        doc.nbLignes += count[i];
    }
    // Walking `order` drops each position into its part's next slot, so each part keeps the sorted
    // order.
    for (int32_t index : order) {
        const int32_t part = partOf[static_cast<size_t>(index)];
        if (part >= 0)
            doc.items[next[static_cast<size_t>(part)]++] = positions[static_cast<size_t>(index)];
    }
    return doc;
}

// Each byte is looked up as a one-character graphy, and the set merges repeated characters and
// unknown ones.
std::set<int32_t> DelimiteursDepuisTexte(const charg1 &base, std::string_view caracteres) {
    std::set<int32_t> codes;
    for (char c : caracteres)
        codes.insert(base.LocFormDic(std::string_view(&c, 1), false));
    return codes;
}

DocumentConcordance ConstruitInventaire(const charg1 &base, const Tgen &pole,
                                        std::string_view delimiteurs,
                                        const Annulation *annulation) {
    DocumentConcordance doc;
    SegRep store(&base, DelimiteursDepuisTexte(base, delimiteurs));
    // Only segments of frequency 2 or more are kept, and cancellation is checked only once the
    // segments are computed.
    store.SeuilSeg = 2;
    store.CalcTgenSR(pole, true);
    if (Annulee(annulation)) {
        doc.annule = true;
        return doc;
    }
    store.TriAlpha();
    doc.nbOccurrences = store.NbSegments();
    doc.nbLignes = store.NbSegments();
    doc.items.reserve(store.Segs.size());
    doc.stockes.reserve(store.Segs.size());
    // Inventory lines are stored items, so `lignes` stays null and no item here is a position.
    for (const Segment &s : store.Segs) {
        const auto length = static_cast<int32_t>(s.Formes.size());
        // The left text is aligned by the segment's length: m = max(7 - length, 1) dash groups,
        // preceded by 5 * (5 - m) blanks. A 4-form segment gives m = 3: 10 blanks, the frequency
        // in 4 columns, " ---- ---- ----" and a blank, 30 characters in all.
        const int32_t m = std::max(7 - length, 1);
        ElementDocument item;
        LigneContexte &line = item.ligne;
        if (5 - m > 0)
            line.gauche.assign(static_cast<size_t>(5 * (5 - m)), ' ');
        char frq[16];
        std::snprintf(frq, sizeof frq, "%4d", s.Frq);
        line.gauche += frq;
        for (int32_t i = 0; i < m; ++i)
            line.gauche += " ----";
        line.gauche += ' ';
        // The pole is the segment's first form, and each remaining form goes to the right text
        // followed by a blank.
        line.pole = base.RetourneGraphie(s.Formes[0], false);
        for (size_t i = 1; i < s.Formes.size(); ++i) {
            line.droite += base.RetourneGraphie(s.Formes[i], false);
            line.droite += ' ';
        }
        doc.Ajoute(std::move(item));
    }
    return doc;
}

} // namespace morvix

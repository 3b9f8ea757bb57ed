// Internals of the lemmas module shared by its sources: the traits a reading carries for
// the decision rules, and a form's readings before lemmas get their ids.
#pragma once

#include "lemmes/Lemmes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvix::lemmes {

// Bits of Lecture::traits.
enum Trait : uint16_t {
    kFini = 1 << 0,      // a finite verb form (indicative, conditional, subjunctive, imperative)
    kInfinitif = 1 << 1, // an infinitive
    kParticipePasse = 1 << 2,     // a past participle
    kParticipePresent = 1 << 3,   // a present participle
    kPersonnesRares = 1 << 4,     // a verb reading of the first or second person only
    kGrammatical = 1 << 5,        // a closed-class word of the dictionary (its "mg" field)
    kLettre = 1 << 6,             // the name of a letter ("l", "d", "t" as nouns)
    kSujet = 1 << 7,              // a subject pronoun
    kClitique = 1 << 8,           // an object pronoun placed before the verb
    kContraction = 1 << 9,        // a preposition fused with a determiner (au, aux, du, des)
    kElision = 1 << 10,           // an elided word whose apostrophe the segmentation cut off
    kEtreAvoir = 1 << 11,         // a form of être or avoir, auxiliary before a participle
    kMajusculeInconnue = 1 << 12, // capitalised and unknown
    kInvariable = 1 << 13,        // a noun or adjective the same in both numbers
    kPropreDuCorpus = 1 << 14,    // a proper name because the corpus writes it so
    kLocution = 1 << 15,          // a reading as part of a locution ("bien" in "bien que")
};

// A reading before its lemma has an id: the lemma as Windows-1252 bytes.
struct AnalyseBrute {
    std::string lemme;
    Categorie categorie = Categorie::Inconnu;
    uint16_t traits = 0;
    bool operator==(const AnalyseBrute &) const = default;
};

using Analyses = std::vector<AnalyseBrute>;

// Lower-case of a Windows-1252 graphy (A-Z, the accented capitals, Š Œ Ž Ÿ).
std::string Minuscules(std::string_view cp1252);
// True when the first byte is a capital letter.
bool CommenceParMajuscule(std::string_view cp1252);
// A capital then a lower-case letter, or a capital alone ("Pierre", "L"; not "FIN").
bool Capitalisee(std::string_view cp1252);
// True when some byte is a letter.
bool ContientLettre(std::string_view cp1252);

// Bumped whenever the analyses or the rules change, so that caches and lemmatised bases
// made by an older version are recognised as stale.
inline constexpr int32_t kVersionRegles = 2;

} // namespace morvix::lemmes

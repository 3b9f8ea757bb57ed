// The per-occurrence pass: every occurrence of a form gets one of its readings, by the context
// rules first (what the preceding words were decided to be, an apostrophe or an inverted
// subject after it), then by the corpus prior. One pass in text order; deterministic.
#pragma once

#include "lemmes/LemmesDetail.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvix {
class charg1;
}

namespace morvix::lemmes {

// The readings of every form: form f's are lectures[debuts[f] .. debuts[f+1]).
struct TableLectures {
    std::span<const Lecture> lectures;
    std::span<const int32_t> debuts;
    std::span<const std::string_view> lemmes; // graphy of each lemma id
    std::span<const int32_t> enPhrase;        // OccurrencesEnPhrase
};

// Per form, its occurrences inside a sentence: not the first word after a sentence end (. ! ?
// : ; "), an end of line or a tag; a dash or guillemet written as a word is passed over. A
// capitalised form met there is a name.
std::vector<int32_t> OccurrencesEnPhrase(const charg1 &base);

class DecisionLemmes {
  public:
    DecisionLemmes(const charg1 &base, const TableLectures &table);

    // The readings of a form in prior order (indices into its readings): the reading whose
    // lemma gathers the most occurrences of forms with one lemma, then the commoner category,
    // then the lemma's bytes. Closed-class words come before the other readings, letter names
    // and elided readings last.
    const std::vector<uint8_t> &OrdrePrior(int32_t forme) const {
        return m_ordre[static_cast<size_t>(forme)];
    }

    // Decides every position (sizes Nbitem); `decomptes` (one per reading) counts the
    // occurrences decided for each reading. False when cancelled.
    bool Decide(std::vector<int32_t> &lemmeOcc, std::vector<Categorie> &categorieOcc,
                std::vector<int32_t> &decomptes, const Annulation *annulation) const;

  private:
    void calculePrior();
    int32_t choisit(int32_t forme, uint32_t contexte) const;

    const charg1 &m_base;
    TableLectures m_table;
    std::vector<std::vector<uint8_t>> m_ordre;
    // Per form: what the context rules look at (bits of the .cpp's Mot).
    std::vector<uint8_t> m_mot;
    int32_t m_apostrophe = -1, m_trait = -1;
    std::vector<uint8_t> m_finPhrase; // per punctuation article: ends a sentence
};

} // namespace morvix::lemmes

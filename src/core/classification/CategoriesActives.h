// The forms a classification may take as active when it is restricted to some categories:
// on a lemmatised base (its origin record beside it), each lemma by the category most of its
// occurrences were decided with in the base it derives from; on any other base, each form by
// its principal reading. The other forms are supplementary. Depends on lemmes (Hunspell,
// the lemmatised base's record) and base.
#pragma once

#include "lemmes/Lemmes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvix {

class charg1;

struct FormesActives {
    bool ok = false;
    bool annule = false;
    std::string message;            // UTF-8, naming the file and the cause, when not ok
    std::vector<uint8_t> eligibles; // per form code of the base, 1 for a chosen category
    bool baseLemmatisee = false;    // the categories came from the base it derives from
};

// `options` names the dictionary and language of a plain base, and carries the cancellation
// flag and the progress (Lemmatise's); a lemmatised base is read with the dictionary and
// language of its record. A stale lemmatised base (its base or dictionary changed since), a
// language without categories, or a dictionary that cannot be read is refused.
FormesActives FormesDesCategories(const charg1 &base, const std::vector<Categorie> &categories,
                                  const OptionsLemmes &options);

} // namespace morvix

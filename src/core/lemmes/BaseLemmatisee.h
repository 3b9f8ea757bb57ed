// The lemmatised base: an ordinary base (.par, .dic, .num) whose forms are the lemmas of a
// base, written beside it as NAME.lem with a record NAME.lem.origine of what it derives from.
//
// Every tag, punctuation sign and end of line stays where it was. With a category filter, the
// occurrences of the other categories become non-forms: articles of the punctuation group
// whose graphy is their lemma, stored by code in the .num, so counts and analyses run on the
// chosen categories only. The record (CR LF text, not part of the base format) names the
// base, its .num fingerprint, the dictionary and the categories; a lemmatised base whose base
// or dictionary changed since is stale. Depends on base, lemmes, segmentation (alphabetical
// order), util.
#pragma once

#include "lemmes/Lemmes.h"
#include "util/FileCommit.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace morvix {

struct OptionsBaseLemmatisee {
    // Categories kept as forms; empty: every occurrence of a form is a form.
    std::vector<Categorie> categories;
    std::string tracePath = "atrace.txt";
    const Annulation *annulation = nullptr;
    // Progress: 10 calls while the numeric text is written.
    std::function<void(int32_t)> gauge;
    bool durable = true;
    CommitHook pointEngagement; // tests
};

struct ResultatBaseLemmatisee {
    bool ok = false;
    bool annule = false;
    std::string message;   // UTF-8, naming the file and the cause on failure
    std::string cheminPar; // the lemmatised base's .par
    int32_t nbform = 0;    // lemmas kept as forms
    int32_t nbocc = 0;
    int32_t nonFormes = 0; // non-form articles (filtered categories)
};

// The .par of the lemmatised base of a base (NAME.lem.par beside NAME.par), and its record.
std::string CheminBaseLemmatisee(const charg1 &base);
std::string CheminOrigine(const std::string &cheminParLemmatise);
// "nom,verbe,..." (UTF-8 names) for the record and messages; "" for every category.
std::string ListeCategories(const std::vector<Categorie> &categories);
// Parses "nom,verbe,adjectif" (UTF-8, accents optional); false with `erreur` naming the
// unknown name.
bool ParseCategories(std::string_view liste, std::vector<Categorie> &out, std::string &erreur);

// Whether an occurrence of category `c` is kept as a form under the filter (empty: all).
bool CategorieGardee(std::span<const Categorie> categories, Categorie c);
// The lemmas of positive count in `frq` (indexed by lemma id) in alphabetical order (the
// segmentation's), and the same lemmas in the lemmatised base's code order: descending
// count, alphabetical on ties.
std::vector<int32_t> LemmesAlphabetiques(const Lemmatisation &lemmes, std::span<const int32_t> frq);
std::vector<int32_t> OrdreCodesLemmes(std::vector<int32_t> alphabetiques,
                                      std::span<const int32_t> frq);

// Writes the lemmatised base of `base` from its lemmatisation: the three files and the record
// replace an older lemmatised base as one step (FileCommit.h); a failed or cancelled run
// leaves it as it was.
ResultatBaseLemmatisee EcritBaseLemmatisee(const charg1 &base, const Lemmatisation &lemmes,
                                           const OptionsBaseLemmatisee &options);

// What the record of a lemmatised base says.
struct Origine {
    std::string base;         // the base's .par file name
    std::string sommeNum;     // fingerprint of the base's .num
    std::string dictionnaire; // the .dic used
    std::string empreinte;    // fingerprint of the dictionary and rules
    std::string langue;       // fr or en
    std::string categories;   // ListeCategories
};
bool LitOrigine(const std::string &chemin, Origine &out, std::string &erreur);
// The SHA-256 of a base's .num file (hexadecimal, as the report pages give it); "" with
// `erreur` set when it cannot be read.
std::string SommeTexteNumerique(const charg1 &base, std::string &erreur);

enum class EtatLemmatisee { Absente, AJour, Perimee };
// Whether the lemmatised base at `parLemmatise` still matches the base and the dictionary its
// record names (the categories it kept are its own); `origine` receives the record.
EtatLemmatisee EtatFichierLemmatise(const std::string &parLemmatise, Origine &origine,
                                    std::string &raison);
// Whether the lemmatised base of `base` exists and was made from this very base with this
// dictionary and these categories; `raison` (French) says why it is stale.
EtatLemmatisee EtatBaseLemmatisee(const charg1 &base, const OptionsLemmes &options,
                                  const std::vector<Categorie> &categories, std::string &raison);

} // namespace morvix

// One Hunspell dictionary opened for analysis, turning a form into its readings (lemma,
// coarse category, traits). French reads the dictionary's morphological fields; English takes
// the dictionary's stems after WordNet's irregular forms. Not thread-safe: one per thread.
#pragma once

#include "lemmes/LemmesDetail.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class Hunspell;

namespace morvix::lemmes {

// WordNet's irregular forms (inflected form -> first base), shared by the English analysers.
using Exceptions = std::unordered_map<std::string, std::string>;

// Reads the exception lists (noun.exc, verb.exc, adj.exc, adv.exc) of `dossier`, UTF-8 lines
// "inflected base ...", converted to Windows-1252; false with `erreur` (French) when none
// can be read.
bool LitExceptions(const std::string &dossier, Exceptions &out, std::string &erreur);

class DictionnaireMorpho {
  public:
    DictionnaireMorpho();
    ~DictionnaireMorpho();
    DictionnaireMorpho(const DictionnaireMorpho &) = delete;
    DictionnaireMorpho &operator=(const DictionnaireMorpho &) = delete;

    // Opens the .dic (and the .aff beside it); `exceptions` must outlive this object (English
    // only, may be null). False with `erreur` (French, naming the file) when it cannot.
    bool Ouvre(Langue langue, const std::string &dic, const Exceptions *exceptions,
               std::string &erreur);

    // The readings of a Windows-1252 form, the same for every call; a form the dictionary
    // lacks tries its lower-case form, then is its own lemma ("inconnu", or "nom propre?"
    // when capitalised). Numbers and forms without a letter are their own lemma.
    Analyses Analyse(std::string_view forme);

  private:
    void ferme();
    Analyses analyseFrancais(const std::string &utf8);
    Analyses analyseAnglais(std::string_view forme, const std::string &utf8);

    std::unique_ptr<Hunspell> m_hunspell;
    Langue m_langue = Langue::Francais;
    const Exceptions *m_exceptions = nullptr;
};

// The readings of one Hunspell analysis string (" st:manger po:v1_it_x__a po:ipre po:1pl"),
// or nothing when it names no category the module knows. Exposed for the tests.
bool LectureDeChampsFrancais(std::string_view champs, AnalyseBrute &out);

} // namespace morvix::lemmes

// Lemmas and coarse categories of a loaded base: every form analysed once by a Hunspell
// dictionary, then every occurrence given one reading by context rules and a corpus prior.
//
// Two steps, one result: the per-form table (each form's readings: lemma and category) and
// the per-occurrence decisions (for every position of the text, the lemma id and category
// chosen, -1 and Categorie::Aucune for punctuation, tags and ends of line). French uses the
// dictionary's morphological fields (st: lemma, po: category); English uses the dictionary's
// stems and WordNet's irregular forms and has no categories. Depends on base (charg1), util,
// libhunspell.
#pragma once

#include "util/Annulation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvix {

class charg1;

// Coarse categories; Aucune marks the items that are not forms.
enum class Categorie : uint8_t {
    Nom,
    NomPropre,
    Verbe,
    Auxiliaire,
    Adjectif,
    Adverbe,
    Pronom,
    Determinant,
    Preposition,
    Conjonction,
    Interjection,
    Nombre,
    Inconnu,
    NomPropreIncertain, // an unknown capitalised form
    Aucune,
};
inline constexpr int kNbCategories = 14; // Aucune excluded

// French name of a category (UTF-8: "nom", "nom propre", "verbe", "auxiliaire", "adjectif",
// "adverbe", "pronom", "déterminant", "préposition", "conjonction", "interjection",
// "nombre", "inconnu", "nom propre?"); "" for Aucune.
const char *NomCategorie(Categorie c);
// The category of a French name (UTF-8, accents optional: "determinant" is accepted).
std::optional<Categorie> CategorieNommee(std::string_view nom);
// Nouns, verbs, adjectives and adverbs: the categories a lemma accuracy is measured on.
bool CategorieLexicale(Categorie c);

// One reading of a form.
struct Lecture {
    int32_t lemme = 0; // index into the lemma table
    Categorie categorie = Categorie::Inconnu;
    uint16_t traits = 0; // what the decision rules read (LemmesDetail.h)
};

enum class Langue { Francais, Anglais };

struct OptionsLemmes {
    Langue langue = Langue::Francais;
    // The .dic of the dictionary (its .aff beside it); "" for the system's dictionary of the
    // language (/usr/share/hunspell).
    std::string dictionnaire;
    // English: the folder of WordNet's exception lists ("" for the system's).
    std::string exceptions;
    // Folder of the analysis cache (each form analysed once per dictionary, kept between
    // runs); "" the user's cache folder, "-" no cache.
    std::string cache;
    // Threads analysing forms (0: one per core).
    int32_t threads = 0;
    const Annulation *annulation = nullptr;
    // Progress: 100 calls while the forms are analysed, then one after the decisions.
    std::function<void(int32_t)> gauge;
};

enum class CodeLemmes {
    Ok,
    DictionnaireAbsent,   // the .dic/.aff pair (or the exception lists) cannot be read
    DictionnaireInvalide, // Hunspell could not load it
    Annule,
    BaseVide, // no base loaded
};

// The result: lemma table, per-form readings, per-occurrence decisions.
class Lemmatisation {
  public:
    // Lemma table: Windows-1252 graphies, ids from 0.
    int32_t NbLemmes() const { return static_cast<int32_t>(m_debutsLemmes.size()) - 1; }
    std::string_view Lemme(int32_t id) const;
    // The id of a lemma graphy, or -1.
    int32_t LemmeDeGraphie(std::string_view graphie) const;

    // Forms 0 .. Nbform-1 of the base: their readings, and per reading the occurrences
    // decided for it (same order).
    int32_t NbFormes() const { return static_cast<int32_t>(m_debutsLectures.size()) - 1; }
    std::span<const Lecture> Lectures(int32_t forme) const;
    std::span<const int32_t> Decomptes(int32_t forme) const;
    // The reading given to most occurrences of the form (the first on ties; 0 for a form
    // without occurrence).
    const Lecture &LecturePrincipale(int32_t forme) const;

    // Per position: the lemma id (-1 for an item that is not a form) and the category.
    int32_t LemmeOcc(int32_t position) const { return m_lemmeOcc[static_cast<size_t>(position)]; }
    Categorie CategorieOcc(int32_t position) const {
        return m_categorieOcc[static_cast<size_t>(position)];
    }
    std::span<const int32_t> LemmesOccurrences() const { return m_lemmeOcc; }
    std::span<const Categorie> CategoriesOccurrences() const { return m_categorieOcc; }

    // Forms whose principal reading has this lemma (a group named after the lemma), or this
    // category, in code order.
    std::vector<int32_t> FormesDuLemme(int32_t lemme) const;
    std::vector<int32_t> FormesDeCategorie(Categorie c) const;
    // Every form code ordered by the lemma (bytes) or the category of its principal reading,
    // then by code: the dictionary window's sorts on these columns.
    std::vector<int32_t> FormesTriees(bool parCategorie) const;

    // False for English (every form is "inconnu", but numbers).
    bool AvecCategories() const { return m_avecCategories; }
    // The .dic file used, and the fingerprint of the dictionary (its files and the rules of
    // this version), which a lemmatised base records.
    const std::string &Dictionnaire() const { return m_dictionnaire; }
    const std::string &EmpreinteDictionnaire() const { return m_empreinte; }

  private:
    friend class ConstructionLemmes;
    std::vector<char> m_lemmes;             // graphies, each ended by a NUL
    std::vector<int32_t> m_debutsLemmes{0}; // offsets; one more than the lemmas
    std::vector<int32_t> m_triLemmes;       // ids sorted by graphy bytes, for look-ups
    std::vector<Lecture> m_lectures;
    std::vector<int32_t> m_decomptes;
    std::vector<int32_t> m_debutsLectures{0};
    std::vector<int32_t> m_principale; // per form, index of its principal reading
    std::vector<int32_t> m_lemmeOcc;
    std::vector<Categorie> m_categorieOcc;
    bool m_avecCategories = true;
    std::string m_dictionnaire;
    std::string m_empreinte;
};

struct ResultatLemmes {
    CodeLemmes code = CodeLemmes::Ok;
    std::string message; // UTF-8, names the file and the cause when code is not Ok
    std::unique_ptr<Lemmatisation> lemmes;
    bool ok() const { return code == CodeLemmes::Ok; }
};

// Analyses every form of the base and decides every occurrence. Deterministic: the same
// base and dictionary give the same result whatever the threads or the cache.
ResultatLemmes Lemmatise(const charg1 &base, const OptionsLemmes &options);

// The .dic the options name (the system's for the language when none is named).
std::string CheminDictionnaire(const OptionsLemmes &options);
// The fingerprint of that dictionary: its .aff and .dic, WordNet's lists for English, and the
// version of the rules; "" with `erreur` (French, naming the package to install) when a file
// cannot be read.
std::string EmpreinteDictionnaire(const OptionsLemmes &options, std::string &erreur);

} // namespace morvix

/*
 * Turns a command's lemmatisation options into OptionsLemmes and a category list, and runs the
 * lemmatisation of a loaded base. Each helper reports failure by printing through fail and leaving
 * the exit status in rc. A command can therefore call them in turn and return rc at the first
 * false or null.
 */
#include "CliLemmes.h"

#include "lemmes/BaseLemmatisee.h"

namespace morvix::cli {

bool optionsLemmes(const CliArgs &args, OptionsLemmes &options, int &rc) {
    // An absent --langue means French, and only the exact strings fr and en are accepted.
    const std::string langue = args.value("--langue").value_or("fr");
    if (langue == "fr")
        options.langue = Langue::Francais;
    else if (langue == "en")
        options.langue = Langue::Anglais;
    else {
        rc = fail(kExitUsage, "--langue attend fr ou en");
        return false;
    }
    // An absent --dictionnaire leaves an empty path.
    options.dictionnaire = args.value("--dictionnaire").value_or("");
    return true;
}

bool categoriesDesArguments(const CliArgs &args, std::vector<Categorie> &categories, int &rc) {
    // The list is cleared first, so an absent --categories leaves it empty.
    categories.clear();
    std::string erreur;
    if (auto c = args.value("--categories"); c && !ParseCategories(*c, categories, erreur)) {
        rc = fail(kExitUsage, erreur + " (nom, nom propre, verbe, auxiliaire, adjectif, adverbe, "
                                       "pronom, déterminant, préposition, conjonction, "
                                       "interjection, nombre, inconnu, nom propre?)");
        return false;
    }
    return true;
}

std::unique_ptr<Lemmatisation> lemmatiseBase(const charg1 &base, const OptionsLemmes &options,
                                             int &rc) {
    ResultatLemmes r = Lemmatise(base, options);
    if (!r.ok()) {
        // A failed lemmatisation is an input error, not a usage error.
        rc = fail(kExitInput, r.message);
        return nullptr;
    }
    return std::move(r.lemmes);
}

} // namespace morvix::cli

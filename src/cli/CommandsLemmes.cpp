// morvix-cli commands of the lemmas: lemmes (the readings of every form, or of every
// occurrence), lemmatise (the lemmatised base written beside the base).
#include "CliCommand.h"
#include "CliLemmes.h"

#include "base/charg1.h"
#include "lemmes/BaseLemmatisee.h"
#include "lemmes/Lemmes.h"
#include "util/Encoding.h"

#include <cstdio>
#include <iostream>

namespace morvix::cli {

namespace {

// The options shared by both commands checked, the base of the first positional loaded and
// lemmatised; null after printing why (`rc` then says the exit status).
std::unique_ptr<Lemmatisation> chargeEtLemmatise(const CliArgs &args, charg1 &base, int &rc) {
    // The options are checked before the base is loaded, so a usage error is reported without
    // reading the base. Every failure sets rc.
    OptionsLemmes options;
    if (!optionsLemmes(args, options, rc))
        return nullptr;
    if (!chargeBase(base, args.positionals()[0])) {
        rc = kExitInput;
        return nullptr;
    }
    return lemmatiseBase(base, options, rc);
}

// The category name is converted from UTF-8 to Windows-1252, then through outText like every other
// text of these tables.
std::string categorie(Categorie c) { return outText(utf8ToCp1252(NomCategorie(c))); }

int lemmes(const std::vector<std::string> &argv) {
    CliArgs args;
    if (!parseOrUsage("lemmes", argv, {"--langue", "--dictionnaire"}, {"--occurrences"}, 1, 1,
                      args))
        return kExitUsage;
    charg1 base;
    int rc = kExitOk;
    auto l = chargeEtLemmatise(args, base, rc);
    if (!l)
        return rc;
    std::string out;
    // The buffer is flushed to stdout once it passes 1 MiB, or when called with true, so output
    // memory stays bounded for a large base.
    auto vide = [&out](bool fin) {
        if (fin || out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    };
    if (args.has("--occurrences")) {
        out += "position\tforme\tlemme\tcategorie\n";
        // Occurrences are listed in text order. A negative lemma marks an occurrence without one,
        // which is left out.
        for (int32_t p = 0; p < base.Nbitem(); ++p) {
            const int32_t lemme = l->LemmeOcc(p);
            if (lemme < 0)
                continue;
            out += std::to_string(p);
            out += '\t';
            out += outText(base.RetourneGraphieAtPos(p, true));
            out += '\t';
            out += outText(l->Lemme(lemme));
            out += '\t';
            out += categorie(l->CategorieOcc(p));
            out += '\n';
            vide(false);
        }
    } else {
        out += "forme\tfrequence\tlemme\tcategorie\tautres lectures\n";
        // Each form of the base gives one line, with its principal reading followed by the others.
        for (int32_t f = 0; f < base.Nbform(); ++f) {
            const Lecture &principale = l->LecturePrincipale(f);
            out += outText(base.RetourneGraphie(f, true));
            out += '\t' + std::to_string(base.RetourneFrq(f)) + '\t';
            out += outText(l->Lemme(principale.lemme));
            out += '\t';
            out += categorie(principale.categorie);
            out += '\t';
            const auto lectures = l->Lectures(f);
            // The counts are indexed in step with the readings: decomptes[i] belongs to
            // lectures[i].
            const auto decomptes = l->Decomptes(f);
            bool premiere = true;
            for (size_t i = 0; i < lectures.size(); ++i) {
                // The principal reading is skipped by identity, not by value: only the element at
                // the same address as `principale` is left out.
                if (&lectures[i] == &principale)
                    continue;
                if (!premiere)
                    out += ", ";
                premiere = false;
                out += outText(l->Lemme(lectures[i].lemme));
                out += '/';
                out += categorie(lectures[i].categorie);
                // Each other reading prints as lemma/category=count, for example « être/verbe=12
                // », separated by commas.
                out += '=' + std::to_string(decomptes[i]);
            }
            out += '\n';
            vide(false);
        }
    }
    // The final call writes whatever remains below the flush threshold.
    vide(true);
    return kExitOk;
}

int lemmatise(const std::vector<std::string> &argv) {
    CliArgs args;
    if (!parseOrUsage("lemmatise", argv, {"--langue", "--dictionnaire", "--categories"}, {}, 1, 1,
                      args))
        return kExitUsage;
    OptionsBaseLemmatisee ecriture;
    int rc = kExitOk;
    // The categories of the written base are read before the base is loaded and lemmatised.
    if (!categoriesDesArguments(args, ecriture.categories, rc))
        return rc;
    charg1 base;
    auto l = chargeEtLemmatise(args, base, rc);
    if (!l)
        return rc;
    // The lemmatised base is written from the loaded base and its lemmatisation; the categories
    // chosen above go in through `ecriture`.
    const ResultatBaseLemmatisee r = EcritBaseLemmatisee(base, *l, ecriture);
    if (!r.ok)
        return fail(kExitInput, r.message);
    std::cout << "base\t" << outText(r.cheminPar) << "\nlemmes\t" << r.nbform << "\noccurrences\t"
              << r.nbocc << "\nnon-formes\t" << r.nonFormes << '\n';
    // When the lemmatisation has no categories, every category reads « inconnu », which stderr
    // notes after the summary.
    if (!l->AvecCategories())
        std::cerr << "Lemmes anglais : sans catégories (toutes « inconnu »).\n";
    return kExitOk;
}

const CommandRegistration kLemmatise(
    {"lemmatise",
     "lemmatise BASE.par [--categories nom,verbe,adjectif,adverbe] [--langue fr|en] "
     "[--dictionnaire FR.dic]",
     "écrit la base lemmatisée BASE.lem.par/.dic/.num (et son origine BASE.lem.origine) à côté "
     "de la base : ses formes sont les lemmes ; avec --categories, les autres catégories "
     "deviennent des non-formes",
     lemmatise});

const CommandRegistration
    kLemmes({"lemmes", "lemmes BASE.par [--occurrences] [--langue fr|en] [--dictionnaire FR.dic]",
             "lemme et catégorie de chaque forme (fréquence, lecture principale, autres lectures "
             "avec leurs occurrences), ou de chaque occurrence dans l'ordre du texte",
             lemmes});

} // namespace

} // namespace morvix::cli

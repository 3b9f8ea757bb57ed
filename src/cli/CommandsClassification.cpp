// morvix-cli command of the descending hierarchical classification: classification.
#include "CliCommand.h"
#include "CliLemmes.h"

#include "base/charg1.h"
#include "classification/BaseClasses.h"
#include "classification/CategoriesActives.h"
#include "classification/Classification.h"
#include "classification/TablesClassification.h"
#include "lemmes/BaseLemmatisee.h"
#include "partitions/Partition.h"
#include "util/FichierRemplace.h"

#include <filesystem>
#include <iostream>

namespace morvix::cli {

namespace {

// Writes one table into the output folder (replacing the file once complete).
bool ecritTable(const std::string &dossier, const char *nom, const std::string &cp1252) {
    // The path is the output folder joined to the table name with a plain slash.
    FichierRemplace f;
    const std::string chemin = dossier + "/" + nom;
    bool ok = f.Ouvre(chemin);
    // The text handed to Ecrit is the Windows-1252 table passed through outText. The result of
    // Valide, not of Ecrit, decides success.
    if (ok) {
        f.Ecrit(outText(cp1252));
        ok = f.Valide();
    }
    // Both a failed Ouvre and a failed Valide end here. The object's Erreur() is reported under
    // kExitInput, and the caller's && chain then skips the remaining tables.
    if (!ok) {
        fail(kExitInput, f.Erreur());
        return false;
    }
    // The path goes to stderr so that stdout carries only the printed tables.
    std::cerr << "Écrit : " << chemin << '\n';
    return true;
}

// Refuses a `dossier` that names something other than a folder; makes it when `creer`.
bool dossierSortie(const std::string &dossier, bool creer) {
    // `ec` holds only a failure of create_directories. `ignore` takes any error of status(), so a
    // path that cannot be examined counts as not existing.
    std::error_code ec, ignore;
    if (creer)
        std::filesystem::create_directories(dossier, ec);
    const std::filesystem::file_status etat = std::filesystem::status(dossier, ignore);
    std::string cause;
    // A non-folder of that name is tested first, so when it also makes create_directories fail,
    // the message names the file rather than ec.
    if (std::filesystem::exists(etat) && !std::filesystem::is_directory(etat))
        cause = "un fichier porte ce nom";
    else if (ec)
        cause = ec.message();
    // With `creer` false, ec is never set, so a missing folder passes. Only a file of that name is
    // refused at this stage.
    if (cause.empty())
        return true;
    fail(kExitInput, "le dossier " + dossier + " ne peut être créé : " + cause);
    return false;
}

bool options(const CliArgs &args, OptionsClassification &o) {
    std::string error;
    int64_t longueur = 0, classes = 0, minSegments = 0, tailleMin = 0;
    // The || chain stops at the first invalid value, whose message is in `error`. --longueur and
    // --classes have an upper bound; the other two only a lower bound of 1.
    if (!args.intValue("--longueur", kLongueurSegmentDefaut, longueur, error, 1,
                       kLongueurSegmentMax) ||
        !args.intValue("--classes", kNbClassesDefaut, classes, error, 1, kNbClassesMax) ||
        !args.intValue("--min-segments", kMinSegmentsDefaut, minSegments, error, 1) ||
        !args.intValue("--taille-min", kTailleMinDefaut, tailleMin, error, 1)) {
        fail(kExitUsage, error);
        return false;
    }
    // The values were checked as int64_t and are narrowed to the int32_t fields of the options.
    o.longueur = static_cast<int32_t>(longueur);
    o.classes = static_cast<int32_t>(classes);
    o.minSegments = static_cast<int32_t>(minSegments);
    o.tailleMin = static_cast<int32_t>(tailleMin);
    return true;
}

int classification(const std::vector<std::string> &argv) {
    CliArgs args;
    // Exactly one positional is accepted, the base; all eight options take a value and none is a
    // flag.
    if (!parseOrUsage("classification", argv,
                      {"--longueur", "--classes", "--min-segments", "--taille-min", "--unite",
                       "--categories", "--dictionnaire", "--sortie"},
                      {}, 1, 1, args))
        return kExitUsage;
    OptionsClassification o;
    if (!options(args, o))
        return kExitUsage;
    std::vector<Categorie> categories;
    // rc lives only in this if and carries the status that categoriesDesArguments chose when it
    // fails.
    if (int rc = kExitOk; !categoriesDesArguments(args, categories, rc))
        return rc;
    // The dictionary is only consulted by FormesDesCategories below, which runs only with
    // --categories.
    if (args.has("--dictionnaire") && !args.has("--categories"))
        return fail(kExitUsage, "--dictionnaire ne sert qu'avec --categories");
    // A file in the way is refused before the work; the folder itself is made only once
    // there are tables to write, so that a failed run leaves none behind.
    const std::string sortie = args.value("--sortie").value_or("");
    // Checking with creer false refuses a file in the way before the base is loaded, without
    // making anything.
    if (!sortie.empty() && !dossierSortie(sortie, false))
        return kExitInput;

    charg1 base;
    if (!chargeBase(base, args.positionals()[0]))
        return kExitInput;
    if (auto cle = args.value("--unite")) {
        // CodeCle gives a negative code for an unknown key name. Without --unite, cleUnite keeps
        // its default from OptionsClassification.
        o.cleUnite = Partition::CodeCle(base, inText(*cle));
        if (o.cleUnite < 0)
            return fail(kExitInput, "la clé « " + *cle + " » n'existe pas dans la base " +
                                        args.positionals()[0]);
    }

    if (args.has("--categories")) {
        OptionsLemmes lemmes;
        lemmes.dictionnaire = args.value("--dictionnaire").value_or("");
        // The forms of the chosen categories become the eligible active forms. A failure comes
        // back as ok false with a message, not as an empty set.
        FormesActives actives = FormesDesCategories(base, categories, lemmes);
        if (!actives.ok)
            return fail(kExitInput, actives.message);
        o.eligibles = std::move(actives.eligibles);
    }

    const ResultatClassification r = ClasseSegments(base, o);
    // Unclassified segments are derived, not stored: 500 segments with nbClassees 460 print « non
    // classés : 40 ».
    const auto segments = static_cast<int32_t>(r.decoupage.segments.size());
    std::cout << "Segments : " << segments << " (classés : " << r.nbClassees
              << ", non classés : " << segments - r.nbClassees
              << ") ; formes actives : " << r.nbActives << "\n\n"
              << outText(TsvClasses(r)) << '\n'
              << outText(TsvDendrogramme(r));
    // The folder is made only now. The && chain stops at the first failure, so later tables stay
    // unwritten, while stdout already holds the classes and dendrogram.
    if (!sortie.empty() &&
        !(dossierSortie(sortie, true) && ecritTable(sortie, "classes.tsv", TsvClasses(r)) &&
          ecritTable(sortie, "dendrogramme.tsv", TsvDendrogramme(r)) &&
          ecritTable(sortie, "profils.tsv", TsvProfils(base, r)) &&
          ecritTable(sortie, "segments_types.tsv", TsvSegmentsTypes(base, r)) &&
          ecritTable(sortie, "segments.tsv", TsvSegments(r))))
        return kExitInput;

    // The base of the classes is written whether or not --sortie was given; its path is reported
    // on stderr.
    const ResultatBaseClasses b = EcritBaseClasses(base, r);
    if (!b.ok)
        return fail(kExitInput, "la base des classes n'a pu être écrite : " + b.message);
    std::cerr << "Base des classes : " << b.cheminPar << '\n';
    return kExitOk;
}

// The registration object gives the command its name, usage line, description and handler.
const CommandRegistration kClassification(
    {"classification",
     "classification BASE.par [--longueur L] [--classes K] [--min-segments m] [--taille-min N] "
     "[--unite CLE] [--categories nom,verbe,...] [--dictionnaire FR.dic] [--sortie DOSSIER]",
     "classification hiérarchique descendante des segments de texte : classes, dendrogramme ; "
     "profils, segments types et classes des segments en TSV dans DOSSIER ; base des classes "
     "BASE.classes",
     classification});

} // namespace

} // namespace morvix::cli

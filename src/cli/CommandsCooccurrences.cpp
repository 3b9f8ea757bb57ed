// morvix-cli command of the co-occurrences: cooccurrences.
#include "CliCommand.h"
#include "CliPole.h"
#include "CliSegments.h"

#include "base/charg1.h"
#include "cooccurrences/Cooccurrences.h"
#include "segments/SegRep.h"

#include <iostream>
#include <memory>

namespace morvix::cli {

namespace {

int cooccurrences(const std::vector<std::string> &argv) {
    CliArgs args;
    // --phrase and --negatifs are flags; the other options take values, and the pole may be the
    // second positional.
    if (!parseOrUsage("cooccurrences", argv,
                      {"--regex", "--fenetre", "--delims", "--frontiere", "--cofrq", "--seuil",
                       kOptionSegments},
                      {"--phrase", "--negatifs"}, 1, 2, args))
        return kExitUsage;
    std::string error;
    int64_t fenetre = 0, cofrq = 0, seuil = 0;
    // The window is 1 to kFenetreMax forms, the co-frequency at least 1, and the threshold a whole
    // percentage from 0 to 100.
    if (!args.intValue("--fenetre", kFenetreDefaut, fenetre, error, 1, kFenetreMax) ||
        !args.intValue("--cofrq", kCofrqDefaut, cofrq, error, 1) ||
        !args.intValue("--seuil", kSeuilCoocDefaut, seuil, error, 0, 100))
        return fail(kExitUsage, error);
    OptionsCooccurrences options;
    options.fenetre = static_cast<int32_t>(fenetre);
    options.cofrqMin = static_cast<int32_t>(cofrq);
    // The percentage becomes a fraction: --seuil 5 gives 0.05.
    options.seuil = static_cast<double>(seuil) / 100.0;
    options.phrase = args.has("--phrase");
    options.negatifs = args.has("--negatifs");
    if (auto delims = args.value("--delims")) {
        // Without --phrase the delimiters would silently bound nothing.
        if (!options.phrase)
            return fail(kExitUsage, "--delims ne vaut qu'avec --phrase");
        // The delimiters are stored only after --phrase has been checked.
        options.delimiteurs = inText(*delims);
    }

    charg1 base;
    if (!chargeBase(base, args.positionals()[0]))
        return kExitInput;
    if (auto cles = args.value("--frontiere")) {
        std::string inconnue;
        // ClesDepuisNoms fills clesFrontiere from the names. On failure `inconnue` holds the name
        // it did not find, which is converted back by outText for the message.
        if (!ClesDepuisNoms(base, inText(*cles), options.clesFrontiere, inconnue))
            return fail(kExitInput, "la clé " + outText(inconnue) + " n'est pas dans la base");
    }
    int rc = kExitOk;
    // As in concordance, a null result is normal, so the failure is read from rc.
    const std::unique_ptr<SegRep> segments = attacheSegments(base, args, rc);
    if (rc != kExitOk)
        return rc;
    auto pole = poleDesArguments(base, args, rc);
    if (!pole)
        return rc;

    const ResultatCooccurrences res = CalculeCooccurrences(base, *pole, options);
    // The first line, marked by #, gives T, t and the pole's occurrence count. A header of the six
    // columns follows.
    std::cout << "#\t" << res.T << '\t' << res.t << '\t' << res.nbOccurrencesPole << '\n'
              << "forme\tF\tf\tn\tdistance\tcoefficient\n";
    for (const Cooccurrent &r : res.lignes)
        std::cout << outText(base.RetourneGraphie(r.code, false)) << '\t' << r.F << '\t' << r.f
                  << '\t' << r.n << '\t' << TexteDistance(r.distance) << '\t' << r.coeff << '\n';
    return kExitOk;
}

const CommandRegistration kCooccurrences(
    {"cooccurrences",
     "cooccurrences BASE.par (FORM | SEGMENT | --regex EXPR) [--fenetre W] [--phrase] "
     "[--delims STRING] [--frontiere CLE,...] [--cofrq N] [--seuil S] [--negatifs] "
     "[--segments SF,SS]",
     "formes spécifiques du voisinage du pôle (W formes de part et d'autre, 10 par défaut) : "
     "F, cofréquence f, occurrences n, distance moyenne, coefficient",
     cooccurrences});

} // namespace

} // namespace morvix::cli

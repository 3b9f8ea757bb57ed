// morvix-cli commands on partitions: partition, specif, spectot, chrono, increments.
#include "CliCommand.h"
#include "CliSegments.h"

#include "base/charg1.h"
#include "partitions/CalcSpecTot.h"
#include "partitions/Partition.h"
#include "partitions/PrimSpec.h"
#include "partitions/PrimSpecChr.h"
#include "partitions/TableauSpecTot.h"
#include "segments/SegRep.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <unistd.h>

namespace morvix::cli {

namespace {

// A loaded base and its partition on a key, or the exit code of the failure.
struct Chargement {
    // Members are destroyed in reverse order, so the partition and the segments go before the base
    // they were built from.
    std::unique_ptr<charg1> base;
    std::unique_ptr<SegRep> segments; // with --segments
    std::unique_ptr<Partition> part;
    // Stays kExitOk only when `part` is set; callers test `part`, not this code, to detect a
    // failure.
    int code = kExitOk;
};

// Each step returns early with `code` set and `part` left null. A failure of chargeBase gives
// kExitInput with no message printed here.
Chargement charge(const std::string &path, const std::string &cle, const CliArgs &args) {
    Chargement c;
    c.base = std::make_unique<charg1>();
    if (!chargeBase(*c.base, path)) {
        c.code = kExitInput;
        return c;
    }
    // attacheSegments reports through c.code, which is checked at once so that a segments error
    // stops before the key lookup.
    c.segments = attacheSegments(*c.base, args, c.code);
    if (c.code != kExitOk)
        return c;
    // A negative code means the key is not in the base.
    const int32_t code = Partition::CodeCle(*c.base, inText(cle));
    if (code < 0) {
        c.code = fail(kExitInput, "la clé « " + cle + " » n'existe pas dans la base " + path);
        return c;
    }
    c.part = std::make_unique<Partition>(*c.base, code);
    return c;
}

// Parses "--seuil" and "--frqmin" into the partition.
bool parametres(const CliArgs &args, Partition &p, int &code) {
    std::string error;
    int64_t seuil = 0, frqMin = 0;
    // The || short-circuits, so a bad --seuil is reported without --frqmin being read. --seuil
    // must lie in 0..100 and --frqmin must be at least 0; an absent option takes its default.
    if (!args.intValue("--seuil", kSeuilDefaut, seuil, error, 0, 100) ||
        !args.intValue("--frqmin", kFrqMinDefaut, frqMin, error, 0)) {
        code = fail(kExitUsage, error);
        return false;
    }
    p.Seuil = static_cast<int32_t>(seuil);
    p.FrqMin = static_cast<int32_t>(frqMin);
    return true;
}

// Sets `flags` to the parts named in a comma-separated list of labels.
bool parties(const Partition &p, const std::string &liste, std::vector<bool> &flags, int &code) {
    // Every flag starts false, so only listed parts end up set. Listing a label twice just sets
    // its flag again.
    flags.assign(static_cast<size_t>(p.NbParties), false);
    size_t debut = 0;
    // The <= also runs once on an empty list or after a trailing comma, so the empty label is
    // looked up. For "A,B" the loop reads "A" (debut 0, fin 1), then "B" (debut 2, fin 3), and
    // stops at debut 4.
    while (debut <= liste.size()) {
        size_t fin = liste.find(',', debut);
        if (fin == std::string::npos)
            fin = liste.size();
        const std::string label = liste.substr(debut, fin - debut);
        const int32_t q = p.IndexLibelle(inText(label));
        if (q < 0) {
            code = fail(kExitInput, "la partie « " + label + " » n'existe pas");
            return false;
        }
        flags[static_cast<size_t>(q)] = true;
        debut = fin + 1;
    }
    return true;
}

// Parses a command on BASE.par KEY, loads the base and its partition and applies --seuil
// and --frqmin; `cible`, when not null, is a required option naming the selected parts.
// False with `code` set on failure.
bool prepare(const char *commande, const std::vector<std::string> &argv,
             const std::set<std::string> &valued, const char *cible, CliArgs &args, Chargement &c,
             int &code) {
    // Preset so that a parse failure returns the usage code.
    code = kExitUsage;
    std::set<std::string> options = valued;
    // Every command but partition also accepts --segments.
    if (std::string_view(commande) != "partition")
        options.insert(kOptionSegments);
    // Exactly two positionals are required: the base path and the key.
    if (!parseOrUsage(commande, argv, options, {}, 2, 2, args))
        return false;
    // A missing required option is a usage error, found before the base is loaded.
    if (cible && !args.has(cible)) {
        code = fail(kExitUsage, std::string(commande) + " : " + cible + " est obligatoire");
        return false;
    }
    c = charge(args.positionals()[0], args.positionals()[1], args);
    if (!c.part) {
        code = c.code;
        return false;
    }
    // Seuil and FrqMin are set first; parties then writes the named parts into the partition's
    // Selec flags.
    return parametres(args, *c.part, code) &&
           (!cible || parties(*c.part, *args.value(cible), c.part->Selec, code));
}

void imprimeResultats(const Partition &p, const PrimSpec &spec) {
    std::cout << "graphie\tF\tk\tcoeff\n";
    for (const ResSpec &r : spec.Resultats())
        std::cout << outText(p.Base().RetourneGraphie(r.Code, false)) << '\t' << r.F << '\t' << r.k
                  << '\t' << r.Coeff << '\n';
}

int partition(const std::vector<std::string> &argv) {
    CliArgs args;
    Chargement c;
    int code = kExitOk;
    // No valued options are declared here, so parametres still runs but applies the defaults of
    // --seuil and --frqmin.
    if (!prepare("partition", argv, {}, nullptr, args, c, code))
        return code;
    const Partition &p = *c.part;
    std::cout << "partie\ttaille\tformes\thapax\tfmax\tforme fmax\n";
    for (int32_t q = 0; q < p.NbParties; ++q) {
        const auto uq = static_cast<size_t>(q);
        // The last column is left empty when FmaxPartie is 0, since the part then has no form to
        // name.
        std::cout << outText(p.Libelle(q)) << '\t' << p.Taille[uq] << '\t' << p.NbFormes[uq] << '\t'
                  << p.NbHapax[uq] << '\t' << p.FmaxPartie[uq] << '\t'
                  << (p.FmaxPartie[uq] > 0
                          ? outText(c.base->RetourneGraphie(p.FormeFmax[uq], false))
                          : std::string())
                  << '\n';
    }
    return kExitOk;
}

int specif(const std::vector<std::string> &argv) {
    CliArgs args;
    Chargement c;
    int code = kExitOk;
    if (!prepare("specif", argv, {"--parts", "--reference", "--seuil", "--frqmin"}, "--parts", args,
                 c, code))
        return code;
    Partition &p = *c.part;
    // With --reference, parties overwrites Cochee and clears every part not listed. Without it,
    // Cochee stays as the Partition constructor left it.
    if (auto ref = args.value("--reference"); ref && !parties(p, *ref, p.Cochee, code))
        return code;
    // The target frequencies are counted over the parts both selected and in the reference:
    // without one, nothing can be computed.
    bool commune = false;
    // For example, --parts A,B with --reference C leaves no part both selected and ticked, and the
    // command exits with an input error.
    for (int32_t q = 0; q < p.NbParties; ++q)
        commune = commune || (p.Selec[static_cast<size_t>(q)] && p.Cochee[static_cast<size_t>(q)]);
    if (!commune)
        return fail(kExitInput, "aucune des parties de --parts n'est dans la référence "
                                "(--reference) : aucune spécificité ne peut être calculée");
    PrimSpec spec(p, 1);
    // A null callback: this computation reports no progress.
    spec.SetProgression(nullptr);
    spec.Calcule();
    imprimeResultats(p, spec);
    return kExitOk;
}

int spectot(const std::vector<std::string> &argv) {
    CliArgs args;
    Chargement c;
    int code = kExitOk;
    if (!prepare("spectot", argv, {"--seuil", "--frqmin"}, nullptr, args, c, code))
        return code;
    Partition &p = *c.part;
    CalcSpecTot tot(p, nullptr);
    // The block writer returns false once std::cout has failed. The result of EcritTableauSpecTot
    // is not checked here; the final flush check in main.cpp turns a write failure into an error.
    EcritTableauSpecTot(
        tot, [](std::string_view graphie) { return outText(graphie); },
        [](std::string_view bloc) {
            std::cout.write(bloc.data(), static_cast<std::streamsize>(bloc.size()));
            return !std::cout.fail();
        });
    return kExitOk;
}

int chrono(const std::vector<std::string> &argv) {
    CliArgs args;
    Chargement c;
    int code = kExitOk;
    if (!prepare("chrono", argv, {"--seuil", "--frqmin", "--order"}, nullptr, args, c, code))
        return code;
    Partition &p = *c.part;
    std::string error;
    int64_t ordre = -1;
    // --order must lie in -1..9 and defaults to -1; the value is passed as is to Trie.
    if (!args.intValue("--order", -1, ordre, error, -1, 9))
        return fail(kExitUsage, error);
    PrimSpecChr chr(p, p.Seuil, p.FrqMin);
    // Minutes on a partition of hundreds of parts: on a terminal, the progress on stderr (a
    // hundred calls, one per hundredth of the codes computed).
    int32_t centiemes = 0;
    // File descriptor 2 is stderr; when it is not a terminal an empty ProgressionSpec is passed
    // and no progress is printed.
    const bool terminal = ::isatty(2) != 0;
    chr.Calcule(terminal ? ProgressionSpec([&](int32_t) {
        // The callback's argument is ignored: each call adds one percent, and \r rewrites the same
        // line.
        std::fprintf(stderr, "\rchrono : %d %%", ++centiemes);
        std::fflush(stderr);
    })
                         : ProgressionSpec());
    // A newline is written only when at least one progress line was printed, so the results don't
    // start on the progress line.
    if (centiemes > 0)
        std::fputs("\n", stderr);
    chr.Trie(static_cast<int32_t>(ordre));
    std::cout << "graphie\tF\tf\tcoeff\tparties\n";
    for (const ResSpecChr &r : chr.Resultats()) {
        std::cout << outText(c.base->RetourneGraphie(r.Code, false)) << '\t'
                  << chr.FrqTotale(r.Code) << '\t' << r.f << '\t' << r.Coeff << '\t'
                  << outText(p.Libelle(r.Premiere));
        // A single part is printed alone; otherwise the first and last parts are printed as a
        // range.
        if (r.Derniere != r.Premiere)
            std::cout << " - " << outText(p.Libelle(r.Derniere));
        std::cout << '\n';
    }
    return kExitOk;
}

int increments(const std::vector<std::string> &argv) {
    CliArgs args;
    Chargement c;
    int code = kExitOk;
    if (!prepare("increments", argv, {"--part", "--seuil", "--frqmin"}, "--part", args, c, code))
        return code;
    Partition &p = *c.part;
    // --part set only Selec; Cochee is as the Partition constructor left it. A null Spec is
    // reported as no part being both ticked and selected.
    Accroissements a = AccroissementsSpecifiques(p, p.Seuil, p.FrqMin, nullptr);
    if (!a.Spec)
        return fail(kExitInput, "aucune partie à la fois cochée et sélectionnée");
    std::cout << outText(a.Entete) << '\n';
    imprimeResultats(p, *a.Spec);
    return kExitOk;
}

// Each entry gives the name, synopsis, summary and handler that main.cpp reads for help and
// dispatch.
const CommandRegistration kPartition({"partition", "partition BASE.par KEY",
                                      "statistiques par partie : taille, formes, hapax, fmax, "
                                      "forme de fmax",
                                      partition});
const CommandRegistration kSpecif({"specif",
                                   "specif BASE.par KEY --parts L1,L2… [--reference L1,…] "
                                   "[--seuil 5] [--frqmin 10] [--segments SF,SS]",
                                   "spécificités des parties nommées contre la référence "
                                   "(toutes les parties par défaut)",
                                   specif});
const CommandRegistration kSpectot({"spectot",
                                    "spectot BASE.par KEY [--seuil 5] [--frqmin 10] "
                                    "[--segments SF,SS]",
                                    "fréquence et coefficient de spécificité de chaque forme "
                                    "dans chaque partie",
                                    spectot});
const CommandRegistration kChrono({"chrono",
                                   "chrono BASE.par KEY [--seuil 5] [--frqmin 10] [--order N] "
                                   "[--segments SF,SS]",
                                   "spécificités chronologiques (ordre de tri 0 à 9)", chrono});
const CommandRegistration kIncrements({"increments",
                                       "increments BASE.par KEY --part LABEL [--seuil 5] "
                                       "[--frqmin 10] [--segments SF,SS]",
                                       "accroissements spécifiques d'une partie", increments});

} // namespace

} // namespace morvix::cli

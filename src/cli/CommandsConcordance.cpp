// morvix-cli commands of the concordance: concordance, inventaire.
#include "CliCommand.h"
#include "CliPole.h"
#include "CliSegments.h"

#include "base/charg1.h"
#include "concordance/Concordance.h"
#include "concordance/ConcordanceDocuments.h"
#include "exportation/TableauConcordance.h"
#include "partitions/Partition.h"
#include "segmentation/SegmPrinc.h"
#include "segments/SegRep.h"
#include "util/Encoding.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace morvix::cli {

namespace {

// The lines are built in blocks on every core, each into a buffer reused from block to
// block, and written in order.
void printText(const DocumentConcordance &doc) {
    // Each task builds 2^14 = 16384 elements per round.
    constexpr size_t kBloc = size_t{1} << 14;
    const size_t n = doc.NbElements();
    // For example, with n = 50000 and at least three useful threads, fils is 3. Any n below 16384
    // gives a single worker.
    const size_t fils = std::clamp<size_t>(n / kBloc, 1, usefulThreads());
    const bool brut = output().rawCp1252;
    // One text buffer and one converted buffer per worker, cleared and refilled each round, so
    // their capacity is reused.
    std::vector<std::string> texte(fils), sortie(fils);
    // A round covers kBloc × fils elements. With fils = 3, worker k takes elements debut + k·16384
    // up to the next block boundary.
    for (size_t debut = 0; debut < n; debut += kBloc * fils) {
        runInParallel(fils, [&](size_t k) {
            // Clamping `a` to n gives the workers past the end an empty range in the last round,
            // and they write nothing.
            const size_t a = std::min(n, debut + k * kBloc);
            texte[k].clear();
            AjouteLignesTexte(doc, a, std::min(n, a + kBloc), texte[k]);
            // With rawCp1252 set, the Windows-1252 text is written as built; otherwise it is
            // converted to UTF-8 in the second buffer.
            if (!brut) {
                sortie[k].clear();
                appendCp1252AsUtf8(sortie[k], texte[k]);
            }
        });
        // Buffers are written from worker 0 upward, which is the order of the elements in the
        // document.
        for (size_t k = 0; k < fils; ++k) {
            const std::string &bloc = brut ? texte[k] : sortie[k];
            std::cout.write(bloc.data(), static_cast<std::streamsize>(bloc.size()));
        }
    }
}

int concordance(const std::vector<std::string> &argv) {
    CliArgs args;
    // One or two positionals: the base, then the pole unless --regex gives it.
    if (!parseOrUsage("concordance", argv,
                      {"--regex", "--tri", "--largeur", "--partition", "--format", kOptionSegments},
                      {}, 1, 2, args))
        return kExitUsage;
    std::string error;
    int64_t largeur = kLargeurDefaut;
    if (!args.intValue("--largeur", kLargeurDefaut, largeur, error, kLargeurMin, kLargeurMax))
        return fail(kExitUsage, error);
    OptionsConcordance options;
    options.largeur = static_cast<int32_t>(largeur);
    // « après » is accepted as well as the plain « apres ».
    const std::string tri = args.value("--tri").value_or("aucun");
    if (tri == "aucun")
        options.sens = kTriAucun;
    else if (tri == "avant")
        options.sens = kTriAvant;
    else if (tri == "apres" || tri == "après")
        options.sens = kTriApres;
    else
        return fail(kExitUsage, "--tri attend aucun, avant ou apres");
    // The format is checked before the base is loaded, so a bad value costs no loading.
    const std::string format = args.value("--format").value_or("text");
    if (format != "text" && format != "rtf" && format != "html" && format != "tsv" &&
        format != "csv")
        return fail(kExitUsage, "--format attend text, rtf, html, tsv ou csv");

    charg1 base;
    if (!chargeBase(base, args.positionals()[0]))
        return kExitInput;
    int rc = kExitOk;
    // A null pointer is a normal outcome here, since table treats null as "no segments", so
    // failure is read from rc instead.
    const std::unique_ptr<SegRep> segments = attacheSegments(base, args, rc);
    if (rc != kExitOk)
        return rc;
    auto group = poleDesArguments(base, args, rc);
    if (!group)
        return rc;

    // `parts` and `partition` are declared outside the if so that options.regroupement, and
    // info.cle below, point to live objects through ConstruitConcordance and the output.
    RegroupementParties parts;
    std::unique_ptr<Partition> partition;
    if (auto key = args.value("--partition")) {
        const int32_t cle = Partition::CodeCle(base, inText(*key));
        // CodeCle returns a negative code when the key name is not in the base.
        if (cle < 0)
            return fail(kExitInput, "la clé " + *key + " n'est pas dans la base");
        partition = std::make_unique<Partition>(base, cle);
        parts = RegroupementDe(*partition);
        options.regroupement = &parts;
    }

    DocumentConcordance doc = ConstruitConcordance(base, *group, options);
    if (format == "rtf") {
        std::cout << DocumentRtf(doc, group->Couleur);
    } else if (format == "html") {
        InfoPageConcordance info;
        info.nomBase = base.NomBase();
        info.nomPole = group->Nom;
        info.sens = options.sens;
        // The key is passed to the page only when a partition regroups the contexts.
        info.cle = options.regroupement ? &parts.cle : nullptr;
        std::cout << PageHtmlConcordance(doc, info);
    } else if (format == "tsv" || format == "csv") {
        std::cout << TexteTableauConcordance(doc, options.regroupement != nullptr,
                                             format == "csv" ? FormatTableau::Csv
                                                             : FormatTableau::Tsv);
    } else {
        // Plain text is the default when no --format is given.
        printText(doc);
    }
    // The count goes to stderr so that stdout holds only the document in the chosen format.
    std::cerr << "Nombre de contextes : " << doc.nbOccurrences << '\n';
    return kExitOk;
}

int inventaire(const std::vector<std::string> &argv) {
    CliArgs args;
    if (!parseOrUsage("inventaire", argv, {"--regex", "--delims"}, {}, 1, 2, args))
        return kExitUsage;
    charg1 base;
    if (!chargeBase(base, args.positionals()[0]))
        return kExitInput;
    int rc = kExitOk;
    auto group = poleDesArguments(base, args, rc);
    if (!group)
        return rc;
    // has() was checked, so dereferencing the value is sound. The string is converted by inText
    // like the other text arguments.
    const std::string delims =
        args.has("--delims") ? inText(*args.value("--delims")) : std::string(kDelimiteursDefaut);
    DocumentConcordance doc = ConstruitInventaire(base, *group, delims);
    printText(doc);
    std::cerr << doc.nbOccurrences << " segments\n";
    return kExitOk;
}

// The usage line shows that the pole is a form, a segment or a regular expression.
const CommandRegistration kConcordance(
    {"concordance",
     "concordance BASE.par (FORM | SEGMENT | --regex EXPR) [--tri aucun|avant|apres] "
     "[--largeur N] [--partition KEY] [--format text|rtf|html|tsv|csv] [--segments SF,SS]",
     "contextes du pôle, triés et regroupés par partie ; rtf et html sont écrits en "
     "Windows-1252 ; tsv et csv en tableau UTF-8 (position, partie, gauche, pôle, "
     "droite)",
     concordance});
const CommandRegistration kInventaire(
    {"inventaire", "inventaire BASE.par (FORM | --regex EXPR) [--delims STRING]",
     "inventaire distributionnel : segments commençant par une forme du pôle", inventaire});

} // namespace

} // namespace morvix::cli

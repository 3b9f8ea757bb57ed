// morvix-cli command on repeated segments: segments.
#include "CliCommand.h"
#include "CliSegments.h"

#include "base/charg1.h"
#include "segments/SegRep.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <memory>
#include <string>

namespace morvix::cli {

namespace {

int segments(const std::vector<std::string> &argv) {
    CliArgs args;
    // Exactly one positional, the base path.
    if (!parseOrUsage("segments", argv, {"--seuil-formes", "--seuil-segments", "--delims"}, {}, 1,
                      1, args))
        return kExitUsage;
    std::string error;
    int64_t seuilFormes = 10, seuilSegments = 10;
    // Both thresholds default to 10; at least 1 for forms and at least 2 for segments.
    if (!args.intValue("--seuil-formes", 10, seuilFormes, error, 1) ||
        !args.intValue("--seuil-segments", 10, seuilSegments, error, 2))
        return fail(kExitUsage, error);

    const std::string &path = args.positionals()[0];
    charg1 base;
    if (!chargeBase(base, path))
        return kExitInput;

    // The punctuation entries stop the preceding form: all of them, or those named.
    std::set<int32_t> delims;
    // Punctuation entries hold the codes from Nbform up to, but not including, Nbform +
    // Nbartponct.
    const int32_t first = base.Nbform(), last = base.Nbform() + base.Nbartponct();
    if (auto d = args.value("--delims")) {
        // Each character is looked up as a one-character form; characters that are not punctuation
        // entries are dropped without a message.
        for (char c : inText(*d)) {
            int32_t code = base.LocFormDic(std::string_view(&c, 1), true);
            if (code >= first && code < last)
                delims.insert(code);
        }
    } else {
        delims = delimiteursPonctuation(base);
    }

    SegRep store(&base, std::move(delims));
    if (!store.CalcSegRep(static_cast<int32_t>(seuilFormes), static_cast<int32_t>(seuilSegments)))
        return fail(kExitInput, store.Erreur());
    // Lines formatted and converted on every core, a few thousand segments at a time, and
    // written in order by this thread; a bounded number of chunks waits.
    constexpr int32_t kParMorceau = 4096;
    const int32_t nb = store.NbSegments();
    // Ceiling division: 10000 segments make 3 chunks of 4096, 4096 and 1808.
    const auto morceaux = static_cast<size_t>((nb + kParMorceau - 1) / kParMorceau);
    std::vector<std::string> textes(morceaux);
    // Counts chunks formatted but not yet written; the predicate given to runInOrder holds while
    // fewer than 16 wait.
    std::atomic<int32_t> enAttente{0};
    std::cout << outText("longueur\tsegment\tfrequence\n");
    runInOrder(
        morceaux, usefulThreads(),
        [&](size_t m, size_t) {
            std::string lignes;
            const auto debut = static_cast<int32_t>(m) * kParMorceau;
            for (int32_t k = debut; k < std::min(nb, debut + kParMorceau); ++k) {
                const Segment &s = store.Segs[static_cast<size_t>(k)];
                lignes += std::to_string(s.Formes.size());
                lignes += '\t';
                store.AjouteGraphie(k, lignes);
                lignes += '\t';
                lignes += std::to_string(s.Frq);
                lignes += '\n';
            }
            textes[m] = outText(lignes);
            ++enAttente;
        },
        [&](size_t m) {
            std::cout << textes[m];
            // Swapping with an empty string frees the chunk's memory once it is written.
            std::string().swap(textes[m]);
            --enAttente;
        },
        {}, [&] { return enAttente.load() < 16; });
    // The header has already been printed, so an empty result still yields a header line on
    // stdout.
    if (store.Segs.empty())
        std::cerr << "Aucun segment trouvé!\n";
    return kExitOk;
}

const CommandRegistration kSegments(
    {"segments", "segments BASE.par [--seuil-formes N] [--seuil-segments N] [--delims STRING]",
     "segments répétés (seuils 10 par défaut) : longueur, texte, fréquence, dans l'ordre du "
     "calcul ; écrit BASE.loc.sr et BASE.desc.sr à côté de la base",
     segments});

} // namespace

} // namespace morvix::cli

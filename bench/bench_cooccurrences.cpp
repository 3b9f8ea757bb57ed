// Co-occurrences on the large corpus (segmented in a temporary folder), each beside the
// concordance of the same pole sorted on its right context: "de" (its most frequent form)
// and "journaux" (a few hundred occurrences), with a window of 10 forms, without and with
// the sentence boundary. Anchors measured in the same run: a plain read of the .num and the
// loading of the base. Every figure is the best of three runs, each in a child process.
#include "BenchSupport.h"

#include "base/charg1.h"
#include "concordance/Concordance.h"
#include "cooccurrences/Cooccurrences.h"
#include "cooccurrences/PoleCooc.h"
#include "segmentation/SegmPrinc.h"
#include "util/BinaryIO.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace morvix;
namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 3;

// The best of kRuns runs of a phase (its time in figure 0, a count in figure 1).
bool meilleur(const std::function<bool(bench::Figures &)> &phase, double &secondes,
              double &compte) {
    for (int r = 0; r < kRuns; ++r) {
        bench::Figures f{};
        int64_t peak = 0;
        if (!bench::inChild(phase, f, peak))
            return false;
        secondes = r == 0 ? f[0] : std::min(secondes, f[0]);
        compte = f[1];
    }
    return true;
}

// A phase on the loaded base and the pole `forme`, timed without the loading and the look-up
// of the form (which builds the graphy index on its first use).
std::function<bool(bench::Figures &)> surLePole(const std::string &par, const char *forme,
                                                std::function<double(charg1 &, const Tgen &)> f) {
    return [par, forme, f](bench::Figures &out) {
        charg1 b;
        if (!bench::charge(b, par))
            return false;
        auto pole = PoleDepuisForme(b, forme);
        if (!pole) {
            std::fprintf(stderr, "no form \"%s\"\n", forme);
            return false;
        }
        bench::Stopwatch w;
        out[1] = f(b, *pole);
        out[0] = w.seconds();
        return true;
    };
}

double concordance(charg1 &b, const Tgen &pole) {
    OptionsConcordance o;
    o.sens = kTriApres;
    return ConstruitConcordance(b, pole, o).nbLignes;
}

double cooccurrences(charg1 &b, const Tgen &pole, bool phrase) {
    OptionsCooccurrences o;
    o.phrase = phrase;
    return static_cast<double>(CalculeCooccurrences(b, PoleCooc(b, pole), o).lignes.size());
}

} // namespace

int main() {
    const std::string corpus = bench::requireLargeCorpus();
    if (corpus.empty())
        return 1;
    bench::BenchDir work("cooc");
    bench::Figures unused{};
    int64_t peak = 0;
    if (!bench::inChild(
            [&](bench::Figures &) {
                SegmOptions o;
                o.maxart = 400000;
                SegmResult r = SegmPrinc(corpus, kDelimiteursDefaut, o);
                if (!r.ok())
                    std::fprintf(stderr, "segmentation failed: %s\n", r.message.c_str());
                return r.ok();
            },
            unused, peak))
        return 1;
    const std::string stem = fs::path(corpus).stem().string();
    const std::string par = stem + ".par", num = stem + ".num";

    double lecture = 0, chargement = 0, recherche = 0, n = 0;
    const bool ok = meilleur(
                        [&](bench::Figures &out) {
                            bench::Stopwatch w;
                            std::ifstream in(num, std::ios::binary);
                            std::vector<char> octets(static_cast<size_t>(fileSize(num)));
                            in.read(octets.data(), static_cast<std::streamsize>(octets.size()));
                            out[0] = w.seconds();
                            out[1] = static_cast<double>(in.gcount());
                            return true;
                        },
                        lecture, n) &&
                    meilleur(
                        [&](bench::Figures &out) {
                            charg1 b;
                            bench::Stopwatch w;
                            if (!bench::charge(b, par))
                                return false;
                            out[0] = w.seconds();
                            out[1] = b.Nbitem();
                            return true;
                        },
                        chargement, n) &&
                    meilleur(
                        [&](bench::Figures &out) {
                            charg1 b;
                            if (!bench::charge(b, par))
                                return false;
                            bench::Stopwatch w;
                            out[1] = b.LocFormDic("journaux", true);
                            out[0] = w.seconds();
                            return true;
                        },
                        recherche, n);
    if (!ok)
        return 1;
    std::printf("corpus: %s; plain read of the .num %.3f s; loading %.3f s; first look-up of "
                "a form (builds the graphy index) %.3f s\n",
                fs::path(corpus).filename().c_str(), lecture, chargement, recherche);

    bool met = true;
    struct Pole {
        const char *forme;
        double cible; // seconds for the co-occurrences, W = 10
    } poles[] = {{"de", 1.0}, {"journaux", 0.020}};
    for (const Pole &p : poles) {
        double conc = 0, lignes = 0, cooc = 0, rangs = 0, phrase = 0, rangsPhrase = 0;
        if (!meilleur(surLePole(par, p.forme, concordance), conc, lignes) ||
            !meilleur(
                surLePole(par, p.forme,
                          [](charg1 &b, const Tgen &t) { return cooccurrences(b, t, false); }),
                cooc, rangs) ||
            !meilleur(surLePole(par, p.forme,
                                [](charg1 &b, const Tgen &t) { return cooccurrences(b, t, true); }),
                      phrase, rangsPhrase))
            return 1;
        met = met && cooc <= p.cible;
        std::printf("\"%s\": concordance (sorted after) %.3f s, %.0f lines | co-occurrences W=10 "
                    "%.3f s, %.0f rows (target %.3f s) | with sentences %.3f s, %.0f rows\n",
                    p.forme, conc, lignes, cooc, rangs, p.cible, phrase, rangsPhrase);
    }
    std::printf("targets (co-occurrences of \"de\" <= 1 s, of \"journaux\" <= 20 ms, beyond "
                "opening the base): %s\n",
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}

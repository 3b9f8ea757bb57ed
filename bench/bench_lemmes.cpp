// Lemmatisation of the large corpus: analysing every form and deciding every occurrence, then
// writing the lemmatised base, with the forms' analyses cold (each form given to Hunspell) and
// warm (read from the analysis cache); beside it, in the same run, the anchors `LC_ALL=C wc -w`
// on the text and a plain read of the base's .num.
#include "BenchSupport.h"

#include "base/charg1.h"
#include "lemmes/BaseLemmatisee.h"
#include "lemmes/Lemmes.h"
#include "segmentation/SegmPrinc.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

using namespace morvix;

namespace {

double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

struct Mesure {
    double secondes = 0, processeur = 0, analyse = 0;
    int32_t lemmes = 0;
};

// Lemmatises and writes the lemmatised base; false after saying why.
bool lemmatise(const charg1 &base, const std::string &cache, Mesure &m) {
    const double cpu0 = cpuSeconds();
    bench::Stopwatch w;
    OptionsLemmes o;
    o.cache = cache;
    ResultatLemmes r = Lemmatise(base, o);
    if (!r.ok()) {
        std::fprintf(stderr, "lemmatisation: %s\n", r.message.c_str());
        return false;
    }
    m.analyse = w.seconds();
    OptionsBaseLemmatisee e;
    const ResultatBaseLemmatisee b = EcritBaseLemmatisee(base, *r.lemmes, e);
    if (!b.ok) {
        std::fprintf(stderr, "base lemmatisée : %s\n", b.message.c_str());
        return false;
    }
    m.secondes = w.seconds();
    m.processeur = cpuSeconds() - cpu0;
    m.lemmes = b.nbform;
    return true;
}

} // namespace

int main() {
    const std::string corpus = bench::requireLargeCorpus();
    if (corpus.empty())
        return 1;
    bench::BenchDir work("lemmes");
    charg1 base;
    SegmResult seg;
    if (!bench::segmenteEtCharge(corpus, base, &seg))
        return 1;

    // Anchors.
    double wc = 0;
    int64_t peak = 0;
    if (!bench::runProgram("/usr/bin/env", {"LC_ALL=C", "wc", "-w", corpus}, wc, peak))
        return 1;
    bench::Stopwatch lecture;
    {
        std::ifstream in(seg.baseName + ".num", std::ios::binary);
        std::vector<char> tampon(size_t{1} << 20);
        while (in.read(tampon.data(), static_cast<std::streamsize>(tampon.size())) || in.gcount())
            ;
    }
    const double lectureNum = lecture.seconds();

    const std::string cache = (work.path() / "cache").string();
    Mesure froid, chaud;
    if (!lemmatise(base, cache, froid) || !lemmatise(base, cache, chaud))
        return 1;
    std::printf("corpus: %s (%d items, %d forms)\n", corpus.c_str(), base.Nbitem(), base.Nbform());
    std::printf("anchors: LC_ALL=C wc -w %.2f s, plain read of the .num %.3f s\n", wc, lectureNum);
    std::printf("lemmatise + write, cold analyses: %.2f s (%.2f s of processor; analyses and "
                "decisions %.2f s), %d lemmas\n",
                froid.secondes, froid.processeur, froid.analyse, froid.lemmes);
    std::printf("lemmatise + write, warm analyses: %.2f s (%.2f s of processor; analyses and "
                "decisions %.2f s) = %.1f x wc -w\n",
                chaud.secondes, chaud.processeur, chaud.analyse, chaud.secondes / wc);
    std::printf("target: <= 3 s on 2 cores (warm: every form analysed once per dictionary)\n");
    return 0;
}

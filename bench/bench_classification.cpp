// The descending hierarchical classification on the large corpus, on its lemmatised base with
// the nouns, verbs, adjectives and adverbs active, and on the sample: 10 classes with the
// default options on two threads (time, processor time, peak memory of a process of its
// own), then the tables and the base of the classes; beside them `wc -w` on the same text and
// one plain pass over the numeric text, measured in the same run.
#include "BenchSupport.h"

#include "base/charg1.h"
#include "classification/BaseClasses.h"
#include "classification/CategoriesActives.h"
#include "classification/Classification.h"
#include "classification/TablesClassification.h"
#include "lemmes/BaseLemmatisee.h"
#include "segmentation/SegmPrinc.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

using namespace morvix;

namespace {

double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

struct Mesure {
    double secondes = 0, processeur = 0;
    int64_t pic = 0;
    bench::Figures chiffres{};
};

// The classification (and, with `sorties`, its tables and class base) in a child process;
// with `categories`, only the forms of those categories are active.
bool Classe(const std::string &par, const std::vector<Categorie> &categories, bool sorties,
            Mesure &m) {
    return bench::inChild(
        [&](bench::Figures &f) {
            charg1 base;
            if (!bench::charge(base, par))
                return false;
            OptionsClassification o;
            o.threads = 2;
            if (!categories.empty()) {
                FormesActives actives = FormesDesCategories(base, categories, {});
                if (!actives.ok) {
                    std::fprintf(stderr, "categories: %s\n", actives.message.c_str());
                    return false;
                }
                o.eligibles = std::move(actives.eligibles);
            }
            const double cpu0 = cpuSeconds();
            bench::Stopwatch w;
            const ResultatClassification r = ClasseSegments(base, o);
            f[0] = w.seconds();
            f[1] = cpuSeconds() - cpu0;
            f[2] = double(r.decoupage.segments.size());
            f[3] = r.nbActives;
            f[4] = r.nbClasses;
            if (sorties) {
                bench::Stopwatch e;
                const size_t octets = TsvClasses(r).size() + TsvDendrogramme(r).size() +
                                      TsvProfils(base, r).size() +
                                      TsvSegmentsTypes(base, r).size() + TsvSegments(r).size();
                const ResultatBaseClasses b = EcritBaseClasses(base, r);
                if (!b.ok || octets == 0)
                    return false;
                f[5] = e.seconds();
            }
            return r.nbClasses > 0;
        },
        m.chiffres, m.pic);
}

// One plain pass over the numeric text: the forms counted.
double PasseTexte(const charg1 &base) {
    bench::Stopwatch w;
    int64_t formes = 0;
    for (const int32_t code : base.TnumData())
        formes += code < base.Nbform() ? 1 : 0;
    const double s = w.seconds();
    return formes == base.Nbocc() ? s : -1;
}

// The lemmatised base of `base` written beside it; "" after saying why.
std::string Lemmatisee(const charg1 &base, const std::string &cache) {
    OptionsLemmes o;
    o.cache = cache;
    ResultatLemmes r = Lemmatise(base, o);
    if (!r.ok()) {
        std::fprintf(stderr, "lemmatisation: %s\n", r.message.c_str());
        return "";
    }
    const ResultatBaseLemmatisee b = EcritBaseLemmatisee(base, *r.lemmes, {});
    if (!b.ok) {
        std::fprintf(stderr, "lemmatised base: %s\n", b.message.c_str());
        return "";
    }
    return b.cheminPar;
}

} // namespace

int main() {
    const std::string corpus = bench::requireLargeCorpus();
    if (corpus.empty())
        return 1;
    bench::BenchDir work("classif");
    const double mb = 1e6;
    const std::vector<Categorie> pleines = {Categorie::Nom, Categorie::Verbe, Categorie::Adjectif,
                                            Categorie::Adverbe};
    struct Cas {
        const char *nom;
        std::string texte;
        bool lemmes; // the lemmatised base as well
        double limite;
    } cas[] = {
        {"large", corpus, true, 60},
        {"sample", MORVIX_SOURCE_DIR "/resources/samples/sample_romans_contes.txt", false, 2}};
    for (const Cas &c : cas) {
        charg1 base;
        SegmResult seg;
        if (!bench::segmenteEtCharge(c.texte, base, &seg))
            return 1;
        double wc = 0;
        int64_t picWc = 0;
        if (!bench::runProgram("wc", {"-w", c.texte}, wc, picWc))
            return 1;
        const double passe = PasseTexte(base);
        std::printf("%s: %d items, %d occurrences, %d forms; wc -w %.2f s, one pass over the "
                    "numeric text %.3f s\n",
                    c.nom, base.Nbitem(), base.Nbocc(), base.Nbform(), wc, passe);
        std::vector<std::pair<std::string, std::vector<Categorie>>> bases = {
            {seg.baseName + ".par", {}}};
        if (c.lemmes) {
            const std::string par = Lemmatisee(base, (work.path() / "cache").string());
            if (par.empty())
                return 1;
            bases.emplace_back(par, pleines);
        }
        for (const auto &[par, categories] : bases) {
            Mesure m, s;
            if (!Classe(par, categories, false, m) || !Classe(par, categories, true, s)) {
                std::fprintf(stderr, "classification, tables or class base failed on %s\n",
                             par.c_str());
                return 1;
            }
            std::printf("  %s\n", categories.empty() ? "every form may be active"
                                                     : "lemmatised base, the lemmas of nouns, "
                                                       "verbs, adjectives and adverbs active");
            std::printf("  classification, 10 classes, 2 threads: %.2f s (%.2f s of processor; "
                        "target %.0f s), %.0f segments, %.0f active forms, %.0f classes, peak "
                        "%.0f MB (target 1000 MB)\n",
                        m.chiffres[0], m.chiffres[1], c.limite, m.chiffres[2], m.chiffres[3],
                        m.chiffres[4], double(m.pic) / mb);
            std::printf("  tables and base of the classes: %.2f s more, peak %.0f MB\n",
                        s.chiffres[5], double(s.pic) / mb);
        }
    }
    return 0;
}

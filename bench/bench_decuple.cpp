// The large corpus and the tenfold corpus (the large one ten times over, built in a temporary
// folder) side by side: segmentation against `LC_ALL=C wc -w` on the same file, loading, the
// partition by author and its per-part table, the repeated segments 10/10, the concordances
// of "de" and of "Après" and their co-occurrences (W = 10). Every figure is taken in a child
// process of its own, with its peak memory; each child loads the base first, and its peak includes
// the base.
#include "BenchSupport.h"

#include "base/charg1.h"
#include "concordance/Concordance.h"
#include "concordance/ConcordanceDocuments.h"
#include "cooccurrences/Cooccurrences.h"
#include "groups/Tgen.h"
#include "partitions/CalcSpecTot.h"
#include "partitions/Partition.h"
#include "segmentation/SegmPrinc.h"
#include "segmentation/VerifCles.h"
#include "segments/SegRep.h"
#include "util/BinaryIO.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace morvix;
namespace fs = std::filesystem;

namespace {

// Byte counts are divided by this to print decimal megabytes, so 1 500 000 bytes prints as 2 MB
// under %.0f and 1.5 MB under %.1f.
constexpr double kMb = 1e6;

// One figure's result across its runs. mesure fills seconds, peak, detail and median, leaving cpu
// at 0. programme fills seconds, peak, median and cpu, leaving detail at 0. The wc figure gets
// only seconds and peak.
struct Mesure {
    double seconds = 0; // best run
    int64_t peak = 0;   // highest peak of the runs
    // Overwritten on each run, so it holds the count of the last run.
    double detail = 0;  // a count the phase reports
    double median = 0;  // median run
    double cpu = 0;     // processor time of the median run (whole processes)
};

// Takes the vector by value so sorting leaves the caller's runs untouched. For an even count it
// returns the upper of the two middle values: {3,1,4,2} sorts to {1,2,3,4} and gives 3. An empty
// vector gives 0.
double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A whole run of morvix-cli, `runs` times: the median wall time, the highest peak, the
// processor time of a median run.
bool programme(int runs, const std::vector<std::string> &args, Mesure &m) {
    // Reset so nothing from an earlier use of m survives into this measure.
    m = Mesure{};
    std::vector<std::pair<double, double>> temps;
    for (int r = 0; r < runs; ++r) {
        double s = 0, cpu = 0;
        int64_t peak = 0;
        if (!bench::runProgram(bench::cli(), args, s, peak, &cpu)) {
            std::fprintf(stderr, "morvix-cli %s failed\n", args[0].c_str());
            return false;
        }
        temps.emplace_back(s, cpu);
        m.peak = std::max(m.peak, peak);
    }
    // Pairs sort by wall time first, so the middle pair gives the median wall time together with
    // the processor time of that same run, and the front gives the fastest. With runs == 1 all
    // three come from the one run; runs must be at least 1 for temps[0] to exist.
    std::sort(temps.begin(), temps.end());
    m.median = temps[temps.size() / 2].first;
    m.cpu = temps[temps.size() / 2].second;
    m.seconds = temps.front().first;
    return true;
}

// Everything measured for one corpus. par is a relative name built from the text's stem by
// mesureCorpus, which must run before mesureTableau reads it and numBytes. main prints the Mesure
// members afterwards.
struct Corpus {
    std::string label;
    std::string text;
    std::string par;
    int64_t textBytes = 0;
    int64_t numBytes = 0;
    Mesure wc, segmentation, segmentationNeuve, loading, partition, spectot, segments,
        concordanceDe, concordanceApres;
    Mesure coocDe, coocApres;
    // Whole processes, as the table of the goals reads them.
    Mesure fread, premiereOuverture, info, rare, segmentsCli, deCli, chronoCli, spectotCli;
    // Every wc -w time is kept so the goals table can take its median, while wc.seconds keeps the
    // best.
    std::vector<double> wcRuns, segmentationRuns;
};

// Runs the phase runs times, each in its own child through bench::inChild, and stops at the first
// failing run. It keeps the best f[0], the highest peak, the last f[1] as detail and the median of
// all f[0]. For example, times 2.1, 1.9 and 2.4 give seconds 1.9 and median 2.1.
bool mesure(int runs, const std::function<bool(bench::Figures &)> &phase, Mesure &m) {
    m = Mesure{};
    std::vector<double> tous;
    for (int r = 0; r < runs; ++r) {
        bench::Figures f{};
        int64_t peak = 0;
        if (!bench::inChild(phase, f, peak))
            return false;
        // The first run seeds the minimum, since seconds starts at 0 and min would otherwise stay
        // 0.
        m.seconds = r == 0 ? f[0] : std::min(m.seconds, f[0]);
        m.peak = std::max(m.peak, peak);
        m.detail = f[1];
        tous.push_back(f[0]);
    }
    m.median = mediane(tous);
    return true;
}

// A phase on the loaded base, timed without the loading.
std::function<bool(bench::Figures &)> surLaBase(const std::string &par,
                                                std::function<double(charg1 &)> work) {
    // par and work are captured by value, so the closure still holds them when the child runs it
    // after surLaBase has returned.
    return [par, work](bench::Figures &out) {
        charg1 b;
        if (!bench::charge(b, par))
            return false;
        bench::Stopwatch w;
        out[1] = work(b);
        out[0] = w.seconds();
        // A negative count from work marks failure: concordance and cooccurrences return -1 for an
        // unknown form, and the segments phase returns -1 when CalcSegRep fails.
        return out[1] >= 0;
    };
}

// Builds the concordance of one form with sens kTriApres and largeur 40, then renders its
// elements' text block by block. Returns the document's line count, or -1 when the form has no
// pole in the base.
double concordance(charg1 &b, const char *forme) {
    auto pole = PoleDepuisForme(b, forme);
    if (!pole) {
        std::fprintf(stderr, "no form \"%s\"\n", forme);
        return -1;
    }
    OptionsConcordance options;
    options.sens = kTriApres;
    options.largeur = 40;
    const DocumentConcordance doc = ConstruitConcordance(b, *pole, options);
    // The lines are built as they are printed, into one reused buffer.
    std::string texte;
    // Blocks of 4096 elements bound what the buffer holds at once. With 10 000 elements the blocks
    // start at 0, 4096 and 8192, and the last block's end, 12288, passes NbElements().
    for (size_t i = 0; i < doc.NbElements(); i += 4096) {
        texte.clear();
        AjouteLignesTexte(doc, i, i + 4096, texte);
    }
    return doc.nbLignes;
}

// Computes the co-occurrences of the form with default options and reports how many rows they
// have. A missing form gives -1, so surLaBase's phase fails.
double cooccurrences(charg1 &b, const char *forme) {
    auto pole = PoleDepuisForme(b, forme);
    if (!pole) {
        std::fprintf(stderr, "no form \"%s\"\n", forme);
        return -1;
    }
    return static_cast<double>(
        CalculeCooccurrences(b, *pole, OptionsCooccurrences()).lignes.size());
}

// Fills the in-process figures of one corpus in a fixed order. First come wc -w, segmentation into
// a new base, then segmentation over the existing one, and loading. Then, once each, come the
// partition, the per-part table, the repeated segments, the two concordances and the two
// co-occurrence counts. The segmentation must come first because it writes the base the later
// phases load. The && chain stops at the first failure.
bool mesureCorpus(Corpus &c, int runs) {
    c.textBytes = fileSize(c.text);
    double s = 0;
    int64_t peak = 0;
    for (int r = 0; r < runs; ++r) {
        if (!bench::runProgram("wc", {"-w", c.text}, s, peak)) {
            std::fprintf(stderr, "wc -w failed\n");
            return false;
        }
        // Best run, seeded by the first as in mesure; the peak keeps the largest.
        c.wc.seconds = r == 0 ? s : std::min(c.wc.seconds, s);
        c.wc.peak = std::max(c.wc.peak, peak);
        c.wcRuns.push_back(s);
    }
    // Copied into locals so the lambdas below capture plain strings by value rather than reaching
    // into c.
    const std::string text = c.text;
    // A base written where none is: the runs that follow replace it, and the file system's
    // freeing of the replaced files is theirs.
    const std::string stem = fs::path(c.text).stem().string();
    auto segmente = [text, stem](bool neuve) {
        return [text, stem, neuve](bench::Figures &out) {
            // A new-base run first removes the four base files, so it writes where none is; the
            // other kind leaves the previous run's files in place to be replaced.
            if (neuve)
                for (const char *ext : {".par", ".dic", ".num", ".idx"})
                    fs::remove(stem + ext);
            SegmOptions o;
            o.maxart = 400000;
            bench::Stopwatch w;
            // The tags verified in the same pass, as the command line does.
            SegmResult r = VerifEtSegmPrinc(text, kDelimiteursDefaut, o).segm;
            out[0] = w.seconds();
            out[2] = w.seconds();
            out[1] = r.nbitem;
            if (!r.ok())
                std::fprintf(stderr, "segmentation failed: %s\n", r.message.c_str());
            return r.ok();
        };
    };
    // The new-base runs go first. The last of them leaves a base behind, so the replacing runs
    // that follow find one to replace.
    if (!mesure(runs, segmente(true), c.segmentationNeuve) ||
        !mesure(runs, segmente(false), c.segmentation))
        return false;
    // The names are relative and built from the text's stem: for a text at /tmp/x/decuple.txt, par
    // is decuple.par and the size is read from decuple.num.
    c.par = fs::path(c.text).stem().string() + ".par";
    c.numBytes = fileSize(fs::path(c.par).stem().string() + ".num");
    const std::string par = c.par;
    if (!mesure(
            runs,
            [par](bench::Figures &out) {
                charg1 b;
                // Here the stopwatch starts before charge, since the loading is the figure; the
                // item count becomes the detail.
                bench::Stopwatch w;
                if (!bench::charge(b, par))
                    return false;
                out[0] = w.seconds();
                out[1] = b.Nbitem();
                return true;
            },
            c.loading))
        return false;
    // Partition on the key auteur, shared by the partition and per-part table phases so that both
    // build the same parts.
    auto parties = [](charg1 &b) { return Partition(b, Partition::CodeCle(b, "auteur")); };
    // These phases run once each. [&] captures parties by reference, which still exists because
    // mesure runs the child before returning.
    return mesure(1, surLaBase(par, [&](charg1 &b) { return parties(b).NbParties; }),
                  c.partition) &&
           mesure(
               1,
               [&](bench::Figures &out) {
                   charg1 b;
                   if (!bench::charge(b, par))
                       return false;
                   Partition p = parties(b);
                   // The partition is built before the stopwatch starts, so spectot times
                   // CalcSpecTot alone, with a progress callback that does nothing.
                   bench::Stopwatch w;
                   CalcSpecTot tot(p, [](int32_t) {});
                   out[0] = w.seconds();
                   out[1] = tot.NbParties();
                   return true;
               },
               c.spectot) &&
           mesure(1,
                  surLaBase(par,
                            [](charg1 &b) {
                                std::set<int32_t> delims;
                                // Every code from Nbform() up to Nbform() + Nbartponct() - 1 goes
                                // into the delimiter set. With 5 000 forms and 12 such entries,
                                // that is codes 5 000 to 5 011.
                                for (int32_t k = b.Nbform(); k < b.Nbform() + b.Nbartponct(); ++k)
                                    delims.insert(k);
                                SegRep store(&b, delims);
                                // CalcSegRep(10, 10) is the 10/10 of the table; on failure the
                                // phase returns -1 and so fails.
                                return store.CalcSegRep(10, 10) ? store.NbSegments() : -1.0;
                            }),
                  c.segments) &&
           mesure(1, surLaBase(par, [](charg1 &b) { return concordance(b, "de"); }),
                  c.concordanceDe) &&
           mesure(1, surLaBase(par, [](charg1 &b) { return concordance(b, "Apr\xE8s"); }),
                  c.concordanceApres) &&
           mesure(1, surLaBase(par, [](charg1 &b) { return cooccurrences(b, "de"); }), c.coocDe) &&
           mesure(1, surLaBase(par, [](charg1 &b) { return cooccurrences(b, "Apr\xE8s"); }),
                  c.coocApres);
}

// The whole-process figures of the table of goals: a plain read of the .num as the anchor of
// the opening, the opening before and after the occurrence index exists, a rare form's
// concordance, the repeated segments, the concordance of "de", the chronological and per-part
// specificities by author.
bool mesureTableau(Corpus &c, int runs) {
    // The .num name comes from the .par stem, so mesureCorpus must already have set c.par and
    // c.numBytes.
    const std::string stem = fs::path(c.par).stem().string();
    const std::string num = stem + ".num";
    const int64_t taille = c.numBytes;
    std::vector<double> lectures;
    for (int r = 0; r < runs; ++r) {
        bench::Figures f{};
        int64_t peak = 0;
        if (!bench::inChild(
                [&](bench::Figures &out) {
                    bench::Stopwatch w;
                    std::FILE *file = std::fopen(num.c_str(), "rb");
                    if (!file)
                        return false;
                    // The buffer is sized from the numBytes recorded after segmentation, and the
                    // read succeeds only if it fills the buffer completely. One byte from the
                    // middle of the buffer is reported as the detail.
                    std::vector<char> octets(static_cast<size_t>(taille));
                    const size_t lus = std::fread(octets.data(), 1, octets.size(), file);
                    std::fclose(file);
                    out[0] = w.seconds();
                    out[1] = octets.empty() ? 0 : octets[octets.size() / 2];
                    return lus == octets.size();
                },
                f, peak))
            return false;
        lectures.push_back(f[0]);
        c.fread.peak = std::max(c.fread.peak, peak);
    }
    c.fread.median = mediane(lectures);
    // Removing the .idx makes the next info run the first opening, the one that builds it.
    fs::remove(stem + ".idx");
    Mesure avant;
    // An index built within 2 s of its .num is checked against it until a loading finds the
    // .num older: the opening is measured once that is done.
    if (!programme(1, {"info", c.par}, c.premiereOuverture))
        return false;
    sleep(3);
    const char apres[] = "Apr\xC3\xA8s";
    // avant is an unreported opening after the wait; only the runs that follow it are measured
    // into info. The rare form's concordance also takes runs runs, while the heavier commands take
    // one each.
    return programme(1, {"info", c.par}, avant) && programme(runs, {"info", c.par}, c.info) &&
           programme(runs, {"concordance", c.par, apres, "--tri", "apres"}, c.rare) &&
           programme(1, {"segments", c.par}, c.segmentsCli) &&
           programme(1, {"concordance", c.par, "de", "--tri", "apres"}, c.deCli) &&
           programme(1, {"chrono", c.par, "auteur"}, c.chronoCli) &&
           programme(1, {"spectot", c.par, "auteur"}, c.spectotCli);
}

// One line of the table of goals: the figure, its anchor measured in the same run, the ratio
// and the goal.
void but(const char *travail, const std::string &figure, const std::string &ancre,
         const std::string &rapport, const char *objectif, bool tenu) {
    // Fixed widths keep the columns aligned. tenu only chooses the word met or MISSED; it does not
    // touch main's met or the exit code.
    std::printf("%-34s | %-28s | %-30s | %-22s | %s: %s\n", travail, figure.c_str(), ancre.c_str(),
                rapport.c_str(), objectif, tenu ? "met" : "MISSED");
}

// Prints one row. The name is padded to 26 characters, then each corpus gets the best seconds and
// peak in MB of the member m points to. The detail with its unit and an extra column follow when
// given. The extra callbacks in main also update met.
void ligne(const char *name, const std::vector<Corpus> &corpora, Mesure Corpus::*m,
           const char *detail = nullptr,
           const std::function<std::string(const Corpus &)> &extra = {}) {
    // Padded by characters, not bytes (the names are UTF-8).
    int width = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one per
    // character, so a two-byte character adds 1.
    for (const char *q = name; *q; ++q)
        width += (static_cast<unsigned char>(*q) & 0xC0) != 0x80;
    // max with 0 keeps the padding non-negative when a name is longer than 26 characters.
    std::printf("%s%*s", name, std::max(0, 26 - width), "");
    for (const Corpus &c : corpora) {
        const Mesure &x = c.*m;
        std::printf(" | %s %8.3f s %7.0f MB", c.label.c_str(), x.seconds, double(x.peak) / kMb);
        if (detail)
            std::printf(" %.0f %s", x.detail, detail);
        if (extra)
            std::printf(" %s", extra(c).c_str());
    }
    std::printf("\n");
}

// Formats up to two doubles into 96 bytes; snprintf truncates anything longer, and a format with a
// single conversion ignores b.
std::string format(const char *f, double a, double b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

} // namespace

int main() {
    const std::string large = bench::requireLargeCorpus();
    if (large.empty())
        return 1;
    // Set in this process's environment before any child starts, so wc -w runs under LC_ALL=C as
    // its row label says.
    setenv("LC_ALL", "C", 1);
    bench::BenchDir work("decuple");
    const std::string tenfold = (work.path() / "decuple.txt").string();
    // Written by a child, so that none of the text stays in this process's heap to be
    // counted in the peaks of the children that follow.
    bench::Figures unused{};
    int64_t peak = 0;
    if (!bench::inChild(
            [&](bench::Figures &) {
                std::ifstream in(large, std::ios::binary);
                std::string text((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
                // A final newline is added when missing, so each copy starts on its own line
                // instead of gluing its first word to the previous copy's last.
                if (!text.empty() && text.back() != '\n')
                    text += '\n';
                std::ofstream out(tenfold, std::ios::binary);
                for (int i = 0; i < 10; ++i)
                    out << text;
                // The stream state after flush is the child's result, so a failed write stops the
                // bench.
                return static_cast<bool>(out.flush());
            },
            unused, peak)) {
        std::fprintf(stderr, "cannot write %s\n", tenfold.c_str());
        return 1;
    }
    std::vector<Corpus> corpora(2);
    corpora[0].label = "large";
    corpora[0].text = large;
    corpora[1].label = "tenfold";
    corpora[1].text = tenfold;
    // The large corpus gets 3 runs and the tenfold 2, as the printed header states; each table
    // figure measured over several runs takes 5, the others one.
    if (!mesureCorpus(corpora[0], 3) || !mesureCorpus(corpora[1], 2) ||
        !mesureTableau(corpora[0], 5) || !mesureTableau(corpora[1], 5))
        return 1;

    std::printf("large: %s, %.1f MB; tenfold: the large corpus ten times over, %.1f MB\n",
                fs::path(large).filename().c_str(), double(corpora[0].textBytes) / kMb,
                double(corpora[1].textBytes) / kMb);
    std::printf("times are the best of 3 runs (large) and 2 (tenfold) for wc, segmentation and "
                "loading, of 1 otherwise; memory is each process's peak RSS\n");
    bool met = true;
    ligne("LC_ALL=C wc -w", corpora, &Corpus::wc);
    // The speed goal against wc -w applies to the large corpus only, while the memory bound under
    // the text size applies to both. For example, 4.0 s against 5.0 s of wc is 0.80 x and passes.
    ligne("segmentation", corpora, &Corpus::segmentation, "items", [&](const Corpus &c) {
        const double ratio = c.segmentation.seconds / c.wc.seconds;
        const double memory = double(c.segmentation.peak) / double(c.textBytes);
        if (&c == &corpora[0])
            met = met && ratio <= 1.0;
        met = met && memory < 1.0;
        return format("(%.2f x wc -w, %.2f x text)", ratio, memory);
    });
    ligne("loading", corpora, &Corpus::loading, "items", [&](const Corpus &c) {
        // Rate in MB of .num per second: an 800 MB .num loaded in 1.6 s gives 500 MB/s, above the
        // 400 required of the large corpus.
        const double rate = double(c.numBytes) / kMb / c.loading.seconds;
        const double memory = double(c.loading.peak) / double(c.numBytes);
        met = met && rate >= (&c == &corpora[0] ? 400 : 300) && memory <= 2.2;
        return format("(%.0f MB/s of .num, %.2f x .num)", rate, memory);
    });
    ligne("Partition auteur", corpora, &Corpus::partition, "parts");
    ligne("CalcSpecTot auteur", corpora, &Corpus::spectot, "parts");
    ligne("CalcSegRep 10/10", corpora, &Corpus::segments, "segments");
    ligne("concordance \"de\"", corpora, &Corpus::concordanceDe, "lines");
    ligne("concordance \"Apr\xC3\xA8s\"", corpora, &Corpus::concordanceApres, "lines");
    ligne("cooccurrences \"de\"", corpora, &Corpus::coocDe, "rows", [&](const Corpus &c) {
        // The best time of the single run is held to 1 s on the large corpus and to 10 s on the
        // tenfold one.
        met = met && c.coocDe.seconds <= (&c == &corpora[0] ? 1.0 : 10.0);
        return std::string(&c == &corpora[0] ? "(target 1 s)" : "(target 10 s)");
    });
    ligne("cooccurrences \"Apr\xC3\xA8s\"", corpora, &Corpus::coocApres, "rows");
    std::printf("%-26s", "files");
    for (const Corpus &c : corpora) {
        const std::string stem = fs::path(c.par).stem().string();
        // max with 0 keeps any negative size result for .loc.sr from being printed.
        std::printf(" | %s .num %.0f MB, .dic %.1f MB, .loc.sr %.0f MB", c.label.c_str(),
                    double(c.numBytes) / kMb, double(fileSize(stem + ".dic")) / kMb,
                    double(std::max<int64_t>(fileSize(stem + ".loc.sr"), 0)) / kMb);
    }
    std::printf("\n");
    std::printf("targets (segmentation <= 1.0 x wc -w on the large corpus and < 1 x the text; "
                "loading >= 400 MB/s large, >= 300 MB/s tenfold, <= 2.2 x .num; co-occurrences "
                "of \"de\" <= 1 s large, <= 10 s tenfold): %s\n",
                met ? "met" : "MISSED");

    // The table of goals: medians of whole processes (segmentation and wc -w: of the runs
    // above), each beside its anchor measured in this run.
    std::printf(
        "\ngoals, whole processes of morvix-cli, medians of 5 runs (segmentation and wc -w: "
        "of the runs above; segments, concordance \"de\", chrono, spectot: one run)\n");
    // The goals below only print; none of them changes met or the exit code.
    const Corpus &l = corpora[0], &d = corpora[1];
    for (const Corpus *c : {&l, &d})
        for (const bool neuve : {true, false}) {
            const Mesure &m = neuve ? c->segmentationNeuve : c->segmentation;
            // Medians on both sides: segmentation at 3.0 s against wc -w at 6.0 s gives 0.50,
            // within 0.6.
            const double r = m.median / mediane(c->wcRuns);
            but(("segmentation, " + c->label + (neuve ? ", new base" : ", replacing")).c_str(),
                format("%.2f s", m.median), format("wc -w %.2f s", mediane(c->wcRuns)),
                format("%.2f x wc -w", r), "<= 0.6 x wc -w", r <= 0.6);
        }
    for (const Corpus *c : {&l, &d}) {
        // The opening passes either outright, at no more than 0.1 s with a peak at most 1.2 times
        // the .num, or relative to a plain read of the .num. For example, 0.30 s against an fread
        // of 0.28 s gives 1.07 and passes.
        const double r = c->info.median / c->fread.median;
        const double resident = double(c->info.peak) / double(c->numBytes);
        but(("opening (info), " + c->label).c_str(),
            format("%.3f s, %.0f MB", c->info.median, double(c->info.peak) / kMb),
            format("fread of .num %.3f s", c->fread.median),
            format("%.2f x fread, %.2f x .num", r, resident),
            "<= 0.1 s and 1.2 x .num, or 1.2 x fread",
            (c->info.median <= 0.1 && resident <= 1.2) || r <= 1.2);
    }
    // The first opening is reported without a goal: tenu is passed as true.
    for (const Corpus *c : {&l, &d})
        but(("first opening (builds .idx), " + c->label).c_str(),
            format("%.2f s, %.0f MB", c->premiereOuverture.median,
                   double(c->premiereOuverture.peak) / kMb),
            format("fread of .num %.3f s", c->fread.median),
            format("%.2f x fread", c->premiereOuverture.median / c->fread.median), "(once)", true);
    // Only the tenfold corpus is judged here, against that same corpus's median opening.
    but("rare form's concordance, tenfold", format("%.3f s", d.rare.median),
        format("opening %.3f s", d.info.median),
        format("%.2f x opening", d.rare.median / d.info.median), "<= 0.2 s", d.rare.median <= 0.2);
    {
        // Scaling is the tenfold time over the large one: 11 s against 1.2 s gives 9.2, within
        // both bounds.
        const double r = d.segmentsCli.median / l.segmentsCli.median;
        but("repeated segments 10/10, tenfold",
            format("%.1f s, %.2f cores", d.segmentsCli.median,
                   d.segmentsCli.cpu / d.segmentsCli.median),
            format("large %.2f s", l.segmentsCli.median),
            format("%.1f x large, %.0f MB", r, double(d.segmentsCli.peak) / kMb),
            "<= 12 s, <= 10.5 x large", d.segmentsCli.median <= 12 && r <= 10.5);
    }
    but("concordance \"de\" after, tenfold",
        format("%.1f s, %.2f cores", d.deCli.median, d.deCli.cpu / d.deCli.median),
        format("large %.2f s", l.deCli.median),
        format("%.1f x large, %.0f MB", d.deCli.median / l.deCli.median,
               double(d.deCli.peak) / kMb),
        "<= 3 s, <= 1.2 GB", d.deCli.median <= 3 && d.deCli.peak <= 1200 * kMb);
    // Cores are processor time over wall time of the median run, so 3.0 s of processor time in 1.8
    // s is 1.67, above the 1.5 taken as both cores.
    for (auto [nom, m] : {std::pair{"chrono auteur, tenfold", &d.chronoCli},
                          std::pair{"spectot auteur, tenfold", &d.spectotCli}})
        but(nom, format("%.2f s, %.2f cores", m->median, m->cpu / m->median),
            format("processor %.2f s", m->cpu), format("%.2f cores", m->cpu / m->median),
            "both cores", m->cpu / m->median >= 1.5);
    // Only the targets folded into met decide the exit code.
    return met ? 0 : 1;
}

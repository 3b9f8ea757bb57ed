// Ward's clustering of 3 000 weighted points on 5 factors: the clustering alone (in this
// process, the cost matrix included) and the whole qz5cah run (reading facteurs.txt, writing
// cah.txt), beside R's fastcluster on the same points (squared distances, "ward.D", the
// weights as members) when R and that package are installed.
#include "BenchSupport.h"

#include "ClassificationWard.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace morvix;

namespace {

constexpr int kPoints = 3000, kFacteurs = 5, kRuns = 7;

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double processeur() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The anchor's clustering time, wall and processor (medians of kRuns inside R); false when R
// or fastcluster is missing.
bool ancre(double &wall, double &cpu) {
    bench::ecritFichier("ancre.R", "suppressMessages(library(fastcluster))\n"
                                   "x <- as.matrix(read.table('facteurs.txt', skip = 1))\n"
                                   "p <- x[, 5:9] / 1000\n"
                                   "d <- dist(p)^2\n"
                                   "w <- numeric(0); u <- numeric(0)\n"
                                   "for (i in 1:7) { t <- system.time(h <- fastcluster::hclust(d, "
                                   "method = 'ward.D', members = x[, 3] / 1000))\n"
                                   "  w <- c(w, t[['elapsed']]); u <- c(u, t[['user.self']] + "
                                   "t[['sys.self']]) }\n"
                                   "cat(median(w), median(u), '\\n')\n");
    std::FILE *r = popen("Rscript ancre.R 2>/dev/null", "r");
    if (!r)
        return false;
    const int lus = std::fscanf(r, "%lf %lf", &wall, &cpu);
    // Read to the end: R writes the line's end after the figures, and fails on a closed pipe.
    while (std::fgetc(r) != EOF) {
    }
    return pclose(r) == 0 && lus == 2;
}

} // namespace

int main() {
    bench::BenchDir work("cah");
    // A fixed cloud: masses per mille, coordinates in thousandths, as qz5afc writes them.
    std::vector<double> poids(kPoints);
    std::vector<std::vector<double>> coord(kPoints, std::vector<double>(kFacteurs));
    uint32_t x = 3000;
    auto hasard = [&x] { return ((x = x * 1664525u + 1013904223u) >> 8) / double(1 << 24); };
    std::string facteurs = std::to_string(kPoints) + " " + std::to_string(kFacteurs) + "\n";
    for (int p = 0; p < kPoints; ++p) {
        const double masse = 0.01 + hasard() * 0.6;
        facteurs += "1 " + std::to_string(p) + " " + std::to_string(masse) + " 0";
        poids[static_cast<size_t>(p)] = masse / 1000.0;
        for (double &c : coord[static_cast<size_t>(p)]) {
            const double f = (hasard() - 0.5) * 2000;
            facteurs += " " + std::to_string(f);
            c = f / 1000.0;
        }
        for (int k = 0; k < 2 * kFacteurs; ++k)
            facteurs += " 0";
        facteurs += "\n";
    }
    bench::ecritFichier("facteurs.txt", facteurs);

    std::vector<double> murs, cpus;
    size_t fusions = 0;
    for (int r = 0; r < kRuns; ++r) {
        const double c0 = processeur();
        bench::Stopwatch w;
        fusions = cah::Ward(poids, coord).size();
        murs.push_back(w.seconds());
        cpus.push_back(processeur() - c0);
    }
    std::vector<double> programmes, programmesCpu;
    for (int r = 0; r < kRuns; ++r) {
        double s = 0, cpu = 0;
        int64_t peak = 0;
        if (!bench::runProgram(bench::outil("qz5cah"), {}, s, peak, &cpu)) {
            std::fprintf(stderr, "qz5cah failed\n");
            return 1;
        }
        programmes.push_back(s);
        programmesCpu.push_back(cpu);
    }
    const double coeur = mediane(murs), coeurCpu = mediane(cpus);
    std::printf("Ward, %d points on %d factors, %zu merges: clustering %.3f s (processor %.3f s), "
                "whole qz5cah %.3f s (processor %.3f s); medians of %d runs\n",
                kPoints, kFacteurs, fusions, coeur, coeurCpu, mediane(programmes),
                mediane(programmesCpu), kRuns);
    double rWall = 0, rCpu = 0;
    if (!ancre(rWall, rCpu)) {
        std::printf("anchor: R with fastcluster not installed, skipped\n");
        return 0;
    }
    // The machine is shared: processor times compare the work when the wall times wait.
    char figure[64], ancreTexte[64], rapport[32];
    std::snprintf(figure, sizeof figure, "%.3f s, processor %.3f s", coeur, coeurCpu);
    std::snprintf(ancreTexte, sizeof ancreTexte, "fastcluster %.3f s, processor %.3f s", rWall,
                  rCpu);
    std::snprintf(rapport, sizeof rapport, "%.2f x processor", coeurCpu / rCpu);
    std::printf("%-34s | %-28s | %-30s | %-22s | %s: %s\n", "qz5cah Ward, 3 000 points", figure,
                ancreTexte, rapport, "<= the fastcluster core",
                coeurCpu <= rCpu ? "met" : "MISSED");
    return 0;
}

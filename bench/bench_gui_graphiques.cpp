// The charts and the factorial map on the large corpus, with a key "seg" added to a
// temporary copy every 290 words (about 30 000 parts): the group distribution graph of the
// commonest forms in both modes, the Pareto and vocabulary-growth curves, and the map of
// 30 000 points (factors drawn at random; the map does not depend on their values): its
// full paint, hover texts, clicks, a rubber band over every point and an axis change.
#include "BenchSupport.h"

#include "afc/TFenGrapheAFC.h"
#include "afc/TListePoints.h"
#include "afc/VueCarteAFC.h"
#include "base/charg1.h"
#include "dictionary/AccroissementVocabulaire.h"
#include "dictionary/Pareto.h"
#include "dictionary/TFenGrapheAC.h"
#include "dictionary/TFenZipf.h"
#include "groups/TFenGrapheTgen.h"
#include "groups/Tgen.h"
#include "partitions/Partition.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

using namespace morvix;

namespace {

// Reads the corpus whole and copies it character by character. Before the blank that ends every
// 290th word outside a tag, it inserts " <seg=N>", with N counting up from 0. The copy is written
// to romans-seg.txt in `dossier`, and that path is returned.
std::string copieDecoupee(const std::string &corpus, const std::filesystem::path &dossier) {
    std::ifstream in(corpus, std::ios::binary);
    std::string texte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string sortie;
    // Reserves 1% beyond the text as room for the inserted tags.
    sortie.reserve(texte.size() + texte.size() / 100);
    int32_t mots = 0, n = 0;
    bool dansMot = false, dansBalise = false;
    for (char c : texte) {
        // This is set before the blank test, so the inside of a tag never counts as a word and
        // never triggers an insertion.
        if (c == '<')
            dansBalise = true;
        const bool blanc = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        // The counter only moves when a blank follows a word character outside a tag, thanks to
        // short-circuiting. The 290th word end gets seg=0 and the 580th gets seg=1; the tag lands
        // after the word, and the blank itself follows.
        if (!dansBalise && blanc && dansMot && ++mots % 290 == 0) {
            sortie += " <seg=" + std::to_string(n++) + ">";
        }
        // This is computed after the test, so the test sees the state left by the previous
        // character.
        dansMot = !blanc && !dansBalise;
        // The tag is closed only after dansMot is set, so the '>' itself is never a word
        // character.
        if (c == '>')
            dansBalise = false;
        sortie += c;
    }
    const std::string chemin = (dossier / "romans-seg.txt").string();
    // The temporary stream is flushed and closed at the end of this statement, before the caller
    // reads the path.
    std::ofstream(chemin, std::ios::binary) << sortie;
    return chemin;
}

// Factors of `n` points drawn at random (the map does not depend on their values).
std::unique_ptr<TListePoints> facteursAuHasard(int32_t n) {
    // The fixed seed gives the same values on every run, and each call restarts the sequence.
    std::mt19937 alea(7);
    std::normal_distribution<double> loi(0, 150);
    {
        // The block closes the file before TListePoints reads it. Each point is written as "1 j 1
        // 1" followed by nine normal values with mean 0 and spread 150.
        std::ofstream f("facteurs.txt");
        f << n << " 3\n";
        for (int32_t j = 0; j < n; ++j) {
            f << "1 " << j << " 1 1";
            for (int k = 0; k < 9; ++k)
                f << ' ' << loi(alea);
            f << '\n';
        }
    }
    auto points = std::make_unique<TListePoints>("facteurs.txt", n);
    // On a parse failure it prints the reader's error and returns null; callers then exit with 1.
    if (!points->Valide()) {
        std::fprintf(stderr, "%s\n", points->Erreur().c_str());
        return nullptr;
    }
    return points;
}

// This thread's processor time, in milliseconds: on a loaded machine the wall time of a
// short job mostly measures its wait for a processor.
double processeurMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // For example, tv_sec 2 and tv_nsec 500000000 give 2500 ms.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Median wall time of `fois` runs of `f`, in milliseconds; `processeur`, when given,
// receives the median processor time.
double medianeMs(int fois, const std::function<void()> &f, double *processeur = nullptr) {
    // Wall and processor times are sorted separately, so the two medians may come from different
    // runs. `fois` must be at least 1, or indexing the empty vectors fails.
    std::vector<double> t, p;
    for (int i = 0; i < fois; ++i) {
        bench::Stopwatch s;
        const double debut = processeurMs();
        f();
        p.push_back(processeurMs() - debut);
        t.push_back(s.seconds() * 1e3);
    }
    std::sort(t.begin(), t.end());
    std::sort(p.begin(), p.end());
    if (processeur != nullptr)
        *processeur = p[p.size() / 2];
    // With 9 runs, index 4 is the fifth of the nine sorted values.
    return t[t.size() / 2];
}

void mouvement(QWidget *w, QEvent::Type type, QPoint p, Qt::MouseButton bouton,
               Qt::MouseButtons boutons) {
    // `bouton` is the button that changed and `boutons` the buttons held afterwards; a release
    // therefore passes NoButton. sendEvent runs the handler before returning, so the caller's
    // stopwatch includes it.
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char *argv[]) {
    // The last argument 0 keeps any QT_QPA_PLATFORM already set. It must be set before
    // QApplication is built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string corpus = bench::requireLargeCorpus();
    if (corpus.empty())
        return 1;
    bench::BenchDir work("gui-graphiques");
    charg1 base;
    // The base is loaded from the copy with seg tags, so the "seg" key below exists.
    if (!bench::segmenteEtCharge(copieDecoupee(corpus, work.path()), base))
        return 1;
    QApplication app(argc, argv);
    Partition seg(base, Partition::CodeCle(base, "seg"));
    Partition livre(base, Partition::CodeCle(base, "livre"));
    std::printf("corpus: %d occurrences, %d forms; key seg: %d parts; key livre: %d parts\n",
                base.Nbocc(), base.Nbform(), seg.NbParties, livre.NbParties);

    // Curves of the core.
    for (Partition *p : {&livre, &seg}) {
        bench::Stopwatch t;
        const CourbePareto pareto = CalculePareto(*p);
        const double tp = t.seconds();
        // Selects every other part: parts 0, 2, 4 and so on, which is 15 000 of 30 000. The second
        // Pareto and the growth curve are timed with this selection.
        for (int32_t j = 0; j < p->NbParties; j += 2)
            p->Selec[static_cast<size_t>(j)] = true;
        bench::Stopwatch t2;
        const CourbePareto moitie = CalculePareto(*p);
        const double tm = t2.seconds();
        bench::Stopwatch t3;
        const CourbeAccroissement ac = CalculeAccroissement(*p);
        const double ta = t3.seconds();
        // Clearing the selection keeps the windows below from seeing it.
        std::fill(p->Selec.begin(), p->Selec.end(), false);
        std::printf("%d parts: Pareto of all parts %.3f s (%zu points), of half of them %.3f s; "
                    "vocabulary growth of half %.3f s (%zu points)\n",
                    p->NbParties, tp, pareto.Points.size(), tm, ta, ac.Points.size());
        (void)moitie;
    }
    {
        bench::Stopwatch t;
        // The stopwatch covers construction, the first events after show, and a forced synchronous
        // paint.
        ui::TFenGrapheAC ac(&livre, base, {});
        ac.resize(1000, 500);
        ac.show();
        QApplication::processEvents();
        ac.repaint();
        std::printf("vocabulary growth window on the whole text: %.3f s\n", t.seconds());
        bench::Stopwatch t2;
        ui::TFenZipf zipf(livre, {});
        zipf.resize(1000, 500);
        zipf.show();
        QApplication::processEvents();
        zipf.repaint();
        std::printf("Pareto window: %.3f s\n", t2.seconds());
    }

    // The distribution graph of the three commonest forms over 30 000 parts.
    {
        // The graph is shown before the stopwatch starts, so only adding the groups and repainting
        // are timed.
        ui::TFenGrapheTgen graphe(seg, {});
        graphe.resize(1000, 500);
        graphe.show();
        QApplication::processEvents();
        bench::Stopwatch t;
        for (int32_t code : {0, 1, 2})
            graphe.AjouteGroupe(std::make_unique<Tgen>(&base, &code, 1, nullptr));
        QApplication::processEvents();
        graphe.repaint();
        std::printf("distribution graph, 3 groups over %d parts, frequencies: %.3f s\n",
                    seg.NbParties, t.seconds());
        bench::Stopwatch t2;
        // Buttons are found by object name. Clicking runs their slots; processEvents and repaint
        // add the queued work and the paint to the time.
        graphe.Bouton("BtnAffSpf")->click();
        QApplication::processEvents();
        graphe.repaint();
        std::printf("  specificities: %.3f s\n", t2.seconds());
        bench::Stopwatch t3;
        // Zoom and scroll are timed together.
        graphe.Bouton("BtnZoom")->click();
        QApplication::processEvents();
        graphe.repaint();
        graphe.Bouton("BtnRight")->click();
        QApplication::processEvents();
        graphe.repaint();
        std::printf("  zoom and scroll: %.3f s\n", t3.seconds());
    }

    // The factorial map of 30 000 points.
    {
        // One point per seg part.
        const int32_t n = seg.NbParties;
        auto points = facteursAuHasard(n);
        if (!points)
            return 1;
        bench::Stopwatch t;
        // The window's construction, show and first events form the "window" figure; the paint is
        // timed apart.
        ui::TFenGrapheAFC fen(seg, std::move(points), {300000, 200000, 100000}, {});
        fen.resize(1200, 800);
        fen.show();
        QApplication::processEvents();
        const double creation = t.seconds();
        ui::VueCarteAFC *carte = fen.Carte();
        bench::Stopwatch t2;
        carte->repaint();
        const double peinture = t2.seconds();
        std::printf("map of %d points: window %.3f s, full paint %.3f s\n", n, creation, peinture);

        std::vector<double> survols;
        // The positions step by 7 and 3 pixels modulo the map's size, so 500 moves spread over it.
        // processEvents is not called, so only each handler's own work is timed.
        for (int i = 0; i < 500; ++i) {
            bench::Stopwatch s;
            mouvement(carte, QEvent::MouseMove,
                      QPoint(i * 7 % carte->width(), i * 3 % carte->height()), Qt::NoButton,
                      Qt::NoButton);
            survols.push_back(s.seconds());
        }
        std::sort(survols.begin(), survols.end());
        // With 500 sorted values, the median is element 250 and the longest is the last.
        std::printf("  500 hover texts: median %.3f ms, longest %.3f ms\n",
                    survols[survols.size() / 2] * 1e3, survols.back() * 1e3);

        std::vector<double> clics;
        for (int i = 0; i < 50; ++i) {
            const QPoint p(i * 23 % carte->width(), i * 17 % carte->height());
            bench::Stopwatch s;
            // Press then release at the same point; processEvents brings the resulting repaint
            // into the time.
            mouvement(carte, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
            mouvement(carte, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
            QApplication::processEvents();
            clics.push_back(s.seconds());
        }
        std::sort(clics.begin(), clics.end());
        std::printf("  50 clicks with their repaint: median %.3f ms, longest %.3f ms\n",
                    clics[clics.size() / 2] * 1e3, clics.back() * 1e3);

        bench::Stopwatch t3;
        // A drag from (1,1) along the diagonal in twentieths of the map's size, with the left
        // button held. For example, i=10 reaches the centre.
        mouvement(carte, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 20; ++i)
            mouvement(carte, QEvent::MouseMove,
                      QPoint(carte->width() * i / 20, carte->height() * i / 20), Qt::LeftButton,
                      Qt::LeftButton);
        const QPoint fin(carte->width() - 1, carte->height() - 1);
        mouvement(carte, QEvent::MouseButtonRelease, fin, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        std::printf("  rubber band over every point, with the repaint: %.3f s\n", t3.seconds());

        bench::Stopwatch t4;
        // Calls the Y-axis handler directly with 2, bypassing its combo box.
        fen.cbAxeYChange(2);
        QApplication::processEvents();
        carte->repaint();
        std::printf("  axis change with the repaint: %.3f s\n", t4.seconds());
    }

    // Label placement and paint of the map, with the repaint of a blank window of the same
    // size as anchor: the books (about 100 parts) and the segments (about 30 000).
    {
        // A blank window of the map's size is the anchor: its repaint gives the cost of painting
        // nothing on this machine in this run.
        QWidget blanc;
        blanc.resize(1200, 800);
        blanc.show();
        QApplication::processEvents();
        double ancreProcesseur = 0;
        const double ancre = medianeMs(
            9, [&] { blanc.repaint(); }, &ancreProcesseur);
        for (Partition *p : {&livre, &seg}) {
            // Each partition gets fresh factors from the same seed, and facteurs.txt is rewritten
            // each time.
            auto points = facteursAuHasard(p->NbParties);
            if (!points)
                return 1;
            ui::TFenGrapheAFC fen(*p, std::move(points), {300000, 200000, 100000}, {});
            fen.resize(1200, 800);
            fen.show();
            QApplication::processEvents();
            ui::VueCarteAFC *carte = fen.Carte();
            double processeur = 0;
            const double ms = medianeMs(
                9,
                [&] {
                    // Each of the nine runs redoes label placement and then paints. NbMasquees
                    // reports the state after the last run.
                    carte->Actualise();
                    carte->repaint();
                },
                &processeur);
            std::printf("map of %d parts: label placement and paint %.1f ms, processor %.1f ms "
                        "(%d labels hidden); blank repaint %.1f ms, processor %.1f ms\n",
                        p->NbParties, ms, processeur, carte->Carte().NbMasquees(), ancre,
                        ancreProcesseur);
        }
    }
    return 0;
}

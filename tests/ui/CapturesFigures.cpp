// The figures of the README, made offscreen: on a base whose key "partie" cuts the text into
// 100 parts, the factorial map, the distribution graph of three forms and the dendrogram of
// the clustering. `captures_figures DOSSIER BASE.par` writes one PNG per window into
// DOSSIER, in the language LANGUAGE chooses. Run by scripts/screenshot.sh --figures.
#include "Traduction.h"
#include "afc/Dendrogramme.h"
#include "afc/LanceAfc.h"
#include "afc/TFenDendrogramme.h"
#include "afc/TFenGrapheAFC.h"
#include "afc/TListePoints.h"
#include "base/charg1.h"
#include "groups/TFenGrapheTgen.h"
#include "groups/Tgen.h"
#include "partitions/Partition.h"
#include "util/DossierPrive.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace morvix;
using namespace morvix::ui;

namespace {

// This sets a fixed size, shows the window and grabs it after 200 ms. It returns false if the
// window is never exposed or the PNG is not saved. Unlike the guide's capture, it does not close
// the window; each window is destroyed at the end of its block.
bool capture(QWidget &w, QSize taille, const QString &fichier) {
    w.resize(taille);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        return false;
    }
    QTest::qWait(200);
    return w.grab().save(fichier);
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("MORVIX_SANS_ATTENTE", "1");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: captures_figures DOSSIER BASE.par\n");
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dossier.path());
    InitTraduction(MORVIX_BIN_DIR "/locale");
    InstalleTraductionsQt();

    charg1 base;
    // A nonzero result from ChargeBase means the base could not be loaded.
    if (base.ChargeBase(argv[2]) != 0) {
        std::fprintf(stderr, "captures_figures: %s cannot be loaded\n", argv[2]);
        return 1;
    }
    // The partition used by all three figures is the one cut by the key "partie".
    Partition partition(base, Partition::CodeCle(base, "partie"));
    bool ok = true;

    {
        TFenGrapheTgen graphe(partition, {});
        // Forms with a negative code are left out of the graph.
        for (const char *forme : {"je", "Candide", "Zadig"}) {
            const int32_t code = base.LocFormDic(forme, true);
            if (code >= 0) {
                graphe.AjouteGroupe(std::make_unique<Tgen>(&base, &code, 1, nullptr));
            }
        }
        // capture runs first, so every picture is attempted, and && ok keeps any earlier failure.
        ok =
            capture(graphe, {1000, 520}, dossier.filePath(QStringLiteral("ventilation.png"))) && ok;
    }

    // The AFC writes its results into this private folder, and the CAH reads them back from there,
    // so the CAH has to run after the AFC.
    const DossierPrive echange;
    const std::string programmes = MORVIX_BIN_DIR;
    ResultatLanceAfc afc =
        LanceAfc(partition, ParamAfcInitiaux(partition), echange.Chemin(), programmes + "/qz5afc");
    if (!afc.ok()) {
        std::fprintf(stderr, "captures_figures: AFC: %s\n", afc.Detail.c_str());
        return 1;
    }
    {
        TFenGrapheAFC carte(partition, std::move(afc.Points), std::move(afc.ValeursPropres),
                            ServicesAfc{});
        carte.MontrePage(TFenGrapheAFC::PageGraphiques);
        ok = capture(carte, {1000, 700}, dossier.filePath(QStringLiteral("carte.png"))) && ok;
    }

    const ResultatLanceCah cah = LanceCah(echange.Chemin(), programmes + "/qz5cah");
    ResultatCah arbre;
    std::string erreur;
    // This fails when the program does not run or when its output cannot be parsed; the message
    // joins both details.
    if (!cah.Ok || !LitCah(cah.Cah, arbre, erreur)) {
        std::fprintf(stderr, "captures_figures: CAH: %s%s\n", cah.Detail.c_str(), erreur.c_str());
        return 1;
    }
    {
        TFenDendrogramme fen(partition, std::move(arbre), {});
        ok = capture(fen, {1000, 700}, dossier.filePath(QStringLiteral("dendrogramme.png"))) && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "captures_figures: a picture was not written\n");
    }
    // The exit code is 1 if any picture was not written, even though every picture was attempted.
    return ok ? 0 : 1;
}

// Pictures of the main window and of every dialog, for checking layouts in each language:
// `captures_fenetres DOSSIER BASE.par` writes one PNG per window into DOSSIER. The language
// is the one LANGUAGE chooses. Run by scripts/screenshot.sh under Xvfb.
#include "Captures.h"

#include "Accessibilite.h"
#include "Interaction.h"
#include "Traduction.h"
#include "dictionary/TFenDicNum.h"
#include "mainwindow/TFenChoixDelimForme.h"
#include "mainwindow/TFenOpt.h"
#include "mainwindow/TFenPrinc.h"
#include "mainwindow/TOptionsOpenDialog.h"
#include "mainwindow/TSplashScreen.h"
#include "partitions/TFenChoixPart.h"
#include "partitions/TFenParamSpec.h"
#include "partitions/TFenParamSpecDiac.h"
#include "partitions/TFenParamSpecTot.h"
#include "partitions/TFenSpecGrp.h"
#include "partitions/TFenStatPart.h"
#include "report/TFenEddy.h"
#include "segmentation/SegmPrinc.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace morvix::ui;

namespace {
// main sets this folder from its first argument, and capture places relative names in it.
QString g_dossier;
} // namespace

// This replaces the dialog hook of Interactions. A partition choice selects the item exactly
// matching cle, if any, clicks its create button and returns its own result. Any other dialog is
// accepted without being shown. cle is captured by value so that the hook outlives the argument.
void confirmeDialogues(const QString &cle) {
    Interactions().executeDialogue = [cle](QDialog &d) {
        if (auto *choix = qobject_cast<TFenChoixPart *>(&d)) {
            const auto items = choix->ListeCles()->findItems(cle, Qt::MatchExactly);
            if (!items.isEmpty()) {
                items.front()->setSelected(true);
            }
            choix->BtnCreerClick();
            return choix->result();
        }
        d.accept();
        return static_cast<int>(QDialog::Accepted);
    };
}

void capture(QWidget &w, const QString &nom) {
    w.show();
    // A window that is never exposed is reported but still grabbed.
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "captures: %s not shown\n", qPrintable(nom));
    }
    // This gives the window 150 ms to lay itself out and paint before the grab.
    QTest::qWait(150);
    // A name starting with '/' is used as given; any other name goes under g_dossier, so "accueil"
    // becomes DOSSIER/accueil.png.
    const QString fichier =
        (nom.startsWith(QLatin1Char('/')) ? nom : g_dossier + QLatin1Char('/') + nom) +
        QStringLiteral(".png");
    if (!w.grab().save(fichier)) {
        std::fprintf(stderr, "captures: %s not written\n", qPrintable(fichier));
    }
    // Closing the window leaves the screen free for the next picture, which is why callers show
    // the main window again afterwards.
    w.close();
}

namespace {

// The partition choice, the parameter dialogs, and the partition window's three pages with
// a specificity list, on the key "titre" of the sample.
void capturesPartitions(TFenPrinc &fen) {
    // Without an open base, there is no partition to picture.
    if (fen.Base() == nullptr) {
        return;
    }
    {
        // The scope destroys the dialog before the partition is built through a fresh one.
        TFenChoixPart choix(fen, *fen.Base(), &fen);
        capture(choix, QStringLiteral("choix-partition"));
    }
    // The hook must be in place before BtnPartClick opens its choice dialog, so that the partition
    // of "titre" is created.
    confirmeDialogues(QStringLiteral("titre"));
    fen.show();
    fen.BtnPartClick();
    // The partition window is sought among the main window's children; if none was created, the
    // remaining pictures are skipped.
    const auto fenetres = fen.findChildren<TFenStatPart *>();
    if (fenetres.isEmpty()) {
        return;
    }
    TFenStatPart *stat = fenetres.front();
    {
        // These three dialogs are pictured one after another and destroyed at the end of the
        // block.
        TFenParamSpecTot dialogue(stat);
        capture(dialogue, QStringLiteral("param-spec-tot"));
        TFenParamSpec specifs(stat, stat->LaPartition());
        capture(specifs, QStringLiteral("param-spec"));
        TFenParamSpecDiac diac(stat, stat->LaPartition());
        capture(diac, QStringLiteral("param-spec-diac"));
    }
    // capture closed the main window, so it is shown again before the next page.
    fen.show();
    // This marks the part at index 1 as selected before the pages are pictured.
    stat->LaPartition().Selec[1] = true;
    if (auto *cadre = qobject_cast<QMdiSubWindow *>(stat->parentWidget())) {
        cadre->showMaximized();
    }
    QTest::qWait(200);
    capture(fen, QStringLiteral("partition-pclc"));
    fen.show();
    stat->BtnSpTotClick();
    // Attend waits for the background tasks, so each picture shows the finished results.
    fen.Taches().Attend();
    stat->BtnSpecifsClick();
    fen.Taches().Attend();
    QTest::qWait(200);
    capture(fen, QStringLiteral("partition-table"));
    fen.show();
    stat->BtnSpDiacClick();
    fen.Taches().Attend();
    QTest::qWait(200);
    capture(fen, QStringLiteral("partition-chrono"));
    // This puts back the default dialog hooks after the confirming one.
    InteractionsParDefaut();
}

} // namespace

int main(int argc, char *argv[]) {
    // The variable is set before QApplication exists, so it is in place for all code that reads
    // it.
    qputenv("MORVIX_SANS_ATTENTE", "1");
    QApplication app(argc, argv);
    // Exit code 2 signals a wrong command line.
    if (argc < 3) {
        std::fprintf(stderr, "usage: captures_fenetres DOSSIER BASE.par\n");
        return 2;
    }
    g_dossier = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates any missing parent folders.
    QDir().mkpath(g_dossier);
    // Translations are installed before any window exists, so every caption is in the chosen
    // language.
    InitTraduction(MORVIX_BIN_DIR "/locale");
    InstalleTraductionsQt();
    InstalleNomsAccessibles();

    {
        TSplashScreen accueil;
        capture(accueil, QStringLiteral("accueil"));
    }
    TFenPrinc fen;
    fen.resize(1280, 860);
    fen.show();
    // The base is opened in the window already shown, and there is 300 ms for its windows to
    // appear.
    fen.OuvreBase(QString::fromLocal8Bit(argv[2]));
    QTest::qWait(300);
    capture(fen, QStringLiteral("fenetre-principale"));
    // This shows the window again after capture closed it, then opens the search of the text
    // window if there is one.
    fen.show();
    if (fen.FenEddy() != nullptr) {
        fen.FenEddy()->MontreRecherche();
    }
    QTest::qWait(200);
    capture(fen, QStringLiteral("fenetre-principale-recherche"));

    {
        TFenOpt dialogue(QString(), &fen);
        capture(dialogue, QStringLiteral("options"));
    }
    {
        TFenChoixDelimForme dialogue(morvix::kDelimiteursDefaut, &fen);
        capture(dialogue, QStringLiteral("delimiteurs"));
    }
    {
        TOptionsOpenDialog dialogue(&fen);
        PrepareDialogueFichier(dialogue);
        capture(dialogue, QStringLiteral("ouvrir-texte"));
    }
    {
        QFileDialog dialogue(&fen, Tr("Ouverture d'une base Morvix"), QDir::currentPath(),
                             Tr("Fichiers paramètres (*.par)"));
        PrepareDialogueFichier(dialogue);
        capture(dialogue, QStringLiteral("ouvrir-base"));
    }
    {
        QColorDialog dialogue(Qt::blue, &fen);
        capture(dialogue, QStringLiteral("couleur"));
    }
    {
        QMessageBox boite(QMessageBox::Question, Tr("Morvix3"),
                          Tr("Le rapport a été modifié.\nVoulez-vous le sauvegarder ?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &fen);
        capture(boite, QStringLiteral("question"));
    }
    // The partition pictures reuse this main window; it is hidden afterwards because the guide
    // opens its own.
    capturesPartitions(fen);
    fen.hide();
    // The guide folder is made absolute, so capture writes there and not under g_dossier.
    capturesGuide(QString::fromLocal8Bit(argv[2]),
                  QDir(g_dossier).absoluteFilePath(QStringLiteral("guide")));
    return 0;
}

// The pictures of the user guide: the sample opened in a new main window and taken through
// the guide's tutorial, each window pictured as a reader will see it.
#include "Captures.h"

#include "Interaction.h"
#include "OuvertureFenetres.h"
#include "Traduction.h"
#include "afc/AnalyseAfc.h"
#include "afc/EcritCoran.h"
#include "afc/LanceAfc.h"
#include "afc/TFenDendrogramme.h"
#include "afc/TFenGrapheAFC.h"
#include "afc/TFenParamAFC.h"
#include "base/charg1.h"
#include "classification/TFenClassification.h"
#include "classification/TFenParamClassification.h"
#include "classification/VueClassification.h"
#include "concordance/TFenConcor.h"
#include "groups/TFenGrapheTgen.h"
#include "groups/TFenSelecFormes.h"
#include "groups/Tgen.h"
#include "groups/TgenDrag.h"
#include "lemmes/BaseLemmatisee.h"
#include "lemmes/TFenLemmatisation.h"
#include "mainwindow/TFenChoixDelimForme.h"
#include "mainwindow/TFenOpt.h"
#include "mainwindow/TFenPrinc.h"
#include "partitions/TFenChoixPart.h"
#include "partitions/TFenStatPart.h"
#include "report/TFenCreerCorpus.h"
#include "report/TFenEddy.h"
#include "sections/TFenCarteParag.h"
#include "sections/TFenChoixDelim.h"
#include "segmentation/SegmPrinc.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace morvix;
using namespace morvix::ui;

namespace {

// capturesGuide sets this folder, and every picture name goes under it.
QString g_guide;

void photo(QWidget &w, const char *nom) {
    // When g_guide is absolute, as main passes it, capture writes to this path as given.
    capture(w, g_guide + QLatin1Char('/') + QLatin1String(nom));
}

// The main window with `fenetre` alone in front, maximised.
void photoFenetre(TFenPrinc &fen, QWidget *fenetre, const char *nom) {
    // This maximises the sub-window holding fenetre and makes it active. A widget outside a
    // sub-window is pictured as it is.
    if (auto *cadre = qobject_cast<QMdiSubWindow *>(fenetre->parentWidget())) {
        cadre->showMaximized();
        fen.Mdi()->setActiveSubWindow(cadre);
    }
    fen.show();
    QTest::qWait(300);
    photo(fen, nom);
    // The main window is shown again after capture closed it.
    fen.show();
}

// Returns the last F that findChildren yields, or null if there is none.
template <class F> F *derniere(TFenPrinc &fen) {
    const auto liste = fen.findChildren<F *>();
    return liste.isEmpty() ? nullptr : liste.back();
}

std::unique_ptr<Tgen> groupe(const charg1 &base, std::initializer_list<const char *> formes,
                             const char *nom) {
    std::vector<int32_t> codes;
    for (const char *f : formes) {
        // Forms missing from the dictionary are skipped, so the group may hold fewer codes than
        // were named.
        const int32_t c = base.LocFormDic(f, true);
        if (c >= 0) {
            codes.push_back(c);
        }
    }
    // The group is built even when none of its forms was found.
    return std::make_unique<Tgen>(&base, codes, nom);
}

// A partition on `cle`, built through the partition choice; its window.
TFenStatPart *partition(TFenPrinc &fen, const char *cle) {
    // The hook must be set before BtnPartClick opens the choice; Attend then waits for the
    // partition to be built.
    confirmeDialogues(QString::fromUtf8(cle));
    fen.BtnPartClick();
    fen.Taches().Attend();
    QTest::qWait(100);
    return derniere<TFenStatPart>(fen);
}

void capturesTexte(TFenPrinc &fen, const charg1 &base) {
    if (fen.FenEddy() != nullptr) {
        // A group of "Zadig" is placed on the text window, and its work is waited for before the
        // picture.
        fen.FenEddy()->DeposeGroupe(groupe(base, {"Zadig"}, "Zadig"));
        fen.Taches().Attend();
    }
    QTest::qWait(300);
    photo(fen, "fenetre-principale");
    fen.show();
    // These dialogs are pictured and then destroyed on leaving the function.
    TFenOpt options(QString(), &fen);
    photo(options, "options");
    TFenChoixDelimForme delimiteurs(kDelimiteursDefaut, &fen);
    photo(delimiteurs, "delimiteurs");
    TFenCreerCorpus corpus(&fen);
    photo(corpus, "creation-corpus");
}

void capturesConcordanceEtSegments(TFenPrinc &fen) {
    fen.BtnDocuClick();
    if (TFenConcor *conc = derniere<TFenConcor>(fen)) {
        // This sets the sort combo to entry 2, searches "Candide" and waits for the concordance.
        conc->ComboTri()->setCurrentIndex(2);
        conc->EdForme()->setText(QStringLiteral("Candide"));
        conc->EdFormeValide();
        fen.Taches().Attend();
        photoFenetre(fen, conc, "concordance");
        conc->BtnCoocClick();
        fen.Taches().Attend();
        QTest::qWait(200);
        // The co-occurrence window is taken to be the active sub-window after the click, if there
        // is one.
        if (QWidget *cooc =
                fen.Mdi()->activeSubWindow() ? fen.Mdi()->activeSubWindow()->widget() : nullptr) {
            photoFenetre(fen, cooc, "cooccurrences");
        }
    }
    // The segments' dialog is modal on its own: confirm it once it is up.
    QTimer::singleShot(300, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            d->accept();
        }
    });
    fen.BtnSRClick();
    fen.Taches().Attend();
    QTest::qWait(200);
    photo(fen, "segments");
    fen.show();
    fen.BtnSelFormesClick();
    if (TFenSelecFormes *sel = derniere<TFenSelecFormes>(fen)) {
        sel->EdMotif()->setText(QStringLiteral("^aim"));
        // The last request type in the list is chosen.
        sel->LstTypeReq()->setCurrentIndex(sel->LstTypeReq()->count() - 1);
        sel->EdNomGrp()->setText(QStringLiteral("aimer"));
        sel->BtnRechClick();
        fen.Taches().Attend();
        // After the search of "^aim" finishes, the selection window is pictured.
        photoFenetre(fen, sel, "selection-formes");
    }
}

void capturesPartitions(TFenPrinc &fen, const charg1 &base) {
    {
        TFenChoixPart choix(fen, base, &fen);
        // The scope destroys the choice dialog before partition opens a new one.
        photo(choix, "choix-partition");
    }
    // If the "auteur" partition is not created, all the remaining partition pictures are skipped.
    TFenStatPart *auteurs = partition(fen, "auteur");
    if (auteurs == nullptr) {
        return;
    }
    // The distribution graph gets two more groups, but only if one is open.
    if (TFenGrapheTgen *graphe = derniere<TFenGrapheTgen>(fen)) {
        graphe->AjouteGroupe(groupe(base, {"vous"}, "vous"));
        graphe->AjouteGroupe(groupe(base, {"roi", "reine"}, "roi+reine"));
        photoFenetre(fen, graphe, "distribution");
    }
    photoFenetre(fen, auteurs, "partition-pclc");
    Partition &p = auteurs->LaPartition();
    for (size_t i = 0; i < p.Selec.size(); ++i) {
        // Only the last part is selected.
        p.Selec[i] = i + 1 == p.Selec.size(); // Voltaire, the last in alphabetical order
    }
    auteurs->BtnSpecifsClick();
    fen.Taches().Attend();
    photoFenetre(fen, auteurs, "specificites-liste");
    auteurs->BtnSpTotClick();
    fen.Taches().Attend();
    photoFenetre(fen, auteurs, "partition-table");
    auteurs->BtnParetoClick();
    fen.Taches().Attend();
    if (QWidget *pareto =
            fen.Mdi()->activeSubWindow() ? fen.Mdi()->activeSubWindow()->widget() : nullptr) {
        photoFenetre(fen, pareto, "pareto");
    }
    // The selection is cleared before the vocabulary growth.
    for (size_t i = 0; i < p.Selec.size(); ++i) {
        p.Selec[i] = false;
    }
    auteurs->BtnAccVocClick();
    fen.Taches().Attend();
    if (QWidget *croissance =
            fen.Mdi()->activeSubWindow() ? fen.Mdi()->activeSubWindow()->widget() : nullptr) {
        photoFenetre(fen, croissance, "accroissement");
    }

    if (TFenStatPart *dates = partition(fen, "date")) {
        // Only the last date is selected.
        dates->LaPartition().Selec.assign(dates->LaPartition().Selec.size(), false);
        dates->LaPartition().Selec.back() = true;
        dates->BtnSpDiacClick();
        fen.Taches().Attend();
        photoFenetre(fen, dates, "partition-chrono");
    }

    TFenStatPart *titres = partition(fen, "titre");
    if (titres == nullptr) {
        return;
    }
    {
        TFenParamAFC dialogue(titres->LaPartition(), &fen);
        photo(dialogue, "afc-parametres");
    }
    // The analysis program sits beside the main programs, not beside this one.
    ContexteAfc c;
    // The context gives the tasks, the parent window, the analysis program, the temporary folder
    // and a callback that adds the map to the main window.
    c.taches = &fen.Taches();
    c.fenetre = &fen;
    c.programme = std::string(MORVIX_BIN_DIR) + "/qz5afc";
    c.dossier = QDir::tempPath().toStdString();
    c.montreCarte = [&fen](TFenGrapheAFC *carte) { fen.AjouteEnfant(carte)->show(); };
    ParamAfc param = ParamAfcInitiaux(titres->LaPartition());
    // When the analysis fails, neither the map nor the dendrogram is pictured.
    if (ExecuteAnalyseAfc(c, titres->LaPartition(), param)) {
        fen.Taches().Attend();
        QTest::qWait(200);
        if (TFenGrapheAFC *carte = derniere<TFenGrapheAFC>(fen)) {
            photoFenetre(fen, carte, "afc-carte");
            // "CAH" on the map's factors, with the clustering program of this build.
            const ResultatLanceCah cah =
                LanceCah(carte->DossierEchange(), std::string(MORVIX_BIN_DIR) + "/qz5cah");
            if (cah.Ok) {
                OuvreDendrogramme(fen, titres->LaPartition(), cah.Cah);
                if (TFenDendrogramme *arbre = derniere<TFenDendrogramme>(fen)) {
                    photoFenetre(fen, arbre, "dendrogramme");
                }
            } else {
                std::fprintf(stderr, "captures: CAH: %s\n", cah.Detail.c_str());
            }
        }
    }
}

void capturesSections(TFenPrinc &fen, const charg1 &base) {
    TFenChoixDelim choix(fen, base);
    QListWidget *liste = choix.ListDelims();
    for (int i = 0; i < liste->count(); ++i) {
        // Only the "." delimiter is left selected.
        liste->item(i)->setSelected(liste->item(i)->text() == QStringLiteral("."));
    }
    photo(choix, "sections-choix");
    if (TFenCarteParag *carte = choix.BtnCreerClick()) {
        fen.Taches().Attend();
        // A group of "Zadig" is placed on the section map before its picture.
        carte->DeposeGroupe({{base.LocFormDic("Zadig", true)}, kCouleurAucune, {}}, false);
        fen.Taches().Attend();
        photoFenetre(fen, carte, "sections-carte");
    }
}

// The classification with the options offered, the class of Candide chosen.
void capturesClassification(TFenPrinc &fen, const charg1 &base) {
    {
        TFenParamClassification dialogue(base, &fen);
        photo(dialogue, "classification-parametres");
    }
    fen.BtnClassifClick();
    fen.Taches().Attend();
    QTest::qWait(200);
    if (TFenClassification *classes = derniere<TFenClassification>(fen)) {
        // Class 7 is chosen in the view before the picture.
        classes->Vue()->ChoisitClasse(7);
        photoFenetre(fen, classes, "classification");
    }
}

// The lemmatised base of the full words, opened in place of the base: Voltaire's
// specificities on the lemmas. Last, since the main window then shows another base.
void capturesLemmes(TFenPrinc &fen, const charg1 &base) {
    const std::vector<Categorie> pleins{Categorie::Nom, Categorie::Verbe, Categorie::Adjectif,
                                        Categorie::Adverbe};
    {
        TFenLemmatisation dialogue(&fen);
        dialogue.SetCategories(pleins);
        photo(dialogue, "lemmes-parametres");
    }
    // The path is computed from the original base before the lemmatisation runs and before another
    // base is opened.
    const QString chemin = QString::fromStdString(CheminBaseLemmatisee(base));
    fen.LanceLemmatisation(Langue::Francais, pleins);
    fen.Taches().Attend();
    QTest::qWait(100);
    // If the lemmatised base does not open, a message is printed and its pictures are skipped.
    if (!fen.OuvreBase(chemin)) {
        std::fprintf(stderr, "captures: %s does not open\n", qPrintable(chemin));
        return;
    }
    fen.Taches().Attend();
    if (TFenStatPart *auteurs = partition(fen, "auteur")) {
        Partition &p = auteurs->LaPartition();
        for (size_t i = 0; i < p.Selec.size(); ++i) {
            // As before, only the last part is selected.
            p.Selec[i] = i + 1 == p.Selec.size(); // Voltaire
        }
        auteurs->BtnSpecifsClick();
        fen.Taches().Attend();
        photoFenetre(fen, auteurs, "lemmes-specificites");
    }
}

} // namespace

// This sets the folder, installs the confirming hooks, then opens the base in a new main window
// and runs each step in turn. Each step relies on the windows the earlier steps left open.
void capturesGuide(const QString &base, const QString &guide) {
    g_guide = guide;
    QDir().mkpath(guide);
    // Every dialog is confirmed as it opens; a message is printed instead of waiting.
    confirmeDialogues(QStringLiteral("auteur"));
    // Messages are printed to stderr and answered with Ok, so no message box waits for a click.
    Interactions().message = [](QWidget *, QMessageBox::Icon, const QString &titre,
                                const QString &texte, QMessageBox::StandardButtons) {
        std::fprintf(stderr, "captures: %s: %s\n", qPrintable(titre), qPrintable(texte));
        return QMessageBox::Ok;
    };
    TFenPrinc fen;
    fen.resize(1280, 800);
    fen.show();
    // If the base does not open, or opens without a base, no picture is taken.
    if (!fen.OuvreBase(base) || fen.Base() == nullptr) {
        std::fprintf(stderr, "captures: %s does not open\n", qPrintable(base));
        return;
    }
    fen.Taches().Attend();
    const charg1 &b = *fen.Base();
    capturesTexte(fen, b);
    capturesConcordanceEtSegments(fen);
    capturesPartitions(fen, b);
    capturesSections(fen, b);
    capturesClassification(fen, b);
    capturesLemmes(fen, b);
    // The default dialog and message hooks are put back at the end.
    InteractionsParDefaut();
}

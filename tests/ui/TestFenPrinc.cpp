// The main window: opening bases from the command line and their errors, the navigation
// tree and sheets, the report and closing, the group container, options and the catalog.
#include "TestSupport.h"
#include "UiTestSupport.h"

#include "Traduction.h"
#include "base/charg1.h"
#include "groups/Tgen.h"
#include "mainwindow/ConteneurGroupes.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "mainwindow/TFenChoixDelimForme.h"
#include "mainwindow/TFenNavig.h"
#include "mainwindow/TFenOpt.h"
#include "mainwindow/TFenPrinc.h"
#include "mainwindow/TOptionsOpenDialog.h"
#include "mainwindow/TSplashScreen.h"
#include "partitions/Partition.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

using namespace morvix;
namespace fs = std::filesystem;

// Qt Test cases that drive ui::TFenPrinc, the main window, through its public methods and then
// check its state and the messages shown to the user. Most cases create a test::ScopedWorkDir for
// files and a test::Utilisateur whose fields script the user's answers (reponse, dossier,
// confirmeDelimiteurs, documentOuvert) and collect what the window showed (messages, documents,
// delimiteursDemandes). Bases come from test::buildBase and are opened through OuvreBase,
// LigneCommande or Segmente. Some cases change process-wide state (the current folder, HOME,
// XDG_CONFIG_HOME, LANGUAGE) and set it back before they end. The macro below lets std::string
// serve as a data-driven column type.
Q_DECLARE_METATYPE(std::string)

namespace {

// Two paragraphs, each tagged with an "auteur" key; the malformed-tag row differs only by the
// missing '=', and menuPCLC builds its partition on this key.
const char *kTexte =
    "<auteur=Anonyme> Le chat dort. Le chien aboie.\n<auteur=Autre> Le chat mange.\n";

// Shorthand for turning the std::string paths built by the tests into QStrings.
QString q(const std::string &s) { return QString::fromStdString(s); }

// The commands of an open base are enabled; an analysis command whose window does not exist
// yet stays disabled and says so in its hint.
bool commandesBaseActives(const ui::TFenPrinc &fen) {
    // These three commands must be enabled for any open base; on a window without a base the first
    // disabled one returns false, which is what the rows with ouverte == false expect.
    for (const char *nom : {"BtnNvFeuille", "BtnVaVersFeuille", "BtnAjouteRap"}) {
        if (!fen.Bouton(nom)->isEnabled()) {
            return false;
        }
    }
    using T = ui::TFenPrinc;
    // Each pair is a button and whether its analysis is available, as reported by TFenPrinc's
    // static queries.
    const std::pair<const char *, bool> analyses[] = {
        {"BtnParag", T::BtnParagDisponible()},
        {"BtnDocu", T::BtnDocuDisponible()},
        {"BtnPart", T::BtnPartDisponible()},
        {"BtnSR", T::BtnSRDisponible()},
        {"BtnSelFormes", T::BtnSelFormesDisponible()}};
    for (const auto &[nom, disponible] : analyses) {
        const QToolButton *b = fen.Bouton(nom);
        // Both must agree with availability: an available analysis is enabled and its hint lacks
        // the phrase, an unavailable one is disabled and its hint contains it; for example
        // disponible == false with an enabled button fails.
        if (b->isEnabled() != disponible ||
            b->toolTip().contains(QStringLiteral("pas encore disponible")) == disponible) {
            return false;
        }
    }
    return true;
}

// Hands the drag data to the container as a drop would; the tests delete the drag object
// themselves afterwards.
void depose(ui::ConteneurGroupes *cible, QMimeData *data) { cible->Depose(data); }

// Wraps a bare titled widget in a frame of the windows' area and shows it, so it can be activated
// and listed; the frame is returned because activation is compared by frame.
QMdiSubWindow *enfant(ui::TFenPrinc &fen, const QString &titre) {
    auto *w = new QWidget;
    w->setWindowTitle(titre);
    QMdiSubWindow *cadre = fen.AjouteEnfant(w);
    cadre->show();
    return cadre;
}

// A child window that counts the report requests it receives.
class FenetreRapport : public QWidget {
  public:
    // Counts WM_AJOUTE_RAPPORT events received; read by commandesSimples.
    int demandes = 0;

  protected:
    // Returning true marks the report event as handled; every other event goes to QWidget so the
    // child behaves as a normal window.
    bool event(QEvent *e) override {
        if (e->type() == ui::WM_AJOUTE_RAPPORT) {
            ++demandes;
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

// Each private slot is a test case, and a slot ending in _data fills the rows of the slot with the
// same name; the moc output is included at the end of the file.
class TestFenPrinc : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Columns: fichier picks the setup ("base.par" builds a base, empty leaves an absent path,
    // anything else is written with contenu), suite is appended to the path, ouverte is whether a
    // base ends up open, delimiteurs the number of delimiter prompts, message the expected start
    // of the one message.
    void ligneCommande_data() {
        QTest::addColumn<std::string>("fichier");
        QTest::addColumn<std::string>("contenu");
        QTest::addColumn<QString>("suite");
        QTest::addColumn<bool>("ouverte");
        QTest::addColumn<int>("delimiteurs");
        QTest::addColumn<QString>("message");
        // Expected start of the message for a malformed tag; the test also requires the path of
        // atrace.txt inside the work folder.
        const QString cles = QStringLiteral("Problème dans les clefs.\nConsultez atrace.txt");
        // An existing base is opened rather than segmented, so no delimiter prompt is counted even
        // with text after the blank.
        QTest::newRow("base et texte après un blanc")
            << std::string("base.par") << std::string() << QStringLiteral(" et la suite") << true
            << 0 << QString();
        // A plain text is segmented, which asks once for the delimiters.
        QTest::newRow("texte") << std::string("texte.txt") << std::string(kTexte) << QString()
                               << true << 1 << QString();
        // The tag lacks its '=': no base opens and exactly one message is shown.
        QTest::newRow("balise malformée")
            << std::string("mal.txt") << std::string("<auteur Anonyme> Le chat.\n") << QString()
            << false << 0 << cles;
        // With no file, the path stays absent.txt, which is never written; nothing opens and
        // nothing is said.
        QTest::newRow("fichier absent")
            << std::string() << std::string() << QString() << false << 0 << QString();
        // A file manager hands a path with a blank as one argument: it opens whole. With
        // more text after it, the line is cut at the first blank and names nothing.
        QTest::newRow("chemin avec un blanc") << std::string("mon texte.txt") << std::string(kTexte)
                                              << QString() << true << 1 << QString();
        QTest::newRow("chemin avec un blanc et une suite")
            << std::string("mon texte.txt") << std::string(kTexte) << QStringLiteral(" suite")
            << false << 0 << QString();
        // The extension test is case-sensitive: ".PAR" is segmented as a text.
        QTest::newRow("extension en capitales") << std::string("TEXTE.PAR") << std::string(kTexte)
                                                << QString() << true << 1 << QString();
    }
    // Runs one command-line row and checks the base, the prompts, the commands and the message
    // against it.
    void ligneCommande() {
        QFETCH(std::string, fichier);
        QFETCH(std::string, contenu);
        QFETCH(QString, suite);
        QFETCH(bool, ouverte);
        QFETCH(int, delimiteurs);
        QFETCH(QString, message);
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        // Default path, never written; used by the "fichier absent" row.
        std::string chemin = dir.path() + "/absent.txt";
        if (fichier == "base.par") {
            // buildBase returns the base's file name, which is joined to the work folder to make
            // an absolute path.
            chemin = dir.path() + "/" + test::buildBase("base", kTexte);
        } else if (!fichier.empty()) {
            chemin = dir.path() + "/" + fichier;
            test::writeFile(chemin, contenu);
        }
        // With the current folder at the root, the atrace.txt path required in the message cannot
        // come from the current folder, only from the file's own folder.
        fs::current_path("/");
        {
            // The window is destroyed at the end of this block, before the current folder is set
            // back to the work folder.
            ui::TFenPrinc fen;
            // Path and suite form a single command-line string, so a blank inside the path is
            // tested as it would arrive.
            fen.LigneCommande(q(chemin) + suite);
            QCOMPARE(fen.Base() != nullptr, ouverte);
            QCOMPARE(utilisateur.delimiteursDemandes, delimiteurs);
            QCOMPARE(commandesBaseActives(fen), ouverte);
            if (message.isEmpty()) {
                QVERIFY(utilisateur.messages.empty());
            } else {
                // Exactly one message, checked by its start and by the report path it names.
                QCOMPARE(utilisateur.messages.size(), size_t(1));
                // The message says where the verification's report is.
                QVERIFY(utilisateur.messages[0].texte.startsWith(message));
                QVERIFY(utilisateur.messages[0].texte.contains(q(dir.path() + "/atrace.txt")));
            }
            // An opened base brings its dictionary and text windows, a "Prêt" status in panel 1,
            // the dictionary as the current left tab, a report and one base in the corpus.
            if (ouverte) {
                QVERIFY(fen.FenDicNum() != nullptr);
                QVERIFY(fen.FenEddy() != nullptr);
                QCOMPARE(fen.Panneau(1)->text(), QStringLiteral("Prêt"));
                QCOMPARE(fen.ListesGauche()->currentWidget(), fen.FenDicNum());
                QVERIFY(fen.RapportCourant() != nullptr);
                QCOMPARE(fen.CorpusModele().Bases.size(), size_t(1));
            }
        }
        fs::current_path(dir.path());
    }

    // A segmentation that is cancelled or fails opens nothing, not even an older base of the
    // same name left in the folder.
    void segmentationInterrompue() {
        // The folder already holds a base named "vieux", the name the segmentation of vieux.txt
        // would produce.
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        test::buildBase("vieux", kTexte);
        const QString texte = q(dir.path() + "/vieux.txt");
        {
            // Declining the delimiter dialog cancels silently: no base, an empty status panel and
            // no message.
            utilisateur.confirmeDelimiteurs = false;
            ui::TFenPrinc fen;
            QVERIFY(!fen.Segmente(texte));
            QVERIFY(fen.Base() == nullptr);
            QCOMPARE(fen.Panneau(1)->text(), QString());
            QVERIFY(utilisateur.messages.empty());
        }
        {
            utilisateur.confirmeDelimiteurs = true;
            ui::TFenPrinc fen;
            // A 3-article limit makes this segmentation fail with one message; back at 100000 the
            // same text segments, so the failure left nothing that blocks a retry.
            fen.Settings().MAXART = 3;
            QVERIFY(!fen.Segmente(texte));
            QVERIFY(fen.Base() == nullptr);
            QCOMPARE(utilisateur.messages.size(), size_t(1));
            QVERIFY(!utilisateur.messages[0].texte.isEmpty());
            fen.Settings().MAXART = 100000;
            QVERIFY(fen.Segmente(texte));
        }
    }

    // Opening another base while the report has unsaved entries asks first; Cancel keeps
    // the open base, its windows and its report.
    void ouvertureAvecRapportModifie() {
        // Builds two bases so a second opening has something to replace.
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        const QString a = q(dir.path() + "/" + test::buildBase("a", kTexte));
        const QString b = q(dir.path() + "/" + test::buildBase("b", "Un autre texte.\n"));
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(a));
        Rapport *rapport = fen.RapportCourant();
        // The page is written into the report's folder before it is added, so the entry names an
        // existing file; the entry makes the report modified.
        test::writeFile(rapport->Dossier() + "p.html", "<html></html>");
        QVERIFY(rapport->AjouteEntree("p", "p.html", " "));
        const charg1 *base = fen.Base();
        // Cancel on the save question must leave the same base, the same report and the text
        // window.
        utilisateur.reponse = QMessageBox::Cancel;
        QVERIFY(!fen.OuvreBase(b));
        QCOMPARE(fen.Base(), base);
        QCOMPARE(fen.RapportCourant(), rapport);
        QVERIFY(fen.FenEddy() != nullptr);
        // No goes on without saving; each of the two attempts asked once, hence two messages.
        utilisateur.reponse = QMessageBox::No;
        QVERIFY(fen.OuvreBase(b));
        QCOMPARE(utilisateur.messages.size(), size_t(2));
        // The report that comes with the new base starts with Enregistre() true.
        QVERIFY(fen.RapportCourant()->Enregistre());
    }

    // Each opening adds a sheet and shows the new windows on it; the navigation tree holds
    // one branch, that of the open base.
    void deuxOuvertures() {
        // The window is shown because sheet switching is checked through the windows' visibility.
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        const QString a = q(dir.path() + "/" + test::buildBase("a", kTexte));
        const QString b = q(dir.path() + "/" + test::buildBase("b", "Un autre texte.\n"));
        ui::TFenPrinc fen;
        fen.show();
        QVERIFY(fen.OuvreBase(a));
        QVERIFY(fen.OuvreBase(b));
        // After two openings the tree holds only the branch of the second base, titled with its
        // path.
        QTreeWidget *arbre = fen.Navigation()->TreePages();
        QCOMPARE(arbre->topLevelItemCount(), 1);
        QTreeWidgetItem *branche = arbre->topLevelItem(0);
        QCOMPARE(branche->text(0), b);
        QStringList enfants;
        for (int k = 0; k < branche->childCount(); ++k) {
            enfants << branche->child(k)->text(0);
        }
        // This order is relied on elsewhere: child 0 is the text window, child 1 the dictionary,
        // child 3 "Partitions".
        QCOMPARE(enfants,
                 (QStringList{QStringLiteral("Texte"), QStringLiteral("Dictionnaire"),
                              QStringLiteral("Cartes Sections"), QStringLiteral("Partitions")}));
        // The second opening added a second sheet, "Feuille 2" at index 1, and made it current.
        QCOMPARE(fen.OngletsFeuilles()->count(), 2);
        QCOMPARE(fen.OngletsFeuilles()->tabText(1), QStringLiteral("Feuille 2"));
        QCOMPARE(fen.OngletsFeuilles()->currentIndex(), 1);
        // The windows of the first base went with it; the registry holds the open base only.
        QCOMPARE(fen.Mdi()->subWindowList().size(), 1);
        QVERIFY(fen.Mdi()->subWindowList().front()->isVisible());
        // Three left tabs with a base open; closing the dictionary drops this to two in
        // fenetresRouvertes.
        QCOMPARE(fen.ListesGauche()->count(), 3);
        QCOMPARE(fen.CorpusModele().Bases.size(), size_t(1));
        QCOMPARE(fen.CorpusModele().Bases[0], fen.Base());
        // The "Texte" node is linked to its window through the navigation's node-to-window map.
        QVERIFY(fen.Navigation()->Fenetre(branche->child(0)) != nullptr);
        // Going back to the first sheet and again to the second keeps the text window on it.
        fen.OngletsFeuilles()->setCurrentIndex(0);
        QVERIFY(!fen.Mdi()->subWindowList().front()->isVisible());
        fen.OngletsFeuilles()->setCurrentIndex(1);
        QVERIFY(fen.Mdi()->subWindowList().front()->isVisible());
        QVERIFY(utilisateur.messages.empty());
    }

    // The "Texte" and "Dictionnaire" nodes bring their window back once it was closed.
    void fenetresRouvertes() {
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        const QString a = q(dir.path() + "/" + test::buildBase("a", kTexte));
        ui::TFenPrinc fen;
        fen.show();
        QVERIFY(fen.OuvreBase(a));
        QTreeWidget *arbre = fen.Navigation()->TreePages();
        QTreeWidgetItem *branche = arbre->topLevelItem(0);
        // The text window is closed through its frame; the pointer clears only after events are
        // processed, so QTRY_VERIFY retries.
        fen.FenEddy()->parentWidget()->close();
        QTRY_VERIFY(fen.FenEddy() == nullptr);
        // The dictionary is closed directly, which also removes its left tab.
        fen.FenDicNum()->close();
        QTRY_VERIFY(fen.FenDicNum() == nullptr);
        QCOMPARE(fen.ListesGauche()->count(), 2);
        // Selecting the "Texte" node recreates the text window, as the only window of the area,
        // and links it to the node again.
        arbre->setCurrentItem(branche->child(0));
        QVERIFY(fen.FenEddy() != nullptr);
        QCOMPARE(fen.Mdi()->subWindowList().size(), 1);
        QVERIFY(fen.Navigation()->Fenetre(branche->child(0)) != nullptr);
        // The "Dictionnaire" node recreates the dictionary and makes it the current left tab.
        arbre->setCurrentItem(branche->child(1));
        QVERIFY(fen.FenDicNum() != nullptr);
        QCOMPARE(fen.ListesGauche()->currentWidget(), fen.FenDicNum());
        // Selecting the node again while the window is open does not make a second one.
        arbre->setCurrentItem(branche->child(0));
        QCOMPARE(fen.Mdi()->subWindowList().size(), 1);
        QCOMPARE(fen.ListesGauche()->count(), 3);
    }

    // Each row damages one file of a base and gives the reason the message must start with.
    void ouvreBaseErreurs_data() {
        QTest::addColumn<QString>("fichierAbime");
        QTest::addColumn<QString>("raison");
        QTest::newRow("paramètres")
            << QStringLiteral(".par") << QStringLiteral("de lecture du fichier de paramètres");
        QTest::newRow("dictionnaire")
            << QStringLiteral(".dic") << QStringLiteral("de lecture du dictionnaire numérisé");
        QTest::newRow("texte") << QStringLiteral(".num")
                               << QStringLiteral("de lecture du texte numérisé");
    }
    // Opens a good base, then tries a damaged one, checking the message and that the good base
    // survives.
    void ouvreBaseErreurs() {
        QFETCH(QString, fichierAbime);
        QFETCH(QString, raison);
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        const std::string bonne = dir.path() + "/" + test::buildBase("bonne", kTexte);
        const std::string abimee = dir.path() + "/" + test::buildBase("abimee", kTexte);
        // Swaps the four-character ".par" suffix for the damaged file's, e.g. ".../abimee.par"
        // with ".dic" gives ".../abimee.dic".
        const std::string abime = abimee.substr(0, abimee.size() - 4) + fichierAbime.toStdString();
        if (fichierAbime == QStringLiteral(".par")) {
            // The parameter file is replaced by text that is not a base; the other files are cut
            // to a third of their size so reading them fails.
            test::writeFile(abime, "pas une base\r\n");
        } else {
            fs::resize_file(abime, fs::file_size(abime) / 3);
        }
        ui::TFenPrinc fen;
        // A base is opened first so the failure is seen against an already open one.
        QVERIFY(fen.OuvreBase(q(bonne)));
        QVERIFY(!fen.OuvreBase(q(abimee)));
        QCOMPARE(utilisateur.messages.size(), size_t(1));
        // The message's title is the path of the base that failed.
        QCOMPARE(utilisateur.messages[0].titre, q(abimee));
        // The reason, then the file at fault and the cause.
        const QString texte = utilisateur.messages[0].texte;
        QVERIFY(texte.startsWith(QStringLiteral("Erreur ") + raison + QStringLiteral("\n\n")));
        QVERIFY(texte.contains(QStringLiteral("abimee") + fichierAbime));
        // The base that was open stays open, with its windows, when another fails to load.
        QVERIFY(fen.Base() != nullptr);
        QCOMPARE(fen.Base()->NomBase(), std::string("bonne"));
        QVERIFY(commandesBaseActives(fen));
        QVERIFY(!fen.Mdi()->subWindowList().isEmpty());
        QCOMPARE(fen.CorpusModele().Bases.size(), size_t(1));
        // The status panel is left empty after the failed opening.
        QCOMPARE(fen.Panneau(1)->text(), QString());
    }

    // Closing asks about a modified report only; Cancel keeps the window open, and "Nouveau"
    // on an empty report starts a new one without the folder browser.
    void fermetureEtRapport() {
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        const QString par = q(dir.path() + "/" + test::buildBase("r", kTexte));
        {
            ui::TFenPrinc fen;
            // With no base and no report entries, closing is accepted without asking.
            QCloseEvent avant;
            QCoreApplication::sendEvent(&fen, &avant);
            QVERIFY(avant.isAccepted());
            QVERIFY(fen.OuvreBase(q(dir.path() + "/" + "r.par")));
            QCloseEvent nonModifie;
            QCoreApplication::sendEvent(&fen, &nonModifie);
            QVERIFY(nonModifie.isAccepted());
            QVERIFY(utilisateur.messages.empty());

            utilisateur.reponse = QMessageBox::Yes;
            // An empty folder stands for a cancelled folder browser; the report still changes
            // here, so "Nouveau" on an empty report did not go through the browser.
            utilisateur.dossier = QString();
            // The new report may take the freed one's address: tell them by their folders.
            const std::string premier = fen.RapportCourant()->Dossier();
            fen.BtnNouvRapClick();
            // The only question asked is the confirmation.
            QCOMPARE(utilisateur.messages.size(), size_t(1));
            QCOMPARE(utilisateur.messages[0].titre, QStringLiteral("Confirmation"));
            QVERIFY(fen.RapportCourant() != nullptr && fen.RapportCourant()->Dossier() != premier);

            Rapport *rapport = fen.RapportCourant();
            test::writeFile(rapport->Dossier() + "page.html", "<html></html>");
            QVERIFY(rapport->AjouteEntree("Une page", "page.html", " "));
            // The entry appears as the first child of the report tree's first top-level item.
            QCOMPARE(fen.TreeViewRapport()->topLevelItem(0)->child(0)->text(0),
                     QStringLiteral("Une page"));
            utilisateur.messages.clear();
            utilisateur.reponse = QMessageBox::Cancel;
            QCloseEvent annule;
            QCoreApplication::sendEvent(&fen, &annule);
            // Cancel refuses the close, and the exact question text is checked.
            QVERIFY(!annule.isAccepted());
            QCOMPARE(utilisateur.messages.size(), size_t(1));
            QCOMPARE(utilisateur.messages[0].texte,
                     QStringLiteral("Le rapport a été modifié.\nVoulez-vous le sauvegarder ?"));
            // "Nouveau", Yes, and the folder browser cancelled: the entries are kept.
            utilisateur.reponse = QMessageBox::Yes;
            // Now the report has entries, so "Nouveau" goes through the folder browser, which
            // returns the empty folder set at 357: the same report stays.
            fen.BtnNouvRapClick();
            QCOMPARE(fen.RapportCourant(), rapport);
            // Saved into a chosen folder, the report has no unsaved change left.
            utilisateur.dossier = q(dir.path());
            // The save writes index.htm in a folder named after the report inside the chosen
            // folder.
            fen.BtnSauvRapportClick();
            QVERIFY(rapport->Enregistre());
            QVERIFY(fs::exists(dir.path() + "/" + rapport->Nom() + "/index.htm"));
            utilisateur.messages.clear();
            QCloseEvent ferme;
            QCoreApplication::sendEvent(&fen, &ferme);
            QVERIFY(ferme.isAccepted());
            QVERIFY(utilisateur.messages.empty());

            // Yes on closing saves into the user's documents, never into the program's
            // folder (an installed program cannot write there).
            const QByteArray home = qgetenv("HOME");
            const QByteArray config = qgetenv("XDG_CONFIG_HOME");
            qputenv("HOME", QByteArray::fromStdString(dir.path()));
            qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path() + "/.config"));
            QVERIFY(rapport->AjouteEntree("Une autre", "page.html", " "));
            utilisateur.reponse = QMessageBox::Yes;
            QCloseEvent sauve;
            QCoreApplication::sendEvent(&fen, &sauve);
            // The variables are restored right after the close and before any check, since a
            // failed QVERIFY returns from the test at once.
            qputenv("HOME", home);
            qputenv("XDG_CONFIG_HOME", config);
            QVERIFY(sauve.isAccepted());
            // The report lands under Documents/Morvix in the redirected home, in a folder named
            // after the report.
            QVERIFY(fs::exists(dir.path() + "/Documents/Morvix/" + rapport->Nom() + "/index.htm"));
        }
        (void)par;
    }

    void options() {
        test::Utilisateur utilisateur;
        // etiqs and maxart are the texts typed into the two fields, nbEtiqs and maxartAttendu the
        // values expected in the settings, erreur whether Applique returns a message.
        struct Cas {
            const char *etiqs;
            const char *maxart;
            int32_t nbEtiqs;
            int32_t maxartAttendu;
            bool erreur;
        };
        // A refused field leaves its setting at 1 or 100000 while the other field still applies:
        // {"4", "abc"} gives NbEtiqs 4 and MAXART 100000; " 7 " is read as 7; 4999741 is the
        // highest accepted limit and 4999742 is refused.
        for (const Cas &c :
             {Cas{"3", "2000", 3, 2000, false}, Cas{"4", "abc", 4, 100000, true},
              Cas{"x", "5000", 1, 100000, true}, Cas{" 7 ", "99999999999", 7, 100000, true},
              // Out of range: refused, the limit named.
              Cas{"2", "-1", 2, 100000, true}, Cas{"2", "0", 2, 100000, true},
              Cas{"0", "5000", 1, 100000, true}, Cas{"1", "4999742", 1, 100000, true},
              Cas{"1", "4999741", 1, 4999741, false}}) {
            // A fresh dialog for each case, starting from 100000 and 1.
            ui::TFenOpt dialogue{QString()};
            QCOMPARE(dialogue.EdMaxart()->text(), QStringLiteral("100000"));
            QCOMPARE(dialogue.EdEtiqs()->text(), QStringLiteral("1"));
            dialogue.EdEtiqs()->setText(QString::fromUtf8(c.etiqs));
            dialogue.EdMaxart()->setText(QString::fromUtf8(c.maxart));
            ui::Reglages reglages;
            // Applique returns an empty string when everything is accepted, otherwise the error
            // text.
            const QString erreur = dialogue.Applique(reglages);
            QCOMPARE(!erreur.isEmpty(), c.erreur);
            QCOMPARE(reglages.NbEtiqs, c.nbEtiqs);
            QCOMPARE(reglages.MAXART, c.maxartAttendu);
        }
    }

    // A refused value keeps the dialog open with the entry and names the range; a good
    // one closes it. --maxart on the command line goes through the same checks.
    void optionsRefusees() {
        test::Utilisateur utilisateur;
        ui::TFenOpt dialogue{QString()};
        dialogue.show();
        dialogue.EdMaxart()->setText(QStringLiteral("0"));
        // Accepting with 0 keeps the dialog visible and Rejected, the typed text kept and one
        // message naming the field and the range 1000 to 4999741.
        dialogue.accept();
        QVERIFY(dialogue.isVisible());
        QCOMPARE(dialogue.result(), int(QDialog::Rejected));
        QCOMPARE(dialogue.EdMaxart()->text(), QStringLiteral("0"));
        QCOMPARE(utilisateur.messages.size(), size_t(1));
        QVERIFY(
            utilisateur.messages[0].texte.contains(QStringLiteral("Nombre maximum d'articles")));
        QVERIFY(utilisateur.messages[0].texte.contains(QStringLiteral("entre 1000 et 4999741")));
        dialogue.EdMaxart()->setText(QStringLiteral("200000"));
        dialogue.accept();
        QCOMPARE(dialogue.result(), int(QDialog::Accepted));
        // The accepted value adds no message.
        QCOMPARE(utilisateur.messages.size(), size_t(1));

        ui::TFenPrinc fen;
        // ReglageMaxart returns an error text on refusal and leaves the limit at 100000; an
        // accepted value is stored at once.
        QVERIFY(!fen.ReglageMaxart(QStringLiteral("-5")).isEmpty());
        QCOMPARE(fen.Settings().MAXART, 100000);
        QVERIFY(fen.ReglageMaxart(QStringLiteral("250000")).isEmpty());
        QCOMPARE(fen.Settings().MAXART, 250000);
        // The field is wide enough for its whole value.
        QVERIFY(dialogue.EdMaxart()->width() >=
                dialogue.EdMaxart()->fontMetrics().horizontalAdvance(QStringLiteral("4999741")));
    }

    // A text beyond the article limit: the user is offered a larger limit (at least twice)
    // and the segmentation starts again; declined, nothing opens.
    void limiteDArticles() {
        test::ScopedWorkDir dir;
        // One line of 26 one-letter words, more articles than the limit of 10 set below.
        const std::string texte = "a b c d e f g h i j k l m n o p q r s t u v w x y z.\n";
        test::writeFile(dir.path() + "/grand.txt", texte);
        {
            test::Utilisateur utilisateur;
            utilisateur.reponse = QMessageBox::No;
            ui::TFenPrinc fen;
            fen.Settings().MAXART = 10;
            QVERIFY(!fen.Segmente(q(dir.path() + "/grand.txt")));
            QCOMPARE(utilisateur.messages.size(), size_t(1));
            QVERIFY(utilisateur.messages[0].texte.contains(
                QStringLiteral("« Nombre maximum d'articles »")));
            // The proposed limit is 20, twice the 10 that was set.
            QVERIFY(utilisateur.messages[0].texte.contains(QStringLiteral("limite de 20 ?")));
            // Declining the larger limit opens nothing.
            QVERIFY(fen.Base() == nullptr);
        }
        test::Utilisateur utilisateur;
        utilisateur.reponse = QMessageBox::Yes;
        ui::TFenPrinc fen;
        fen.Settings().MAXART = 10;
        QVERIFY(fen.Segmente(q(dir.path() + "/grand.txt")));
        QVERIFY(fen.Base() != nullptr);
        // Answering Yes every time, the segmentation succeeds and the limit ends at 27 or more.
        QVERIFY(fen.Settings().MAXART >= 27);
        QVERIFY(!utilisateur.messages.empty());
    }

    // Every toolbar button is named for a screen reader by its hint; the help and report
    // pages say so when no browser could open them.
    void accessibiliteEtPages() {
        test::Utilisateur utilisateur;
        ui::TFenPrinc fen;
        auto boutons =
            fen.findChild<QWidget *>(QStringLiteral("Panel1"))->findChildren<QToolButton *>();
        // At least 17 tool buttons in Panel1; BtnRetreci lies outside it and is added by hand.
        QVERIFY(boutons.size() >= 17);
        boutons << fen.findChild<QToolButton *>(QStringLiteral("BtnRetreci"));
        for (const QToolButton *b : boutons) {
            // The failing button's name is printed with the failure.
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        }
        QCOMPARE(fen.Bouton("HelpBtn")->accessibleName(), QStringLiteral("Aide"));
        // documentOuvert false makes opening the help page fail, which shows one message with the
        // page's path.
        utilisateur.documentOuvert = false;
        fen.HelpBtnClick();
        QCOMPARE(utilisateur.messages.size(), size_t(1));
        QVERIFY(utilisateur.messages[0].texte.contains(QStringLiteral("aide/fr/index.html")));
        // When the page opens, nothing more is said: the count stays at one.
        utilisateur.documentOuvert = true;
        fen.BtnEditClick();
        QCOMPARE(utilisateur.messages.size(), size_t(1));
    }

    // Every window and dialog of the main window has a caption.
    void legendes() {
        ui::TFenOpt options{QString()};
        QCOMPARE(options.windowTitle(), QStringLiteral("Options"));
        ui::TFenChoixDelimForme delimiteurs(kDelimiteursDefaut);
        QVERIFY(!delimiteurs.windowTitle().isEmpty());
        ui::TOptionsOpenDialog ouvrir;
        QVERIFY(!ouvrir.windowTitle().isEmpty());
        ui::TFenPrinc fen;
        QVERIFY(!fen.Navigation()->windowTitle().isEmpty());
    }

    // Qt's own dialogs speak the interface's language: French by default, English with
    // LANGUAGE=en.
    void dialoguesDeQt() {
        // Without LANGUAGE, Qt's buttons come out in French.
        QMessageBox boite(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(boite.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuler"));
        // LANGUAGE=en, then the catalogs and Qt's translations are reloaded; the test unsets it
        // and reloads again so later cases see French.
        qputenv("LANGUAGE", "en");
        ui::RelitCatalogues();
        QVERIFY(ui::InstalleTraductionsQt());
        QCOMPARE(ui::LangueInterface(), QStringLiteral("en"));
        QMessageBox anglaise(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(anglaise.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
        qunsetenv("LANGUAGE");
        ui::RelitCatalogues();
        QVERIFY(ui::InstalleTraductionsQt());
        QCOMPARE(ui::LangueInterface(), QStringLiteral("fr"));
    }

    void panneauGauche() {
        {
            // The windows' area takes the whole height under the toolbar, the left panel
            // follows the splitter.
            ui::TFenPrinc fen;
            // A known size so the heights and positions below have fixed bounds.
            fen.resize(1024, 720);
            fen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fen));
            QVERIFY(fen.Mdi()->height() > 500);
            QVERIFY(fen.Mdi()->y() < 80);
            auto *separateur = fen.findChild<QSplitter *>(QStringLiteral("Separateur"));
            QVERIFY(separateur != nullptr);
            const int total = separateur->sizes().value(0) + separateur->sizes().value(1);
            // The left panel is set to 400 pixels through the splitter, keeping the two sizes'
            // total.
            separateur->setSizes({400, total - 400});
            QVERIFY(fen.PanneauFond()->width() > 350);
            fen.BtnRetreciClick();
            // One click shrinks the panel to 15 pixels; the next gives 296, not the 400 set
            // before.
            QCOMPARE(fen.PanneauFond()->width(), 15);
            fen.BtnRetreciClick();
            QCOMPARE(fen.PanneauFond()->width(), 296);
        }
        // A fresh window starts with the panel at 296.
        ui::TFenPrinc fen;
        QCOMPARE(fen.PanneauFond()->width(), 296);
        fen.BtnRetreciClick();
        QCOMPARE(fen.PanneauFond()->width(), 15);
        fen.BtnRetreciClick();
        QCOMPARE(fen.PanneauFond()->width(), 296);
        QCOMPARE(fen.windowTitle(), QStringLiteral("Morvix3"));
        QCOMPARE(fen.Bouton("BtnSegment")->toolTip(),
                 QStringLiteral("Nouvelle base (segmentation)"));
        QVERIFY(fen.Bouton("BtnPCLC")->isEnabled());
        // The PCLC button is enabled even though its menu is empty with no partition registered.
        QVERIFY(fen.PmnPCLCPopup()->actions().isEmpty());
        QCOMPARE(fen.Container()->toolTip(), QStringLiteral("Vide"));
        ui::TSplashScreen accueil;
        // The version label joins its prefix to the MORVIX_VERSION macro.
        QCOMPARE(accueil.LbVersion()->text(), QStringLiteral("Version : " MORVIX_VERSION));
        QCOMPARE(accueil.size(), QSize(528, 371));
    }

    // The queue keeps the 20 newest groups; the menu lists them newest first.
    void conteneur() {
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(q(dir.path() + "/" + test::buildBase("c", kTexte))));
        // The dictionary codes of two forms of kTexte, used as group contents.
        const int32_t chat = fen.Base()->LocFormDic("chat", true);
        const int32_t chien = fen.Base()->LocFormDic("chien", true);
        ui::ConteneurGroupes *conteneur = fen.Container();
        // 21 drops into a queue of 20: g1, the oldest, falls off.
        for (int i = 1; i <= 21; ++i) {
            auto *drag = new ui::TTgenDragObject(nullptr, "g" + std::to_string(i), 0x0000FF, 2);
            drag->Codes = {chat, chien};
            depose(conteneur, drag);
            delete drag;
        }
        QCOMPARE(fen.Queue().size(), size_t(20));
        // The hint shows the current group, here the last dropped.
        QCOMPARE(conteneur->toolTip(), QStringLiteral("g21"));
        QMenu *menu = conteneur->PMnuQueuePopup();
        QCOMPARE(menu->actions().size(), 20);
        QCOMPARE(menu->actions().front()->text(), QStringLiteral("g21"));
        QCOMPARE(menu->actions().back()->text(), QStringLiteral("g2"));
        QVERIFY(menu->actions().front()->isChecked());
        // Entries run g21, g20, g19, g18, so index 3 selects g18 and checks it.
        conteneur->ElemMenuClick(3);
        QCOMPARE(conteneur->toolTip(), QStringLiteral("g18"));
        QCOMPARE(conteneur->accessibleName(), QStringLiteral("Conteneur de groupes : g18"));
        // The keyboard reaches the groups' menu too.
        QCOMPARE(conteneur->focusPolicy(), Qt::StrongFocus);
        auto *menuGroupes = conteneur->findChild<QMenu *>(QStringLiteral("PMnuQueue"));
        // Space opens the groups' menu; it shows only after events are processed, hence
        // QTRY_VERIFY.
        QTest::keyClick(conteneur, Qt::Key_Space);
        QTRY_VERIFY(menuGroupes->isVisible());
        menuGroupes->hide();
        QVERIFY(conteneur->PMnuQueuePopup()->actions().at(3)->isChecked());
        // Dragging from the container yields the current group's name and codes in their order.
        const TgenDrag repris = conteneur->ContainerStartDrag();
        QCOMPARE(repris.nom, std::string("g18"));
        QCOMPARE(repris.codes, (std::vector<int32_t>{chat, chien}));

        // An unnamed drop is named after its first code; the container refuses itself.
        auto *sansNom = new ui::TTgenDragObject(nullptr, std::string(), ui::kSansCouleur, 2);
        sansNom->Codes = {chien, chat};
        depose(conteneur, sansNom);
        // The unnamed group, codes {chien, chat}, is named "chien+" after its first code.
        QCOMPARE(conteneur->toolTip(), QStringLiteral("chien+"));
        auto *soiMeme = new ui::TTgenDragObject(conteneur, "soi", 0, 1);
        soiMeme->Codes = {chat};
        // A drag whose source is the container itself is refused, so the hint stays.
        depose(conteneur, soiMeme);
        QCOMPARE(conteneur->toolTip(), QStringLiteral("chien+"));
        delete sansNom;
        delete soiMeme;

        // A text from another program: a form makes a one-form group, anything else nothing.
        QCoreApplication::sendEvent(&fen, new ui::EvDepotTexte(QStringLiteral("  aboie \n")));
        // The dropped text is trimmed of blanks and the newline before the form is looked up.
        QCOMPARE(conteneur->toolTip(), QStringLiteral("aboie"));
        // A word the base does not contain makes no group.
        ui::EvDepotTexte inconnu(QStringLiteral("licorne"));
        QCoreApplication::sendEvent(&fen, &inconnu);
        QCOMPARE(conteneur->toolTip(), QStringLiteral("aboie"));
    }

    // "Ajouter au rapport" posts its request to the active child window; the help and report
    // pages are opened from the program's folder.
    void commandesSimples() {
        test::Utilisateur utilisateur;
        ui::TFenPrinc fen;
        fen.show();
        auto *fenetre = new FenetreRapport;
        QMdiSubWindow *cadre = fen.AjouteEnfant(fenetre);
        cadre->show();
        fen.Mdi()->setActiveSubWindow(cadre);
        // The request is posted, not sent: the count stays 0 until processEvents delivers it.
        fen.BtnAjouteRapClick();
        QCOMPARE(fenetre->demandes, 0);
        QCoreApplication::processEvents();
        QCOMPARE(fenetre->demandes, 1);
        fen.HelpBtnClick();
        fen.BtnEditClick();
        // The two page paths are recorded in order, help first.
        QCOMPARE(utilisateur.documents.size(), size_t(2));
        QVERIFY(utilisateur.documents[0].endsWith(QStringLiteral("/aide/fr/index.html")));
        QVERIFY(utilisateur.documents[1].endsWith(QStringLiteral("/rapport/index.htm")));
    }

    // The PCLC menu lists the registered partitions by key and finds each one's window
    // through its "PCLC" navigation node.
    void menuPCLC() {
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        ui::TFenPrinc fen;
        fen.show();
        QVERIFY(fen.OuvreBase(q(dir.path() + "/" + test::buildBase("p", kTexte))));
        // The code of the "auteur" key from the open base, used to build and register a partition.
        const int32_t cle = Partition::CodeCle(*fen.Base(), "auteur");
        Corpus &corpus = fen.CorpusModele();
        corpus.EnregistrePartition(std::make_unique<Partition>(*fen.Base(), cle));
        ui::TFenNavig *navig = fen.Navigation();
        // The partition's nodes are built by hand: "auteur" under "Partitions", with a "PCLC"
        // child and a "Graphiques" child stored as the partition's node.
        QTreeWidgetItem *noeud = navig->AjouteNoeud(navig->Trouve(QStringLiteral("Partitions")),
                                                    QStringLiteral("auteur"), 2);
        QTreeWidgetItem *pclc = navig->AjouteNoeud(noeud, QStringLiteral("PCLC"));
        corpus.PartitionI(0).Noeud = navig->AjouteNoeud(noeud, QStringLiteral("Graphiques"));
        QMdiSubWindow *fenetre = enfant(fen, QStringLiteral("statistiques"));
        // The window is linked to the "PCLC" node, not to the partition's node.
        navig->SetFenetre(pclc, fenetre);
        // A second window, created after, so the menu's trigger has to change the active window.
        enfant(fen, QStringLiteral("autre"));
        QMenu *menu = fen.PmnPCLCPopup();
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().front()->text(), QStringLiteral("auteur"));
        menu->actions().front()->trigger();
        QCOMPARE(fen.Mdi()->activeSubWindow(), fenetre);
    }

    // Windows A (active), B, C are listed B, C, A; choosing A does nothing.
    void listeDesFenetres() {
        ui::TFenPrinc fen;
        fen.show();
        QMdiSubWindow *c = enfant(fen, QStringLiteral("C"));
        QMdiSubWindow *b = enfant(fen, QStringLiteral("B"));
        QMdiSubWindow *a = enfant(fen, QStringLiteral("A"));
        // Activation order C, B, A leaves A active.
        fen.Mdi()->setActiveSubWindow(c);
        fen.Mdi()->setActiveSubWindow(b);
        fen.Mdi()->setActiveSubWindow(a);
        QStringList titres;
        for (QAction *action : fen.PmnListFenPopup()->actions()) {
            titres << action->text();
        }
        // The list is B, C, A, so index 2 is A, already active, and index 1 is C.
        QCOMPARE(titres,
                 (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
        fen.ListeFenetreClick(2);
        QCOMPARE(fen.Mdi()->activeSubWindow(), a);
        fen.ListeFenetreClick(1);
        QCOMPARE(fen.Mdi()->activeSubWindow(), c);
    }

    // Leaving a sheet hides its windows; entering it shows them again.
    void feuilles() {
        ui::TFenPrinc fen;
        fen.show();
        // Two new sheets are added before the windows are created.
        fen.NouvelleFeuille();
        fen.NouvelleFeuille();
        QMdiSubWindow *fenetres[3] = {enfant(fen, QStringLiteral("1")),
                                      enfant(fen, QStringLiteral("2")),
                                      enfant(fen, QStringLiteral("3"))};
        // The three windows are hidden on sheet 1 and shown again on sheet 0, so they belong to
        // sheet 0.
        fen.OngletsFeuilles()->setCurrentIndex(1);
        for (QMdiSubWindow *w : fenetres) {
            QVERIFY(!w->isVisible());
        }
        fen.OngletsFeuilles()->setCurrentIndex(0);
        for (QMdiSubWindow *w : fenetres) {
            QVERIFY(w->isVisible());
        }
        QStringList menu;
        for (QAction *action : fen.MenuFeuilles()->actions()) {
            menu << action->text();
        }
        // The sheets menu holds the new-sheet command and "Feuille 2", asserted exactly.
        QCOMPARE(menu,
                 (QStringList{QStringLiteral("Nouvelle feuille"), QStringLiteral("Feuille 2")}));
        fen.Mdi()->setActiveSubWindow(fenetres[2]);
        // VaVersFeuille(1) moves the active window, the third, to sheet 1: it is hidden on sheet 0
        // and shown on sheet 1, where the first stays hidden.
        fen.VaVersFeuille(1);
        QVERIFY(!fenetres[2]->isVisible());
        fen.OngletsFeuilles()->setCurrentIndex(1);
        QVERIFY(fenetres[2]->isVisible());
        QVERIFY(!fenetres[0]->isVisible());
    }

    // Selecting a node that stands for a window brings it forward; other nodes do nothing.
    void navigation() {
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        ui::TFenPrinc fen;
        fen.show();
        QVERIFY(fen.OuvreBase(q(dir.path() + "/" + test::buildBase("n", kTexte))));
        QTreeWidgetItem *branche = fen.Navigation()->TreePages()->topLevelItem(0);
        // The "Texte" node's window, looked up through the navigation's map.
        QMdiSubWindow *texte =
            qobject_cast<QMdiSubWindow *>(fen.Navigation()->Fenetre(branche->child(0)));
        QVERIFY(texte != nullptr);
        QMdiSubWindow *autre = enfant(fen, QStringLiteral("autre"));
        fen.Mdi()->setActiveSubWindow(autre);
        // Child 3, "Partitions", has no window, so the active window stays "autre".
        fen.Navigation()->TreePages()->setCurrentItem(branche->child(3));
        QCOMPARE(fen.Mdi()->activeSubWindow(), autre);
        fen.Navigation()->TreePages()->setCurrentItem(branche->child(0));
        QCOMPARE(fen.Mdi()->activeSubWindow(), texte);
        // Bringing the text window forward leaves the other window visible.
        QVERIFY(autre->isVisible());
        QCOMPARE(fen.Navigation()->Trouve(QStringLiteral("Partitions")), branche->child(3));
    }

    void catalogueAnglais() {
        // English catalogs for the window built in the block below; that window is destroyed
        // before French is restored.
        qputenv("LANGUAGE", "en");
        ui::RelitCatalogues();
        {
            ui::TFenPrinc fen;
            // Tab 1 of the left panel is the report's tab.
            QCOMPARE(fen.ListesGauche()->tabText(1), QStringLiteral("Report"));
            QCOMPARE(fen.Bouton("BtnSegment")->toolTip(),
                     QStringLiteral("New base (segmentation)"));
            QCOMPARE(fen.Container()->toolTip(), QStringLiteral("Empty"));
        }
        qunsetenv("LANGUAGE");
        ui::RelitCatalogues();
        ui::TFenPrinc fen;
        QCOMPARE(fen.ListesGauche()->tabText(1), QStringLiteral("Rapport"));
    }
};

MORVIX_TEST_FENETRE(TestFenPrinc)

#include "TestFenPrinc.moc"

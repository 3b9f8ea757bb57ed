// The co-occurrence window: its rows against the command line's, recomputation and Cancel,
// column sorts, drops, drags, the concordance opened on a row and the report page; the
// concordance window's way to it and its picked-out form.
#include "TestSupport.h"
#include "UiTestSupport.h"

#include "ExecuteurTaches.h"
#include "ExportTableau.h"
#include "Texte.h"
#include "base/charg1.h"
#include "concordance/Concordance.h"
#include "concordance/TFenConcor.h"
#include "concordance/VueConcordance.h"
#include "cooccurrences/ModeleCooc.h"
#include "cooccurrences/TFenCooc.h"
#include "corpus/Corpus.h"
#include "groups/Tgen.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "mainwindow/TFenPrinc.h"
#include "report/Rapport.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

using namespace morvix;

// Qt test class whose slots run in declaration order against one sample base loaded once in
// initTestCase; cleanupTestCase tears the fixtures down in reverse, so the report and the task
// runner go before the base they use.
class TestFenCooc : public QObject {
    Q_OBJECT
  private:
    // Scratch directory, created first and reset last so it outlives every object that writes into
    // it; TEMP is also pointed at it.
    std::unique_ptr<test::ScopedWorkDir> m_dir;
    // The base built from the sample text; windows and the report hold references to it, so it is
    // reset only after them.
    std::unique_ptr<charg1> m_base;
    // Task runner shared by every window built here; tests call Attend on it after each setting
    // change so that the recomputation has finished before the rows are read.
    std::unique_ptr<ui::ExecuteurTaches> m_taches;
    // Held behind a unique_ptr so pageDuRapport can replace it; windows reach it through a lambda
    // that reads m_rapport at each call, so the replacement is picked up.
    std::unique_ptr<Rapport> m_rapport;

    // Builds a window on a pole made from the given form, or with no pole when forme is null, and
    // waits for its first computation before returning.
    std::unique_ptr<ui::TFenCooc> fenetre(const char *forme = nullptr) {
        std::shared_ptr<const Tgen> pole;
        if (forme != nullptr) {
            pole = PoleDepuisForme(*m_base, test::cp(forme));
        }
        auto fen = std::make_unique<ui::TFenCooc>(
            *m_base, *m_taches, [this] { return m_rapport.get(); }, pole);
        m_taches->Attend();
        return fen;
    }
    // The rows as the command line prints them: graphy, F, f, n, distance, coefficient.
    static QStringList lignes(const ui::TFenCooc &fen) {
        QStringList l;
        const ui::ModeleCooc &m = *fen.Modele();
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList cellules;
            for (int c = 0; c < ui::ModeleCooc::NbColonnes; ++c) {
                const QModelIndex i = m.index(r, c);
                // The coefficient goes through RoleBrut rather than the display text so it can be
                // compared with the value the command line prints.
                cellules << (c == ui::ModeleCooc::ColCoeff ? m.data(i, ui::RoleBrut).toString()
                                                           : m.data(i, Qt::DisplayRole).toString());
            }
            // Cells are joined by tabs, as in the command line's output, so each row matches one
            // of its lines.
            l << cellules.join(QLatin1Char('\t'));
        }
        return l;
    }

  private Q_SLOTS:
    void initTestCase() {
        m_dir = std::make_unique<test::ScopedWorkDir>();
        ::setenv("TEMP", m_dir->path().c_str(), 1);
        m_base = std::make_unique<charg1>();
        // ChargeBase returns 0 on success; the base named "s" is the one the command line below
        // reads as s.par.
        QCOMPARE(m_base->ChargeBase(test::buildBase("s", test::readFile(MORVIX_SAMPLE))), 0);
        m_taches = std::make_unique<ui::ExecuteurTaches>();
        m_rapport = std::make_unique<Rapport>(nullptr, m_base.get());
    }
    // The reverse of the order of creation: report and tasks before the base, the directory last.
    void cleanupTestCase() {
        m_rapport.reset();
        m_taches.reset();
        m_base.reset();
        m_dir.reset();
    }

    void creation() {
        auto fen = fenetre();
        QCOMPARE(fen->windowTitle(), QStringLiteral("Cooccurrences"));
        // Defaults of window 10, co-frequency 2 and threshold 5; the command recorded in
        // pageDuRapport repeats these values.
        QCOMPARE(fen->SpinFenetre()->value(), 10);
        QCOMPARE(fen->SpinCofrq()->value(), 2);
        QCOMPARE(fen->SpinSeuil()->value(), 5);
        QVERIFY(!fen->ChkPhrase()->isChecked() && !fen->ChkNegatifs()->isChecked());
        QCOMPARE(fen->SpinFenetre()->accessibleName(), QStringLiteral("Fenêtre"));
        QCOMPARE(fen->BtnAjouteRap()->accessibleName(), QStringLiteral("Ajouter au rapport"));
        // No pole was given, so nothing is computed and the table starts empty.
        QCOMPARE(fen->Modele()->rowCount(), 0);
        // The sample's keys, none ticked.
        QCOMPARE(fen->BtnFrontieres()->menu()->actions().size(), 4);
        // The button names the ticked boundary keys, "aucune" when none is ticked.
        QCOMPARE(fen->BtnFrontieres()->text(), QStringLiteral("aucune"));
    }

    // Same pole, same settings: the window's rows are the command line's, in its order.
    void commeLaLigneDeCommande() {
        // Each change below starts a new computation, so each is followed by Attend before the
        // next setting is touched.
        auto fen = fenetre("roi");
        fen->SpinFenetre()->setValue(6);
        m_taches->Attend();
        fen->ChkPhrase()->setChecked(true);
        m_taches->Attend();
        fen->ChkNegatifs()->setChecked(true);
        m_taches->Attend();
        // Triggering the menu action ticks "chapitre" by the same path a user's choice takes.
        for (QAction *a : fen->BtnFrontieres()->menu()->actions()) {
            if (a->text() == QStringLiteral("chapitre")) {
                a->trigger();
            }
        }
        m_taches->Attend();
        QCOMPARE(fen->BtnFrontieres()->text(), QStringLiteral("chapitre"));
        std::string out, err;
        // Same pole and options on the command line; it returns 0 on success with its rows in out.
        QCOMPARE(test::runCli("cooccurrences s.par roi --fenetre 6 --phrase --negatifs "
                              "--frontiere chapitre",
                              &out, &err),
                 0);
        // Empty lines, such as the one after the final newline, are dropped.
        QStringList attendu = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const ResultatCooccurrences *r = fen->Resultat();
        QVERIFY(r != nullptr);
        // The first output line is a "#" header carrying T, t and the pole's occurrence count,
        // checked against the window's result; the line after it is skipped before the rows are
        // compared.
        QCOMPARE(attendu.takeFirst(),
                 QStringLiteral("#\t%1\t%2\t%3").arg(r->T).arg(r->t).arg(r->nbOccurrencesPole));
        attendu.removeFirst();
        // More than ten rows keeps the comparison from passing on a near-empty result.
        QVERIFY(attendu.size() > 10);
        QCOMPARE(lignes(*fen), attendu);
        // The result holds rows beyond its first block, so the compared list covers more than that
        // block.
        QVERIFY(r->nbPremierBloc < static_cast<int32_t>(r->lignes.size()));
        // Once a result is in, the status bar shows a summary starting "T = ".
        QVERIFY(fen->StatusBar()->currentMessage().startsWith(QStringLiteral("T = ")));
    }

    // A header click sorts on its column, a second one reverses it; a new result comes in
    // its own order.
    void tris() {
        auto fen = fenetre("roi");
        ui::ModeleCooc &m = *fen->Modele();
        // Reads one column's display values as doubles for the sortedness checks.
        auto colonne = [&](int c) {
            std::vector<double> v;
            for (int r = 0; r < m.rowCount(); ++r) {
                v.push_back(m.data(m.index(r, c), Qt::DisplayRole).toDouble());
            }
            return v;
        };
        // Emitting the header's signal drives the same sort as a click; the first one sorts f
        // descending, checked by reading the values back to front.
        fen->ListCooc()->horizontalHeader()->sectionClicked(ui::ModeleCooc::Colf);
        auto f = colonne(ui::ModeleCooc::Colf);
        QVERIFY(std::is_sorted(f.rbegin(), f.rend()));
        fen->ListCooc()->horizontalHeader()->sectionClicked(ui::ModeleCooc::Colf);
        f = colonne(ui::ModeleCooc::Colf);
        QVERIFY(std::is_sorted(f.begin(), f.end()));
        // A strict front < back rules out a column of equal values, which would pass both
        // sortedness checks.
        QVERIFY(f.front() < f.back());
        // The new co-frequency recomputes; the new result clears the sort column to -1 and arrives
        // in its own order, whose first row is "le".
        fen->SpinCofrq()->setValue(3);
        m_taches->Attend();
        QCOMPARE(m.ColonneTri(), -1);
        QCOMPARE(lignes(*fen).first().section(QLatin1Char('\t'), 0, 0), QStringLiteral("le"));
    }

    // A cancelled computation keeps the rows shown and says so; a parameter changed while
    // one runs starts it again with the new value. Every form is the pole: its widest
    // neighbourhoods take long enough to be stopped.
    void annulationEtRelance() {
        // The window size is set to 1 before the drop, so the first computation uses it.
        auto fen = fenetre();
        fen->SpinFenetre()->setValue(1);
        // Every form code, from 0 to Nbform() - 1, in one group dropped as the pole.
        TgenDrag tout;
        for (int32_t c = 0; c < m_base->Nbform(); ++c) {
            tout.codes.push_back(c);
        }
        fen->Depose(tout);
        m_taches->Attend();
        QVERIFY(fen->Resultat() != nullptr);
        const QStringList avant = lignes(*fen);
        // The widest window starts a computation still running when Annule is called.
        fen->SpinFenetre()->setValue(kFenetreMax);
        QVERIFY(fen->EnCours());
        m_taches->Annule();
        m_taches->Attend();
        QCOMPARE(fen->StatusBar()->currentMessage(), QStringLiteral("Calcul annulé"));
        QCOMPARE(lignes(*fen), avant);
        // OptionsResultat still reports window 1: the cancelled run did not replace the shown
        // result.
        QCOMPARE(fen->OptionsResultat().fenetre, 1);
        // The second change arrives while the first one's computation runs and starts it again
        // with 2; the two Attend calls let both runs settle before checking.
        fen->SpinFenetre()->setValue(kFenetreMax - 1);
        fen->SpinFenetre()->setValue(2);
        m_taches->Attend();
        m_taches->Attend();
        QVERIFY(!fen->EnCours());
        QCOMPARE(fen->OptionsResultat().fenetre, 2);
        QVERIFY(fen->StatusBar()->currentMessage().startsWith(QStringLiteral("T = ")));
    }

    // A group dropped, a text dropped, the window's own rows ignored; rows drag out as a
    // group; a double click opens the pole's concordance on the row's form.
    void deposerGlisserOuvrir() {
        auto fen = fenetre();
        const int32_t roi = m_base->LocFormDic("roi", true);
        const int32_t reine = m_base->LocFormDic("reine", true);
        // A group with no colour named "royaux"; the pole takes the dropped group's name.
        fen->Depose(TgenDrag{{roi, reine}, kCouleurAucune, "royaux"});
        m_taches->Attend();
        QCOMPARE(QString::fromLatin1(fen->Pole()->Nom), QStringLiteral("royaux"));
        QVERIFY(fen->Modele()->rowCount() > 0);
        // A dropped text with spaces around the form; the pole ends up named "reine", without the
        // spaces.
        ui::EvDepotTexte depot(QStringLiteral(" reine "));
        QCoreApplication::sendEvent(fen.get(), &depot);
        m_taches->Attend();
        QCOMPARE(QString::fromLatin1(fen->Pole()->Nom), QStringLiteral("reine"));

        // Rows 0 and 2 are selected, skipping row 1, so the dragged codes must follow the
        // selection rather than a range.
        fen->ListCooc()->selectRow(0);
        fen->ListCooc()->selectionModel()->select(
            fen->Modele()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        std::unique_ptr<QMimeData> donnees(
            fen->Modele()->mimeData(fen->ListCooc()->selectionModel()->selectedIndexes()));
        // GroupeDeplace reads the group back from the mime data; its Source is the table, which
        // lets the window recognise its own rows when they are dropped back.
        const ui::TTgenDragObject *groupe = ui::GroupeDeplace(donnees.get());
        QVERIFY(groupe != nullptr);
        QCOMPARE(groupe->Codes, (std::vector<int32_t>{fen->Modele()->Ligne(0).code,
                                                      fen->Modele()->Ligne(2).code}));
        QCOMPARE(groupe->Source(), static_cast<QObject *>(fen->ListCooc()));

        std::shared_ptr<const Tgen> ouvert;
        int32_t forme = -1;
        // The callback records what a double click would open instead of opening a window.
        fen->SetOuvreConcordance([&](std::shared_ptr<const Tgen> p, int32_t code) {
            ouvert = std::move(p);
            forme = code;
        });
        // Row 1's double click passes the window's own pole object and row 1's form code.
        fen->ListCoocDblClick(1);
        QCOMPARE(ouvert.get(), fen->Pole());
        QCOMPARE(forme, fen->Modele()->Ligne(1).code);
    }

    void pageDuRapport() {
        // A fresh report, so this test's first page is cooc.html at index 0; the window's getter
        // finds it through m_rapport.
        m_rapport = std::make_unique<Rapport>(nullptr, m_base.get());
        auto fen = fenetre("roi");
        // The event asks the window to add its page; it is sent before and after a sort on the
        // form column, giving cooc.html and cooc2.html.
        QEvent demande(ui::WM_AJOUTE_RAPPORT);
        QCoreApplication::sendEvent(fen.get(), &demande);
        fen->ListCooc()->horizontalHeader()->sectionClicked(ui::ModeleCooc::ColForme);
        QCoreApplication::sendEvent(fen.get(), &demande);
        QCOMPARE(m_rapport->Fichiers(), (std::vector<std::string>{"cooc.html", "cooc2.html"}));
        QCOMPARE(m_rapport->Entrees()[0].titre, std::string("Cooccurrences de : roi"));
        // Each page records the command that prints its rows, or its parameters in words.
        QCOMPARE(
            m_rapport->Provenances()[0].commande,
            std::string("morvix-cli cooccurrences s.par roi --fenetre 10 --cofrq 2 --seuil 5"));
        const std::string page = test::readFile(m_rapport->Dossier() + "cooc.html");
        QVERIFY(page.find(test::cp("Fenêtre : 10 ; Cofréquence minimale : 2 ; Seuil : 5 %")) !=
                std::string::npos);
        // The page follows the order shown.
        const std::string trie = test::readFile(m_rapport->Dossier() + "cooc2.html");
        // Forms are converted with VersCp1252 so they can be searched in the page's bytes.
        auto forme = [&](int ligne) {
            return ui::VersCp1252(
                fen->Modele()->data(fen->Modele()->index(ligne, 0), Qt::DisplayRole).toString());
        };
        // Row 0's table row comes before row 1's in the file, so the page keeps the sorted order.
        QVERIFY(trie.find("<tr><td>" + forme(0) + "<td align") <
                trie.find("<tr><td>" + forme(1) + "<td align"));
        // With non-specific forms ticked, the third page (index 2) records its parameters in words
        // instead of a command.
        fen->ChkNonSpecifiques()->setChecked(true);
        m_taches->Attend();
        QCoreApplication::sendEvent(fen.get(), &demande);
        QCOMPARE(m_rapport->Provenances()[2].commande,
                 test::cp("Cooccurrences de : roi ; Fenêtre : 10 ; Cofréquence minimale : 2 ; "
                          "Seuil : 5 % ; Formes non spécifiques"));
    }

    // The concordance window hands its pole over, and shows a pole with a form picked out
    // wherever its contexts hold that form.
    void depuisLaConcordance() {
        Corpus corpus;
        corpus.AjouteBase(m_base.get());
        // Its report getter returns null.
        ui::TFenConcor concor(*m_base, *m_taches, corpus, [] { return nullptr; });
        QVERIFY(!concor.BtnCooc()->isEnabled());
        std::shared_ptr<const Tgen> demande;
        concor.SetOuvreCooccurrences([&](std::shared_ptr<const Tgen> p) { demande = p; });
        // Setting the callback alone does not enable the button; a pole is needed too.
        QVERIFY(!concor.BtnCooc()->isEnabled());
        std::shared_ptr<const Tgen> roi = PoleDepuisForme(*m_base, "roi");
        const int32_t le = m_base->LocFormDic("le", true);
        // Shows pole "roi" with "le" picked out; the button is enabled once the task is done.
        concor.MontreAvecForme(roi, le);
        m_taches->Attend();
        QVERIFY(concor.BtnCooc()->isEnabled());
        concor.BtnCooc()->click();
        // The click hands over the very pole object shown.
        QCOMPARE(demande.get(), roi.get());
        const ui::VueConcordance &vue = *concor.ConcorEdit();
        int avecForme = 0;
        for (int32_t i = 0; i < vue.NbLignes(); ++i) {
            // Each highlighted range must cover exactly "le"; more than twenty of them shows the
            // picking out reaches many contexts.
            for (const auto &[debut, longueur] : vue.PlagesSurlignees(i)) {
                QCOMPARE(vue.TexteLigne(i).mid(debut, longueur), QStringLiteral("le"));
                ++avecForme;
            }
        }
        QVERIFY(avecForme > 20);
        // Another pole shows nothing picked out.
        concor.MontrePole(PoleDepuisForme(*m_base, "reine"));
        m_taches->Attend();
        QVERIFY(vue.Surlignage().empty());
        // The base is taken out of the corpus before the corpus goes out of scope.
        corpus.RetireBase(m_base.get());
    }

    // Through the main window: the menu opens an empty window, the concordance's button one
    // on its pole, and a double click a new concordance picking the row's form out.
    void depuisLaFenetrePrincipale() {
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        // A three-sentence base, small enough that the settings below must be loosened to get
        // rows.
        const std::string par = test::buildBase("p", "le roi dort . le roi mange . la reine rit");
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(QString::fromStdString(dir.path() + "/" + par)));
        // Collects the co-occurrence and concordance windows among the MDI subwindows, in the
        // area's list order.
        auto fenetres = [&] {
            std::vector<ui::TFenCooc *> cooc;
            std::vector<ui::TFenConcor *> concor;
            for (QMdiSubWindow *w : fen.Mdi()->subWindowList()) {
                if (auto *c = qobject_cast<ui::TFenCooc *>(w->widget())) {
                    cooc.push_back(c);
                }
                if (auto *c = qobject_cast<ui::TFenConcor *>(w->widget())) {
                    concor.push_back(c);
                }
            }
            return std::pair(cooc, concor);
        };
        QAction *menu = nullptr;
        for (QAction *a : fen.findChildren<QAction *>()) {
            // The action is found by its text, mnemonic ampersand included.
            if (a->text() == QStringLiteral("C&ooccurrences")) {
                menu = a;
            }
        }
        QVERIFY(menu != nullptr);
        menu->trigger();
        QCOMPARE(fenetres().first.size(), size_t(1));
        QVERIFY(fenetres().first[0]->Pole() == nullptr);

        fen.BtnDocuClick();
        ui::TFenConcor *concor = fenetres().second.at(0);
        // Typing "roi" and validating, then waiting, gives the concordance a pole before its
        // button is clicked.
        concor->EdForme()->setText(QStringLiteral("roi"));
        concor->EdFormeValide();
        fen.Taches().Attend();
        concor->BtnCooc()->click();
        fen.Taches().Attend();
        QCOMPARE(fenetres().first.size(), size_t(2));
        ui::TFenCooc *cooc = fenetres().first[1];
        QCOMPARE(cooc->Pole(), concor->Pole());
        // A co-frequency of 1 and non-specific forms let the tiny base yield rows.
        cooc->SpinCofrq()->setValue(1);
        cooc->ChkNonSpecifiques()->setChecked(true);
        fen.Taches().Attend();
        QVERIFY(cooc->Modele()->rowCount() > 0);
        cooc->ListCoocDblClick(0);
        fen.Taches().Attend();
        QCOMPARE(fenetres().second.size(), size_t(2));
        ui::TFenConcor *autre = fenetres().second[1];
        QCOMPARE(autre->Pole(), cooc->Pole());
        // The new concordance picks out the graphy of row 0's form code.
        QCOMPARE(autre->ConcorEdit()->Surlignage(),
                 std::string(fen.Base()->RetourneGraphie(cooc->Modele()->Ligne(0).code, true)));
    }
};

MORVIX_TEST_FENETRE(TestFenCooc)
#include "TestFenCooc.moc"

// The form-selection window: searches on the job runner, the merged list, removal, list
// files, drags and drops, the colour chip, and its opening from the main window.
#include "TestSupport.h"
#include "UiTestSupport.h"

#include "ExecuteurTaches.h"
#include "Pastille.h"
#include "Traduction.h"
#include "base/SegmentStore.h"
#include "base/charg1.h"
#include "groups/ModeleSelecFormes.h"
#include "groups/TFenSelecFormes.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/TFenPrinc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvix;

namespace {

// The base text: "chant" occurs three times and "Chant" stays a separate form, so the frequency
// column later shows "3" for "chant".
const char *kTexte = "le chant chanter chant du chanteur . le chant chanter enchanté Chant .\n";

// "le chant" (twice) and "chant du" (once), as a segment computation would store them.
class Store : public SegmentStore {
  public:
    // Each entry is one segment's list of form codes, filled in initTestCase once the base has
    // given the codes.
    std::vector<std::vector<int32_t>> formes;
    int32_t NbSegments() const override { return static_cast<int32_t>(formes.size()); }
    std::vector<int32_t> Formes(int32_t k) const override { return formes[static_cast<size_t>(k)]; }
    // No occurrence locations are given, so these tests can rely only on the segments' forms and
    // frequencies.
    std::vector<int32_t> LocOccSeg(int32_t) const override { return {}; }
    // Segment 0 ("le chant") has frequency 2 and any other has 1. That is why the "chant du " row
    // shows "1" in recherches.
    int32_t FrqSeg(int32_t k) const override { return k == 0 ? 2 : 1; }
};

// Reads column 0 of every row in row order, so comparing with mots checks order as well as
// content.
QStringList lignes(const ui::TFenSelecFormes &fen) {
    QStringList l;
    for (int r = 0; r < fen.Modele()->rowCount(); ++r) {
        l << fen.Modele()->index(r, 0).data().toString();
    }
    return l;
}

// Splits the expected rows on '|'. Segment rows keep their trailing blank, as in "chant du ".
QStringList mots(const char *texte) { return QString::fromUtf8(texte).split(QLatin1Char('|')); }

} // namespace

// Each slot builds its own window over the shared base, store and job runner, so results of one
// slot do not carry into another.
class TestFenSelecFormes : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<test::ScopedWorkDir> m_dir;
    std::unique_ptr<charg1> m_base;
    // Its address is handed to the base in initTestCase, so cleanupTestCase resets the base before
    // this member is destroyed.
    Store m_store;
    ui::ExecuteurTaches m_taches;

    // The signal blocker keeps setCurrentIndex from starting a search of its own, since a change
    // of kind searches. Attend then waits on the runner so that the model holds the results before
    // the caller checks them.
    void cherche(ui::TFenSelecFormes &fen, int type, const char *motif) {
        QSignalBlocker bloque(fen.LstTypeReq());
        fen.LstTypeReq()->setCurrentIndex(type);
        fen.EdMotif()->setText(QString::fromUtf8(motif));
        fen.BtnRechClick();
        m_taches.Attend();
    }
    // Looks the form up in the base's dictionary; the codes feed the store and the expected drag
    // contents.
    int32_t code(const char *g) const { return m_base->LocFormDic(test::cp(g), true); }

  private Q_SLOTS:
    // The order matters: the work directory must exist before buildBase writes into it, and the
    // base must be loaded before code() can give the segment forms.
    void initTestCase() {
        m_dir = std::make_unique<test::ScopedWorkDir>();
        m_base = std::make_unique<charg1>();
        QCOMPARE(m_base->ChargeBase(test::buildBase("sel", test::cp(kTexte))), 0);
        // Segment 0 is "le chant" and segment 1 is "chant du".
        m_store.formes = {{code("le"), code("chant")}, {code("chant"), code("du")}};
        m_base->AssigneSR(&m_store);
    }
    void cleanupTestCase() {
        m_base.reset();
        m_dir.reset();
    }

    void controles() {
        ui::TFenSelecFormes fen(*m_base, m_taches);
        QCOMPARE(fen.windowTitle(), QStringLiteral("Groupes de formes"));
        // Seven search kinds; kind 4 is the regular expression, as catalogueAnglais shows.
        QCOMPARE(fen.LstTypeReq()->count(), 7);
        QCOMPARE(fen.LstTypeReq()->currentIndex(), 0);
        QVERIFY(fen.ChkAjout()->isChecked());
        QCOMPARE(fen.CouleurPastille(), ui::kSansCouleur);
        QVERIFY(!fen.DragBtn()->accessibleName().isEmpty());
        QCOMPARE(fen.Modele()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Fréquence"));
    }

    // Two searches with "Ajouter" checked give the union, each item once; unchecked, a
    // search replaces the list; the group is named after the first pattern.
    void recherches() {
        ui::TFenSelecFormes fen(*m_base, m_taches);
        // The padded pattern is trimmed. The matches include the segment "chant du " after the
        // single forms.
        cherche(fen, 1, " chant ");
        QCOMPARE(lignes(fen), mots("chant|chanter|chanteur|chant du "));
        // The group name is the first pattern with "+" appended.
        QCOMPARE(fen.EdNomGrp()->text(), QStringLiteral("chant+"));
        QCOMPARE(fen.Modele()->index(0, 1).data().toString(), QStringLiteral("3"));
        QCOMPARE(fen.Modele()->index(3, 1).data().toString(), QStringLiteral("1"));
        // With "Ajouter" checked, new matches go after the existing rows and rows already present
        // are not repeated, so only "enchanté" and "le chant " are added.
        cherche(fen, 3, "ch.nt");
        QCOMPARE(lignes(fen), mots("chant|chanter|chanteur|chant du |enchanté|le chant "));
        // A search with no match leaves all six rows in place.
        cherche(fen, 0, "absent");
        QCOMPARE(fen.Modele()->rowCount(), 6);
        fen.ChkAjout()->setChecked(false);
        cherche(fen, 2, "er");
        QCOMPARE(lignes(fen), mots("chanter"));
        // The pattern is trimmed: a blank at the end of a segment is asked for as \s.
        cherche(fen, 4, "\\s$");
        QCOMPARE(lignes(fen), mots("le chant |chant du "));
        // The name still comes from the first pattern even after the list was replaced.
        QCOMPARE(fen.EdNomGrp()->text(), QStringLiteral("chant+"));
        // An empty pattern does nothing.
        cherche(fen, 1, "   ");
        QCOMPARE(fen.Modele()->rowCount(), 2);
        // Enter and a change of kind search too.
        fen.EdMotif()->setText(QStringLiteral("chanteur"));
        // Return in the pattern field starts a search without a click on the button.
        QTest::keyClick(fen.EdMotif(), Qt::Key_Return);
        m_taches.Attend();
        QCOMPARE(lignes(fen), mots("chanteur"));
        fen.EdMotif()->setText(QStringLiteral("Chant"));
        // This change of kind is not blocked, so it starts the search that Attend waits for.
        fen.LstTypeReq()->setCurrentIndex(0);
        m_taches.Attend();
        QCOMPARE(lignes(fen), mots("Chant"));
    }

    // An expression that does not compile says why and leaves the list as it was.
    void expressionIncorrecte() {
        test::Utilisateur utilisateur;
        ui::TFenSelecFormes fen(*m_base, m_taches);
        cherche(fen, 0, "chant");
        fen.ChkAjout()->setChecked(false);
        // The unbalanced "(" does not compile; one message is recorded and the list keeps its
        // single row.
        cherche(fen, 4, "(ch");
        QCOMPARE(lignes(fen), mots("chant"));
        QCOMPARE(utilisateur.messages.size(), size_t(1));
        QVERIFY(utilisateur.messages[0].texte.startsWith(
            QStringLiteral("Expression rationnelle incorrecte : ")));
    }

    void suppressions() {
        ui::TFenSelecFormes fen(*m_base, m_taches);
        cherche(fen, 3, "ch");
        // The row count depends on the base, so the checks below are relative to n.
        const int n = fen.Modele()->rowCount();
        fen.ListResu()->selectRow(0);
        // With false, only the selected rows are removed. With an empty selection, as at the next
        // call, nothing is removed; with true, every row is removed.
        fen.BtnSupprClick(false);
        QCOMPARE(fen.Modele()->rowCount(), n - 1);
        fen.ListResu()->selectRow(1);
        // The Delete key on the table removes the selected row just as the button does.
        QTest::keyClick(fen.ListResu(), Qt::Key_Delete);
        QCOMPARE(fen.Modele()->rowCount(), n - 2);
        fen.ListResu()->clearSelection();
        fen.BtnSupprClick(false);
        QCOMPARE(fen.Modele()->rowCount(), n - 2);
        fen.BtnSupprClick(true);
        QCOMPARE(fen.Modele()->rowCount(), 0);
    }

    // Rows dragged out make a black group named by the field; the button carries every code
    // with the chip's colour. A drop from the list itself adds nothing but turns the chip
    // black; a drop never empties the list.
    void glisserDeposer() {
        ui::TFenSelecFormes fen(*m_base, m_taches);
        cherche(fen, 1, "chant");
        fen.EdNomGrp()->setText(QStringLiteral("  mes chants "));
        // Two cells of row 1 are picked, yet the drag holds one code per row, in row order:
        // "chanter" (row 1) and then the segment "chant du " (row 3).
        QModelIndexList choisis{fen.Modele()->index(3, 0), fen.Modele()->index(1, 1),
                                fen.Modele()->index(1, 0)};
        std::unique_ptr<QMimeData> data(fen.Modele()->mimeData(choisis));
        const ui::TTgenDragObject *drag = ui::GroupeDeplace(data.get());
        QVERIFY(drag != nullptr);
        QCOMPARE(drag->Codes, (std::vector<int32_t>{code("chanter"), m_base->Nbart() + 2}));
        // The name is trimmed of its surrounding blanks.
        QCOMPARE(drag->Nom, std::string("mes chants"));
        QCOMPARE(drag->Couleur, 0u);
        QCOMPARE(drag->Source(), static_cast<QObject *>(fen.ListResu()));

        std::unique_ptr<ui::TTgenDragObject> bouton(fen.DragBoutonObjet());
        QCOMPARE(bouton->Codes, fen.Codes());
        QCOMPARE(bouton->Couleur, ui::kSansCouleur);

        fen.ChkAjout()->setChecked(false);
        // Even with "Ajouter" unchecked, a drop from the window's own list adds nothing and leaves
        // the four rows; it only sets the chip to 0.
        QVERIFY(fen.Depose(data.get()));
        QCOMPARE(fen.Modele()->rowCount(), 4);
        QCOMPARE(fen.CouleurPastille(), 0u);

        ui::TTgenDragObject autre(nullptr, std::string(), 0x00FF00, 2);
        autre.Codes = {code("le"), code("chant")};
        // "le" is new and is appended; "chant" is already present and is not repeated. The chip
        // takes the dragged colour.
        QVERIFY(fen.Depose(&autre));
        QCOMPARE(lignes(fen), mots("chant|chanter|chanteur|chant du |le"));
        QCOMPARE(fen.CouleurPastille(), 0x00FF00u);

        QMimeData texte;
        texte.setText(QStringLiteral(" enchanté "));
        // Plain text is trimmed and appended as one more row.
        QVERIFY(fen.Depose(&texte));
        QCOMPARE(lignes(fen).back(), QStringLiteral("enchanté"));
    }

    void pastille() {
        test::Utilisateur utilisateur;
        // Red chosen in the dialog is stored as 0x0000FF, so red sits in the low byte; green later
        // gives 0x00FF00.
        utilisateur.couleur = QColor(255, 0, 0);
        ui::TFenSelecFormes fen(*m_base, m_taches);
        fen.show();
        QTest::mouseClick(fen.ShPastille(), Qt::LeftButton);
        QCOMPARE(utilisateur.couleursDemandees, 1);
        QCOMPARE(fen.CouleurPastille(), 0x0000FFu);
        // With no colour answered, the dialog counts as cancelled and the chip keeps blue.
        utilisateur.couleur.reset();
        QTest::mouseClick(fen.ShPastille(), Qt::LeftButton);
        QCOMPARE(fen.CouleurPastille(), 0x0000FFu);
        // From the keyboard too.
        QCOMPARE(fen.ShPastille()->focusPolicy(), Qt::StrongFocus);
        utilisateur.couleur = QColor(0, 255, 0);
        QTest::keyClick(fen.ShPastille(), Qt::Key_Space);
        // The Space key asks a third time and applies green.
        QCOMPARE(utilisateur.couleursDemandees, 3);
        QCOMPARE(fen.CouleurPastille(), 0x00FF00u);
    }

    // A saved list holding a segment comes back with the segment; loading adds to the list.
    void enregistrerCharger() {
        test::Utilisateur utilisateur;
        ui::TFenSelecFormes fen(*m_base, m_taches);
        cherche(fen, 2, "chant");
        // "Ajouter" is still checked by default, so the segment "le chant " joins "chant".
        cherche(fen, 4, "^le\\s");
        QCOMPARE(lignes(fen), mots("chant|le chant "));
        utilisateur.fichierEnregistrement = QString::fromStdString(m_dir->path() + "/liste");
        // The ".lst" extension is added to the chosen name. Each row is written with CRLF, and the
        // segment keeps its trailing blank.
        fen.BtnEnrClick();
        QCOMPARE(test::readFile(m_dir->path() + "/liste.lst"),
                 std::string("chant\r\nle chant \r\n"));

        ui::TFenSelecFormes autre(*m_base, m_taches);
        cherche(autre, 0, "du");
        utilisateur.fichierOuverture = QString::fromStdString(m_dir->path() + "/liste.lst");
        // Loading appends after the existing "du" row.
        autre.BtnLoadClick();
        QCOMPARE(lignes(autre), mots("du|chant|le chant "));
        QCOMPARE(utilisateur.dialoguesFichier.back(), QStringLiteral("Ouverture d'une liste"));

        utilisateur.fichierOuverture = QString::fromStdString(m_dir->path() + "/absente.lst");
        // A missing file leaves the three rows and records one message.
        autre.BtnLoadClick();
        QCOMPARE(autre.Modele()->rowCount(), 3);
        QCOMPARE(utilisateur.messages.size(), size_t(1));
    }

    // The main window's command opens one window per click at the top left of the area.
    void ouvertureDepuisLaFenetrePrincipale() {
        test::Utilisateur utilisateur;
        ui::TFenPrinc fen;
        // Opens the parameter file that buildBase wrote in initTestCase.
        QVERIFY(fen.OuvreBase(QString::fromStdString(m_dir->path() + "/sel.par")));
        QVERIFY(fen.Bouton("BtnSelFormes")->isEnabled());
        const int avant = static_cast<int>(fen.Mdi()->subWindowList().size());
        fen.BtnSelFormesClick();
        fen.BtnSelFormesClick();
        const auto fenetres = fen.Mdi()->subWindowList();
        QCOMPARE(static_cast<int>(fenetres.size()), avant + 2);
        QMdiSubWindow *cadre = fenetres.back();
        QVERIFY(qobject_cast<ui::TFenSelecFormes *>(cadre->widget()) != nullptr);
        // The last window opened sits at the area's top-left corner with a height of 438.
        QCOMPARE(cadre->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(cadre->height(), 438);
    }

    void catalogueAnglais() {
        // The window is built in an inner block so that it is destroyed before the French
        // catalogue is reloaded.
        qputenv("LANGUAGE", "en");
        ui::RelitCatalogues();
        {
            ui::TFenSelecFormes fen(*m_base, m_taches);
            QCOMPARE(fen.windowTitle(), QStringLiteral("Groups of forms"));
            QCOMPARE(fen.LstTypeReq()->itemText(4), QStringLiteral("is a regular expression"));
        }
        qunsetenv("LANGUAGE");
        ui::RelitCatalogues();
    }
};

MORVIX_TEST_FENETRE(TestFenSelecFormes)

#include "TestFenSelecFormes.moc"

// The repeated-segment dialog and list, and the main window's command that links them.
#include "TestSupport.h"
#include "UiTestSupport.h"

#include "Pastille.h"
#include "base/charg1.h"
#include "concordance/TFenConcor.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/TFenPrinc.h"
#include "report/Rapport.h"
#include "segments/ModeleSR.h"
#include "segments/SegRep.h"
#include "segments/TFenPrepSR.h"
#include "segments/TfrmSR.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <memory>

using namespace morvix;

namespace {

// "le" 6 times, the highest frequency.
const char *kTexte = "<a=x> le chat dort . le chat mange , le chien dort .\n<a=y> le chat dort ! "
                     "un chat dort . le loup , le loup .\n";

// Collects the codes that follow the forms, from Nbform() up to Nbform()+Nbartponct()-1, to hand
// to the segment store as delimiters; with 12 forms and 3 punctuation signs this gives {12, 13,
// 14}, and with no punctuation the set stays empty.
std::set<int32_t> ponctuation(const charg1 &b) {
    std::set<int32_t> s;
    for (int32_t c = b.Nbform(); c < b.Nbform() + b.Nbartponct(); ++c) {
        s.insert(c);
    }
    return s;
}

// Reads one column as integers in displayed row order, so the sort checks below can run
// std::is_sorted on what the list shows.
QList<int> colonne(const ui::ModeleSR &m, int col) {
    QList<int> v;
    for (int i = 0; i < m.rowCount(); ++i) {
        v << m.index(i, col).data().toInt();
    }
    return v;
}

// Confirms the next segment dialog once it is shown, with thresholds of 2 unless told.
void accepteDialogue(int seuil = 2) {
    // A zero-delay timer runs the callback only once control is back in the event loop, that is
    // inside the dialog's modal loop, so activeModalWidget() then returns the dialog; if the
    // active modal widget is not a TFenPrepSR, nothing is touched. A threshold of 0 or less keeps
    // the values the dialog offers.
    QTimer::singleShot(0, [seuil] {
        if (auto *d = qobject_cast<ui::TFenPrepSR *>(QApplication::activeModalWidget())) {
            if (seuil > 0) {
                d->EditForme()->setValue(seuil);
                d->EditSR()->setValue(seuil);
            }
            d->accept();
        }
    });
}

} // namespace

// The cases share one base, one segment store computed on it at thresholds 2 and 2, and one
// report, all built in initTestCase and dropped in cleanupTestCase.
class TestFrmSR : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<test::ScopedWorkDir> m_dir;
    std::unique_ptr<charg1> m_base;
    std::unique_ptr<SegRep> m_store;
    std::unique_ptr<Rapport> m_rapport;

  private Q_SLOTS:
    void initTestCase() {
        m_dir = std::make_unique<test::ScopedWorkDir>();
        ::setenv("TEMP", m_dir->path().c_str(), 1);
        m_base = std::make_unique<charg1>();
        QCOMPARE(m_base->ChargeBase(test::buildBase("sr", test::cp(kTexte))), 0);
        m_store = std::make_unique<SegRep>(m_base.get(), ponctuation(*m_base));
        // glisser reads model rows up to index 3, so at least four segments are required.
        QVERIFY(m_store->CalcSegRep(2, 2));
        QVERIFY(m_store->NbSegments() >= 4);
        // The base holds a pointer to the store; cleanupTestCase clears it before the store is
        // destroyed.
        m_base->AssigneSR(m_store.get());
        m_rapport = std::make_unique<Rapport>(nullptr, m_base.get());
    }
    void cleanupTestCase() {
        // Teardown runs in reverse of setup: the report and the base's link go before the store
        // and the base, and the directory holding their files goes last.
        m_rapport.reset();
        m_base->AssigneSR(nullptr);
        m_store.reset();
        m_base.reset();
        m_dir.reset();
    }

    // Thresholds never above the highest frequency; every sign and key type ticked.
    void dialogue() {
        ui::TFenPrepSR d(*m_base);
        QCOMPARE(d.windowTitle(), QStringLiteral("Paramétrage du calcul des segments répétés"));
        // "le" occurs six times, so both spin boxes start at 6 and cannot go above it.
        QCOMPARE(m_base->Fmax(), 6);
        for (QSpinBox *spin : {d.EditForme(), d.EditSR()}) {
            QCOMPARE(spin->value(), 6);
            QCOMPARE(spin->maximum(), 6);
        }
        QVERIFY(d.EditForme()->isHidden());
        QCOMPARE(d.ListDelims()->count(), m_base->Nbartponct());
        QCOMPARE(d.ListCles()->count(), m_base->Nbcle());
        // The first code after the punctuation signs is the first key type, and it is ticked by
        // default.
        const int32_t cle = m_base->Nbform() + m_base->Nbartponct();
        QVERIFY(d.Delimiteurs().count(cle) == 1);
        d.ListDelims()->item(0)->setCheckState(Qt::Unchecked);
        // Unticking the first list item removes code Nbform(). The set then holds every
        // punctuation sign but one plus every key type, for example 3 - 1 + 2 = 4.
        QVERIFY(d.Delimiteurs().count(m_base->Nbform()) == 0);
        QCOMPARE(d.Delimiteurs().size(), size_t(m_base->Nbartponct() - 1 + m_base->Nbcle()));
    }

    // Each column gives one order (not a toggle); rows show length, text and frequency.
    void tris() {
        // The report is reached through a lambda, so the window asks for it only when it writes a
        // page.
        ui::TfrmSR fen(*m_base, *m_store, [this] { return m_rapport.get(); });
        QCOMPARE(fen.windowTitle(), QStringLiteral("Segments répétés"));
        ui::ModeleSR &m = *fen.Modele();
        QCOMPARE(m.rowCount(), m_store->NbSegments());
        QCOMPARE(m.index(0, 1).data().toString(),
                 QString::fromLatin1(m_store->RetourneGraphie(0).c_str()));
        QCOMPARE(m.index(0, 0).data().toInt(), int(m_store->Segs[0].Formes.size()));
        QCOMPARE(m.Code(0), m_base->Nbart() + 1);

        // Clicking frequency twice must leave the rows in the same order, which proves a click
        // sets the order and does not toggle it.
        fen.ListSRColumnClick(ui::ModeleSR::ColFrq);
        const QList<int> frq = colonne(m, ui::ModeleSR::ColFrq);
        QVERIFY(std::is_sorted(frq.rbegin(), frq.rend()));
        QList<int> lignes;
        for (int i = 0; i < m.rowCount(); ++i) {
            lignes << m.Segment(i);
        }
        fen.ListSRColumnClick(ui::ModeleSR::ColFrq);
        for (int i = 0; i < m.rowCount(); ++i) {
            QCOMPARE(m.Segment(i), lignes[i]);
        }
        fen.ListSRColumnClick(ui::ModeleSR::ColLg);
        const QList<int> lg = colonne(m, ui::ModeleSR::ColLg);
        QVERIFY(std::is_sorted(lg.begin(), lg.end()));
        fen.ListSRColumnClick(ui::ModeleSR::ColSegment);
        // The strict "< 0" also means no two adjacent segments compare equal under ComparAlpha.
        for (int i = 1; i < m.rowCount(); ++i) {
            QVERIFY(m_store->ComparAlpha(m_store->Segs[size_t(m.Segment(i - 1))],
                                         m_store->Segs[size_t(m.Segment(i))]) < 0);
        }
    }

    // A drag carries the selected rows' codes in row order and the chip's colour.
    void glisser() {
        ui::TfrmSR fen(*m_base, *m_store, [this] { return m_rapport.get(); });
        fen.ListSRColumnClick(ui::ModeleSR::ColFrq);
        ui::ModeleSR &m = *fen.Modele();
        // The indexes are given out of row order and in different columns. The drag still holds
        // one code per row, ordered 0, 2, 3.
        QModelIndexList choisis{m.index(3, 1), m.index(0, 0), m.index(2, 2)};
        std::unique_ptr<QMimeData> data(m.mimeData(choisis));
        const ui::TTgenDragObject *drag = ui::GroupeDeplace(data.get());
        QVERIFY(drag != nullptr);
        QCOMPARE(drag->Codes, (std::vector<int32_t>{m.Code(0), m.Code(2), m.Code(3)}));
        QCOMPARE(drag->Couleur, ui::kSansCouleur);
        QVERIFY(drag->Nom.empty());

        test::Utilisateur utilisateur;
        // The red answered to the colour request, QColor(255, 0, 0), comes back as 0x0000FF, with
        // red in the low byte.
        utilisateur.couleur = QColor(255, 0, 0);
        QTest::mousePress(fen.ShPastille(), Qt::LeftButton);
        QTest::mouseRelease(fen.ShPastille(), Qt::LeftButton);
        QCOMPARE(utilisateur.couleursDemandees, 1);
        QCOMPARE(fen.CouleurPastille(), 0x0000FFu);
        std::unique_ptr<QMimeData> rouge(m.mimeData({m.index(1, 0)}));
        QCOMPARE(ui::GroupeDeplace(rouge.get())->Couleur, 0x0000FFu);
        // Without a colour the request counts as cancelled, and the chip keeps its red.
        utilisateur.couleur.reset();
        QTest::mousePress(fen.ShPastille(), Qt::LeftButton);
        QTest::mouseRelease(fen.ShPastille(), Qt::LeftButton);
        QCOMPARE(fen.CouleurPastille(), 0x0000FFu); // cancelled: unchanged
    }

    // The page lists the store in its own order whatever the list's sort; a second page
    // does not replace the first.
    void pagesDuRapport() {
        ui::TfrmSR fen(*m_base, *m_store, [this] { return m_rapport.get(); });
        QCOMPARE(fen.SpdBtnRap()->accessibleName(), QStringLiteral("Ajouter au rapport"));
        fen.ListSRColumnClick(ui::ModeleSR::ColFrq);
        // Two pages are written: one through the button after a frequency sort, one through the
        // slot after a length sort. The second gets its own name, sr2.html.
        fen.SpdBtnRap()->click();
        fen.ListSRColumnClick(ui::ModeleSR::ColLg);
        QVERIFY(fen.SpdBtnRapClick());
        QCOMPARE(m_rapport->Fichiers(), (std::vector<std::string>{"sr.html", "sr2.html"}));
        QCOMPARE(m_rapport->Entrees()[0].titre, test::cp("Segments répétés"));
        const std::string page = test::readFile(m_rapport->Dossier() + "sr.html");
        // Each search starts where the previous segment was found, so the loop passes only if the
        // page lists the segments in store order 0..N-1.
        size_t dernier = 0;
        for (int32_t k = 0; k < m_store->NbSegments(); ++k) {
            const size_t ici = page.find("<td>" + m_store->RetourneGraphie(k) + "<td", dernier);
            QVERIFY2(ici != std::string::npos, m_store->RetourneGraphie(k).c_str());
            dernier = ici;
        }
    }

    // The command: dialog, computation on the runner, the list docked on the left; a second
    // computation replaces the store and its list; the concordance command opens its window.
    void commande() {
        test::ScopedWorkDir dir;
        test::Utilisateur utilisateur;
        const std::string par = dir.path() + "/" + test::buildBase("cmd", test::cp(kTexte));
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(QString::fromStdString(par)));
        QVERIFY(fen.Bouton("BtnSR")->isEnabled());
        QVERIFY(fen.Bouton("BtnDocu")->isEnabled());
        QVERIFY(fen.SegmentsRepetes() == nullptr);

        // The thresholds offered (6, the highest frequency) find nothing: said, no store.
        accepteDialogue(0);
        fen.BtnSRClick();
        fen.Taches().Attend();
        QCOMPARE(utilisateur.messages.size(), size_t(1));
        QCOMPARE(utilisateur.messages[0].texte, QStringLiteral("Aucun segment trouvé!"));
        QVERIFY(fen.SegmentsRepetes() == nullptr);
        utilisateur.messages.clear();

        accepteDialogue();
        fen.BtnSRClick();
        fen.Taches().Attend();
        QVERIFY(fen.SegmentsRepetes() != nullptr);
        // Each segment adds one supplementary form to the base.
        QCOMPARE(fen.Base()->NbFormSup(), fen.SegmentsRepetes()->NbSegments());
        auto listes = fen.findChildren<ui::TfrmSR *>();
        QCOMPARE(listes.size(), 1);
        QCOMPARE(fen.ListesGauche()->currentWidget(), listes[0]);
        // The computed store is also written next to the base, as cmd.loc.sr.
        QVERIFY(test::fileExists(dir.path() + "/cmd.loc.sr"));

        // A double click on its tab takes the list out with its rows; its frame's menu docks
        // it back.
        const int rangs = listes[0]->Modele()->rowCount();
        QVERIFY(rangs > 0);
        // DetacheListe takes the list's tab index and returns the frame that now holds it.
        QMdiSubWindow *detache = fen.DetacheListe(fen.ListesGauche()->indexOf(listes[0]));
        QVERIFY(detache != nullptr);
        QCOMPARE(detache->widget(), listes[0]);
        QVERIFY(!listes[0]->isHidden()); // shown in its frame, not left hidden by its tab
        QCOMPARE(listes[0]->Modele()->rowCount(), rangs);
        auto *ancre = detache->systemMenu()->findChild<QAction *>(QStringLiteral("ActionAncrer"));
        QVERIFY(ancre != nullptr);
        ancre->trigger();
        QCoreApplication::processEvents();
        // Docking back puts the list at tab index 2 or later and makes it current; the check that
        // exactly one TfrmSR remains shows it was moved, not copied.
        QVERIFY(fen.ListesGauche()->indexOf(listes[0]) >= 2);
        QCOMPARE(fen.ListesGauche()->currentWidget(), listes[0]);
        QCOMPARE(fen.findChildren<ui::TfrmSR *>().size(), 1);

        // The list taken out of the panel goes with its store, frame included.
        QMdiSubWindow *cadreListe = fen.AjouteEnfant(listes[0]);
        const auto nbCadres = fen.Mdi()->subWindowList().size();
        accepteDialogue();
        fen.BtnSRClick();
        fen.Taches().Attend();
        QCOMPARE(fen.Mdi()->subWindowList().size(), nbCadres - 1);
        QVERIFY(!fen.Mdi()->subWindowList().contains(cadreListe));
        listes = fen.findChildren<ui::TfrmSR *>();
        QCOMPARE(listes.size(), 1);
        QCOMPARE(&listes[0]->Store(), fen.SegmentsRepetes());
        QVERIFY(utilisateur.messages.empty());

        const auto avant = fen.Mdi()->subWindowList().size();
        // The concordance command adds one MDI frame, maximized, holding a TFenConcor.
        fen.BtnDocuClick();
        QCOMPARE(fen.Mdi()->subWindowList().size(), avant + 1);
        QMdiSubWindow *cadre = fen.Mdi()->subWindowList().back();
        QVERIFY(qobject_cast<ui::TFenConcor *>(cadre->widget()) != nullptr);
        QVERIFY(cadre->isMaximized());
    }
};

// Registers TestFrmSR with the test runner through MORVIX_TEST_FENETRE, the same way as the other
// window tests.
MORVIX_TEST_FENETRE(TestFrmSR)
#include "TestFrmSR.moc"

// The concordance window: history, sorts kept by the history, the view's lines and
// colours, drops and drags, the report pages.
#include "TestSupport.h"
#include "UiTestSupport.h"

#include "ExecuteurTaches.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "concordance/TFenConcor.h"
#include "concordance/VueConcordance.h"
#include "corpus/Corpus.h"
#include "groups/Tgen.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "partitions/Partition.h"
#include "report/Rapport.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

using namespace morvix;

namespace {

// "chat" occurs three times, "dort" and "le" twice, "chien" and "boit" once. "{x}" and "a\b" (one
// backslash once compiled) check that such characters stay inside forms. The two lines differ by
// the key "auteur", which gives the partition used in vueEtCouleurs.
const char *kTexte = "<auteur=A> le chat {x} dort . un chat a\\b mange\n<auteur=B> le chien "
                     "dort . le chat boit\n";

} // namespace

// One base, task executor, corpus and report serve every slot. Windows built by fenetre share
// them.
class TestFenConcor : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<test::ScopedWorkDir> m_dir;
    std::unique_ptr<charg1> m_base;
    std::unique_ptr<ui::ExecuteurTaches> m_taches;
    Corpus m_corpus;
    // A unique_ptr so pagesDuRapport can replace the report. Windows read it through fenetre's
    // lambda at each call, so they see the new one.
    std::unique_ptr<Rapport> m_rapport;

    // The lambda captures this rather than the pointer, so the report in use is looked up each
    // time it is asked for.
    std::unique_ptr<ui::TFenConcor> fenetre() {
        return std::make_unique<ui::TFenConcor>(*m_base, *m_taches, m_corpus,
                                                [this] { return m_rapport.get(); });
    }
    // Return starts the building as a task on the executor. Waiting makes the pole, history and
    // view final before anything is checked.
    void tape(ui::TFenConcor &fen, const char *forme) {
        fen.EdForme()->setText(QString::fromUtf8(forme));
        QTest::keyClick(fen.EdForme(), Qt::Key_Return);
        m_taches->Attend();
    }
    static void rapport(ui::TFenConcor &fen) {
        // sendEvent delivers the request at once, but the page may be built by a task, so callers
        // wait afterwards.
        QEvent demande(ui::WM_AJOUTE_RAPPORT);
        QCoreApplication::sendEvent(&fen, &demande);
    }
    static QString nomPole(const ui::TFenConcor &fen) {
        // An empty string when there is no pole, so comparisons work either way.
        return fen.Pole() ? QString::fromLatin1(fen.Pole()->Nom) : QString();
    }
    static QStringList lignes(const ui::VueConcordance &vue) {
        QStringList l;
        for (int32_t i = 0; i < vue.NbLignes(); ++i) {
            l << vue.TexteLigne(i);
        }
        return l;
    }

  private Q_SLOTS:
    void initTestCase() {
        m_dir = std::make_unique<test::ScopedWorkDir>();
        ::setenv("TEMP", m_dir->path().c_str(), 1);
        m_base = std::make_unique<charg1>();
        // Braces and backslashes are not delimiters here: they stay inside forms.
        QCOMPARE(m_base->ChargeBase(test::buildBase("conc", test::cp(kTexte), ".,:;!?")), 0);
        m_taches = std::make_unique<ui::ExecuteurTaches>();
        // The base is added to the corpus so partitions can be saved against it in vueEtCouleurs.
        m_corpus.AjouteBase(m_base.get());
        m_rapport = std::make_unique<Rapport>(nullptr, m_base.get());
    }
    void cleanupTestCase() {
        m_rapport.reset();
        // The base is taken out of the corpus before it is destroyed.
        m_corpus.RetireBase(m_base.get());
        m_taches.reset();
        m_base.reset();
        m_dir.reset();
    }

    void creationSansPole() {
        auto fen = fenetre();
        QCOMPARE(fen->windowTitle(), QStringLiteral("Concordances"));
        QVERIFY(!fen->BtnPrec()->isEnabled() && !fen->BtnSuiv()->isEnabled());
        QCOMPARE(fen->BtnPrec()->accessibleName(), QStringLiteral("Précédent"));
        QCOMPARE(fen->ComboTri()->currentIndex(), 0);
        QCOMPARE(fen->CbTypeDocu()->currentIndex(), 0);
        // The grouping combo always starts with the "<Aucun>" entry; saved partitions follow it.
        QCOMPARE(fen->ComboGrp()->itemText(0), QStringLiteral("<Aucun>"));
        QCOMPARE(fen->ConcorEdit()->NbLignes(), 0);
        // A typed text that names nothing changes nothing.
        tape(*fen, "nulle");
        QVERIFY(fen->Pole() == nullptr);
        // -1 is the history index when the history is empty.
        QCOMPARE(fen->IndexCourant(), -1);
    }

    // Three poles, back twice, a fourth: it goes after the first, the others stay reachable.
    void historique() {
        auto fen = fenetre();
        tape(*fen, "chat");
        tape(*fen, "dort");
        tape(*fen, "le");
        QVERIFY(fen->BtnPrec()->isEnabled());
        QVERIFY(!fen->BtnSuiv()->isEnabled());
        fen->BtnPrec()->click();
        m_taches->Attend();
        fen->BtnPrec()->click();
        m_taches->Attend();
        QCOMPARE(nomPole(*fen), QStringLiteral("chat"));
        QVERIFY(!fen->BtnPrec()->isEnabled());
        tape(*fen, "chien");
        QCOMPARE(fen->Historique().size(), size_t(4));
        // The history is now chat, chien, dort, le. From index 0, the new pole was inserted after
        // the current entry, at index 1, and nothing later was dropped.
        QCOMPARE(fen->IndexCourant(), 1);
        QVERIFY(fen->BtnPrec()->isEnabled() && fen->BtnSuiv()->isEnabled());
        QStringList suite;
        while (fen->BtnSuiv()->isEnabled()) {
            fen->BtnSuiv()->click();
            m_taches->Attend();
            suite << nomPole(*fen);
        }
        QCOMPARE(suite, (QStringList{QStringLiteral("dort"), QStringLiteral("le")}));
    }

    // Going back restores the sort of the entry, not the document type or the grouping.
    void triRestaure() {
        auto fen = fenetre();
        // Index 2 is the "After" sort, as anglais shows.
        fen->ComboTri()->setCurrentIndex(2);
        tape(*fen, "chat");
        QCOMPARE(fen->StatusBar()->currentMessage(), QStringLiteral("Nombre de contextes : 3"));
        // Sorted after: "a\b mange", "boit", "{x} dort" (forms only, by rank).
        const QStringList apres = lignes(*fen->ConcorEdit());
        QVERIFY(apres[1].contains(QStringLiteral("chat boit")));
        fen->ComboTri()->setCurrentIndex(0);
        // Changing the sort rebuilds the view as a task.
        m_taches->Attend();
        tape(*fen, "dort");
        fen->CbTypeDocu()->setCurrentIndex(ui::TFenConcor::Inventaire);
        m_taches->Attend();
        fen->BtnPrec()->click();
        m_taches->Attend();
        QCOMPARE(fen->ComboTri()->currentIndex(), 2);
        // The document type stays at what was last chosen, while the sort comes back from the
        // entry.
        QCOMPARE(fen->CbTypeDocu()->currentIndex(), int(ui::TFenConcor::Inventaire));
        fen->CbTypeDocu()->setCurrentIndex(ui::TFenConcor::Concordance);
        m_taches->Attend();
        // Switching back to the concordance rebuilds with the restored sort, giving exactly the
        // lines seen before.
        QCOMPARE(lignes(*fen->ConcorEdit()), apres);
        fen->BtnSuiv()->click();
        m_taches->Attend();
        // The "dort" entry was made with sort 0, and going forward restores it.
        QCOMPARE(fen->ComboTri()->currentIndex(), 0);
    }

    // Cancel puts back what the view shows: its pole, history, controls and Forme text, for
    // a new pole, a pattern, a changed sort and a first building. A document that ends after
    // Cancel was pressed is dropped too (the worker may finish before the flag is read).
    void annulationRestaure() {
        auto fen = fenetre();
        fen->ComboTri()->setCurrentIndex(2);
        tape(*fen, "chat");
        const QStringList avant = lignes(*fen->ConcorEdit());
        auto verifieAvant = [&] {
            QCOMPARE(nomPole(*fen), QStringLiteral("chat"));
            QCOMPARE(fen->Historique().size(), size_t(1));
            QCOMPARE(fen->IndexCourant(), 0);
            QCOMPARE(fen->EdForme()->text(), QStringLiteral("chat"));
            QVERIFY(!fen->ChkExpRep()->isChecked());
            QCOMPARE(fen->ComboTri()->currentIndex(), 2);
            QCOMPARE(fen->CbTypeDocu()->currentIndex(), int(ui::TFenConcor::Concordance));
            QCOMPARE(lignes(*fen->ConcorEdit()), avant);
            QCOMPARE(fen->StatusBar()->currentMessage(), QStringLiteral("Calcul annulé"));
            QVERIFY(!fen->BtnPrec()->isEnabled());
        };

        fen->EdForme()->setText(QStringLiteral("dort"));
        QTest::keyClick(fen->EdForme(), Qt::Key_Return);
        // Cancelled straight after Return, before waiting, so the building is still pending or
        // running.
        m_taches->Annule();
        m_taches->Attend();
        verifieAvant();

        // A pattern with the checkbox on; after cancel, verifieAvant expects the checkbox
        // unchecked again.
        fen->ChkExpRep()->setChecked(true);
        fen->EdForme()->setText(QStringLiteral("^ch"));
        QTest::keyClick(fen->EdForme(), Qt::Key_Return);
        m_taches->Annule();
        m_taches->Attend();
        verifieAvant();

        // Only the document type changes here, yet cancel must also bring it back to Concordance.
        fen->CbTypeDocu()->setCurrentIndex(ui::TFenConcor::Inventaire);
        m_taches->Annule();
        m_taches->Attend();
        verifieAvant();

        // Nothing shown yet: back to the empty window.
        auto vide = fenetre();
        vide->EdForme()->setText(QStringLiteral("chat"));
        QTest::keyClick(vide->EdForme(), Qt::Key_Return);
        m_taches->Annule();
        m_taches->Attend();
        QVERIFY(vide->Pole() == nullptr);
        QVERIFY(vide->Historique().empty());
        QCOMPARE(vide->ConcorEdit()->NbLignes(), 0);
        // The next one builds.
        tape(*vide, "chien");
        QCOMPARE(nomPole(*vide), QStringLiteral("chien"));
    }

    // Braces and backslashes are shown as they are; the pole is drawn in its colour, black
    // for white; part headers follow a blank line.
    void vueEtCouleurs() {
        auto fen = fenetre();
        // A context length of 10.
        fen->SpinLgCont()->setValue(10);
        tape(*fen, "chat");
        const ui::VueConcordance &vue = *fen->ConcorEdit();
        QCOMPARE(vue.NbLignes(), 3);
        QCOMPARE(vue.TexteLigne(0), QStringLiteral("        le chat {x} dort . "));
        QCOMPARE(vue.TexteLigne(1), QStringLiteral(" dort . un chat a\\b mange "));
        QCOMPARE(vue.PlagePole(1), std::make_pair(int32_t(11), int32_t(4)));
        QCOMPARE(vue.CouleurPole(), CouleurQtAttendue(fen->Pole()->Couleur));

        // A group over code 0 with kCouleurAucune, which must be drawn black rather than white.
        auto blanc = std::make_shared<Tgen>(m_base.get(), std::vector<int32_t>{0}, nullptr);
        blanc->Couleur = kCouleurAucune;
        fen->MontrePole(blanc);
        m_taches->Attend();
        QCOMPARE(vue.CouleurPole(), QColor(Qt::black));

        Partition *enregistree = m_corpus.EnregistrePartition(
            std::make_unique<Partition>(*m_base, Partition::CodeCle(*m_base, "auteur")));
        fen->RemplitComboGrp();
        // "<Aucun>" plus the one saved partition.
        QCOMPARE(fen->ComboGrp()->count(), 2);
        QCOMPARE(fen->ComboGrp()->itemText(1), QStringLiteral("auteur"));
        fen->ComboGrp()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
        // signal is invoked by hand.
        QMetaObject::invokeMethod(fen->ComboGrp(), "activated", Q_ARG(int, 1));
        m_taches->Attend();
        QCOMPARE(fen->Regroupement(), enregistree);
        QVERIFY(vue.TexteLigne(0).isEmpty() && !vue.EstEntete(0));
        QVERIFY(vue.EstEntete(1));
        QVERIFY(vue.TexteLigne(1).startsWith(QStringLiteral("Partie : A, Nombre de contextes : ")));
        // Taking the base out of the corpus and adding it back leaves the base usable by the
        // window.
        m_corpus.RetireBase(m_base.get());
        m_corpus.AjouteBase(m_base.get());
        // The partition gone, the next building has no grouping.
        fen->BtnRecycle()->click();
        m_taches->Attend();
        QVERIFY(fen->Regroupement() == nullptr);
        QVERIFY(!fen->ConcorEdit()->EstEntete(1));
    }

    // Only one article can be dragged out; a dropped group keeps its name and colour rule.
    void glisserEtDeposer() {
        auto fen = fenetre();
        // Spaces around a single form are trimmed; the object carries its one code, colour 0 and
        // no name.
        std::unique_ptr<ui::TTgenDragObject> objet(fen->ObjetGlisse(QStringLiteral(" chien ")));
        QVERIFY(objet != nullptr);
        QCOMPARE(objet->Codes, std::vector<int32_t>{m_base->LocFormDic("chien", true)});
        QCOMPARE(objet->Couleur, 0u);
        QVERIFY(objet->Nom.empty());
        // Two words make no drag object.
        QVERIFY(fen->ObjetGlisse(QStringLiteral("le chat")) == nullptr);

        // Fields in order: codes, colour, name.
        TgenDrag drag{{m_base->LocFormDic("chat", true), m_base->LocFormDic("chien", true)},
                      kCouleurAucune,
                      "animaux"};
        fen->Depose(drag);
        m_taches->Attend();
        QCOMPARE(nomPole(*fen), QStringLiteral("animaux"));
        // A dropped group with no colour is given one.
        QVERIFY(fen->Pole()->Couleur != kCouleurAucune);
        // Three contexts for "chat" plus one for "chien".
        QCOMPARE(fen->ConcorEdit()->NbLignes(), 4);
        drag.nom.clear();
        drag.couleur = 0x00FF00;
        fen->Depose(drag);
        m_taches->Attend();
        // Without a name, the group is named from its first form followed by "+". The colour given
        // with it is kept.
        QCOMPARE(nomPole(*fen), QStringLiteral("chat+"));
        QCOMPARE(fen->Pole()->Couleur, 0x00FF00u);

        ui::EvDepotTexte depot(QStringLiteral("  boit "));
        QCoreApplication::sendEvent(fen.get(), &depot);
        m_taches->Attend();
        QCOMPARE(nomPole(*fen), QStringLiteral("boit"));
        // Each of the three drops added one history entry.
        QCOMPARE(fen->Historique().size(), size_t(3));
    }

    // A selection in the view, and a press inside it that waits for the drag.
    void selectionDansLaVue() {
        auto fen = fenetre();
        fen->resize(700, 300);
        fen->show();
        tape(*fen, "chat");
        ui::VueConcordance *vue = fen->ConcorEdit();
        vue->Selectionne({1, 41}, {1, 45});
        QCOMPARE(vue->TexteSelectionne(), QStringLiteral("chat"));
        const qreal cw = QFontMetricsF(vue->font()).horizontalAdvance(QLatin1Char('M'));
        const int h = vue->fontMetrics().height();
        // Columns are 'M'-widths wide after a 4-pixel margin, and rows are font-height tall. This
        // point is column 43, in the middle of row 1, inside the selection.
        const QPoint dedans(qRound(4 + 43 * cw), h + h / 2);
        QCOMPARE(vue->CurseurEn(dedans).colonne, 43);
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, dedans);
        // A press inside the selection waits for a possible drag instead of starting a new
        // selection; the release ends that wait.
        QVERIFY(vue->GlissementEnAttente());
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, dedans);
        QVERIFY(!vue->GlissementEnAttente());
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {},
                           QPoint(qRound(4 + 47 * cw), h + h / 2));
        QCOMPARE(vue->TexteSelectionne(), QStringLiteral("a\\b"));
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {},
                           QPoint(qRound(4 + 52 * cw), h + h / 2));
        QCOMPARE(vue->TexteSelectionne(), QStringLiteral("mange"));
    }

    // A screen reader reads the lines on screen, the current line as the value, the
    // selection and the caret in offsets from the first line shown; the arrow keys move
    // the current line.
    void lectureDecran() {
        auto fen = fenetre();
        fen->resize(700, 300);
        fen->show();
        tape(*fen, "chat");
        ui::VueConcordance *vue = fen->ConcorEdit();
        const int h = vue->fontMetrics().height();
        // Two and a half lines high (a scroll bar may come or go meanwhile).
        for (int i = 0; i < 3 && vue->viewport()->height() / h != 2; ++i) {
            // Sets the height so the viewport holds two and a half lines. The loop repeats because
            // a scroll bar appearing or vanishing changes the viewport height.
            vue->setFixedHeight(vue->height() + 2 * h + h / 2 - vue->viewport()->height());
            QCoreApplication::processEvents();
        }
        // The half line at the bottom does not count as visible.
        QCOMPARE(vue->NbLignesVisibles(), 2);
        QAccessibleInterface *acces = QAccessible::queryAccessibleInterface(vue);
        QVERIFY(acces != nullptr);
        QAccessibleTextInterface *texte = acces->textInterface();
        QVERIFY(texte != nullptr);
        QCOMPARE(acces->role(), QAccessible::EditableText);
        QVERIFY(acces->state().readOnly && acces->state().focusable);
        QCOMPARE(acces->text(QAccessible::Name), QStringLiteral("Concordance"));

        const QString l0 = vue->TexteLigne(0), l1 = vue->TexteLigne(1);
        QCOMPARE(acces->text(QAccessible::Value), l0);
        // The accessible text is the visible lines joined by one '\n', so its length is both lines
        // plus 1.
        QCOMPARE(texte->characterCount(), int(l0.size() + 1 + l1.size()));
        QCOMPARE(texte->text(0, texte->characterCount()), l0 + QLatin1Char('\n') + l1);
        vue->Selectionne({1, 41}, {1, 45});
        QCOMPARE(texte->selectionCount(), 1);
        int debut = 0, fin = 0;
        texte->selection(0, &debut, &fin);
        QCOMPARE(texte->text(debut, fin), QStringLiteral("chat"));
        // The caret sits at the selection's end.
        QCOMPARE(texte->cursorPosition(), fin);
        texte->setSelection(0, 0, 3);
        QCOMPARE(vue->TexteSelectionne(), l0.left(3));
        texte->setSelection(0, int(l0.size()) - 1, int(l0.size()) + 3);
        QCOMPARE(vue->TexteSelectionne(), l0.right(1) + QLatin1Char('\n') + l1.left(2));
        const QRect r = texte->characterRect(int(l0.size()) + 1 + 5);
        // A character's rectangle and the offset at its centre map back to each other; here column
        // 5 of the second line.
        QCOMPARE(texte->offsetAtPoint(r.center()), int(l0.size()) + 1 + 5);

        vue->setFocus();
        QTest::keyClick(vue, Qt::Key_Down);
        QCOMPARE(acces->text(QAccessible::Value), l1);
        QCOMPARE(texte->text(0, int(l1.size())), l1);
        QCOMPARE(texte->selectionCount(), 1); // its end is on screen
        texte->selection(0, &debut, &fin);
        QCOMPARE(debut, 0);
        QCOMPARE(fin, 2);
    }

    // Report pages: conc1, conc2 across two windows, nothing without a pole, the
    // inventory's own page when it is shown.
    void pagesDuRapport() {
        // Windows read the report through fenetre's lambda, so both windows write into this new
        // one.
        m_rapport = std::make_unique<Rapport>(nullptr, m_base.get());
        auto a = fenetre();
        auto b = fenetre();
        rapport(*a);
        // Without a pole, the request adds no file.
        QVERIFY(m_rapport->Fichiers().empty());
        tape(*a, "chat");
        tape(*b, "chien");
        // Index 1 is the "before" sort, which shows in the page title below.
        a->ComboTri()->setCurrentIndex(1);
        m_taches->Attend();
        rapport(*a);
        rapport(*b);
        m_taches->Attend();
        b->CbTypeDocu()->setCurrentIndex(ui::TFenConcor::Inventaire);
        m_taches->Attend();
        rapport(*b);
        m_taches->Attend();
        QCOMPARE(m_rapport->Fichiers(),
                 (std::vector<std::string>{"conc1.html", "conc2.html", "inv1.html"}));
        QCOMPARE(m_rapport->Entrees()[0].titre, std::string("Concordance de : chat (tri avant)"));
        QCOMPARE(m_rapport->Entrees()[2].titre,
                 std::string("Inventaire distributionnel de : chien"));
        const std::string page = test::readFile(m_rapport->Dossier() + "conc1.html");
        // In the page body, the title breaks before the sort.
        QVERIFY(page.find("Concordance de : chat<br> (tri avant)") != std::string::npos);
        QVERIFY(test::fileExists(m_rapport->Dossier() + "inv1.html"));
        // The window's own choice of document is built for the page when the view shows
        // another one.
        a->CbTypeDocu()->setCurrentIndex(ui::TFenConcor::Inventaire);
        a->ComboTri()->setCurrentIndex(0);
        rapport(*a);
        m_taches->Attend();
        // The second inventory page, counted separately from the concordance pages.
        QCOMPARE(m_rapport->Fichiers().back(), std::string("inv2.html"));
    }

    void anglais() {
        // LANGUAGE picks the catalogue that RelitCatalogues reloads. The window title reads the
        // same in both languages.
        qputenv("LANGUAGE", "en");
        ui::RelitCatalogues();
        auto fen = fenetre();
        QCOMPARE(fen->windowTitle(), QStringLiteral("Concordances"));
        QCOMPARE(fen->ComboTri()->itemText(2), QStringLiteral("After"));
        QCOMPARE(fen->CbTypeDocu()->itemText(1), QStringLiteral("Distributional inventory"));
        // French is restored for any slot that runs later.
        qunsetenv("LANGUAGE");
        ui::RelitCatalogues();
    }

  private:
    static QColor CouleurQtAttendue(uint32_t c) {
        // The colour holds red in the low byte, then green, then blue. So 0x00FF00 is green and
        // 0x0000FF is red.
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
};

MORVIX_TEST_FENETRE(TestFenConcor)
#include "TestFenConcor.moc"

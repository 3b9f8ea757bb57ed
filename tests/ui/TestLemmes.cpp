// The lemma windows: the dialog of "Lemmatiser la base...", the dictionary's lemma and
// category columns, the lemma and category requests of the form selection, and the main
// window's flow that writes the lemmatised base and opens it.
#include "TestSupport.h"
#include "UiTestSupport.h"

#include "ExecuteurTaches.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "dictionary/ModeleDico.h"
#include "dictionary/TFenDicNum.h"
#include "groups/ModeleSelecFormes.h"
#include "groups/TFenSelecFormes.h"
#include "lemmes/Lemmes.h"
#include "lemmes/TFenLemmatisation.h"
#include "mainwindow/TFenPrinc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace morvix;

namespace {

// The part holds four sentences with three forms of the lemma "être" (était, suis, est) and two
// pronoun forms (Il, Je), which later tests count; "est" and "là" occur twice but each is one
// form.
const char *kTexte = "<a=x> Il était là. Je suis content. Il est là. La porte est ouverte.\n";

// Reads the display text of one cell; an index outside the model is invalid, and its empty
// QVariant gives an empty string.
QString cellule(const QAbstractItemModel &m, int ligne, int colonne) {
    return m.index(ligne, colonne).data().toString();
}

} // namespace

// Drives the lemma widgets directly against one small base and one lemmatisation that every slot
// shares.
class TestLemmes : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<test::ScopedWorkDir> m_dir;
    std::unique_ptr<charg1> m_base;
    std::unique_ptr<Lemmatisation> m_lemmes;

  private Q_SLOTS:
    // The cache root is set before the base is loaded and lemmatised, so anything those steps keep
    // under XDG_CACHE_HOME goes to a fixed directory beside the build tree that outlives the work
    // directory.
    void initTestCase() {
        ::setenv("XDG_CACHE_HOME", (std::string(MORVIX_BIN_DIR) + "/../cache-lemmes-tests").c_str(),
                 1);
        m_dir = std::make_unique<test::ScopedWorkDir>();
        m_base = std::make_unique<charg1>();
        QCOMPARE(m_base->ChargeBase(test::buildBase("t", test::cp(kTexte))), 0);
        // Empty options: the result's lemmas are moved out and kept for every slot, and on failure
        // its message is the test's failure text.
        ResultatLemmes r = Lemmatise(*m_base, {});
        QVERIFY2(r.ok(), r.message.c_str());
        m_lemmes = std::move(r.lemmes);
    }
    // Released in the reverse order of creation: the lemmas, then the base, then the work
    // directory.
    void cleanupTestCase() {
        m_lemmes.reset();
        m_base.reset();
        m_dir.reset();
    }

    void dialogue() {
        ui::TFenLemmatisation d;
        QCOMPARE(d.ListCategories()->count(), kNbCategories);
        QVERIFY(d.Categories().empty()); // none ticked: every form
        QVERIFY(!d.LstLangue()->accessibleName().isEmpty());
        QVERIFY(!d.ListCategories()->accessibleName().isEmpty());
        // Set as Verbe then Nom, but read back as Nom then Verbe.
        d.SetCategories({Categorie::Verbe, Categorie::Nom});
        QCOMPARE(d.Categories(), (std::vector<Categorie>{Categorie::Nom, Categorie::Verbe}));
        // Entry 1 of the language list is English, and choosing it both disables the category list
        // and empties the ticked categories.
        d.LstLangue()->setCurrentIndex(1);
        QCOMPARE(d.LangueChoisie(), Langue::Anglais);
        QVERIFY(!d.ListCategories()->isEnabled());
        QVERIFY(d.Categories().empty()); // English has no categories
    }

    // Empty columns until the lemmas come (a click on them asks for them), then the principal
    // reading of each form, and a sort by lemma that keeps the selected form selected.
    void colonnesDuDictionnaire() {
        ui::TFenDicNum fen(*m_base);
        ui::ModeleDico &m = *fen.Modele();
        // Columns 2 and 3 are the lemma and category columns; they stay empty until lemmas are
        // given.
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Lemme"));
        QCOMPARE(m.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Catégorie"));
        const int suis = m.Ligne(m_base->LocFormDic("suis", true));
        QCOMPARE(cellule(m, suis, 2), QString());
        // With no lemmas yet, a click on the lemma column only emits one LemmesDemandes; it does
        // not sort.
        QSignalSpy demandes(&fen, &ui::TFenDicNum::LemmesDemandes);
        fen.ListeFormesColumnClick(ui::ModeleDico::ColLemme);
        QCOMPARE(demandes.count(), 1);
        fen.AttribLemmes(m_lemmes.get());
        QCOMPARE(cellule(m, suis, 2), QStringLiteral("être"));
        QCOMPARE(cellule(m, suis, 3), QStringLiteral("verbe"));
        // The row is selected before sorting so the check below can prove that the selection
        // follows the form "suis" to its new row.
        fen.ListeFormes()->selectRow(suis);
        fen.ListeFormesColumnClick(ui::ModeleDico::ColLemme);
        QCOMPARE(m.TriCourant(), ui::ModeleDico::Tri::Lemme);
        const int ligne = fen.ListeFormes()->selectionModel()->selectedRows().front().row();
        QCOMPARE(cellule(m, ligne, 0), QStringLiteral("suis"));
        // Every pair of neighbouring rows is compared as UTF-8 byte strings over Nbform rows, so
        // each form of the base must have one row.
        for (int r = 1; r < m_base->Nbform(); ++r) {
            QVERIFY(cellule(m, r - 1, 2).toStdString() <= cellule(m, r, 2).toStdString());
        }
        fen.ListeFormesColumnClick(ui::ModeleDico::ColForme);
        QCOMPARE(m.TriCourant(), ui::ModeleDico::Tri::Alphabetique);
    }

    // In English the categories speak English in the dialog and in the dictionary.
    void categoriesEnAnglais() {
        // The catalogues are reloaded after LANGUAGE changes, and the widgets live in a block so
        // they are destroyed before French is restored for later slots.
        qputenv("LANGUAGE", "en");
        ui::RelitCatalogues();
        {
            ui::TFenLemmatisation d;
            QCOMPARE(d.windowTitle(), QStringLiteral("Lemmatise the base"));
            QCOMPARE(d.ListCategories()->item(0)->text(), QStringLiteral("noun"));
            QCOMPARE(d.ListCategories()->item(kNbCategories - 1)->text(),
                     QStringLiteral("proper noun?"));
            ui::TFenDicNum fen(*m_base);
            fen.AttribLemmes(m_lemmes.get());
            const ui::ModeleDico &m = *fen.Modele();
            QCOMPARE(m.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
                     QStringLiteral("Category"));
            QCOMPARE(cellule(m, m.Ligne(m_base->LocFormDic("suis", true)), 3),
                     QStringLiteral("verb"));
            // The selection's category request takes the name shown, or the French one.
            ui::ExecuteurTaches taches;
            const Lemmatisation *lemmes = m_lemmes.get();
            // The source always returns the ready lemmas and has an empty compute function, so no
            // computation can run here.
            ui::TFenSelecFormes sel(*m_base, taches, nullptr,
                                    ui::SourceLemmes{[lemmes] { return lemmes; }, {}});
            // Entry 6 is the category request; the English name and the French one must each find
            // the same two forms.
            sel.LstTypeReq()->setCurrentIndex(6);
            for (const char *nom : {"Pronoun", "pronom"}) {
                // Unticking "add" makes each search replace the selection, so the count measures
                // that search alone.
                sel.ChkAjout()->setChecked(false);
                sel.EdMotif()->setText(QString::fromUtf8(nom));
                sel.BtnRechClick();
                QCOMPARE(sel.Modele()->rowCount(), 2); // Il, Je
            }
        }
        qunsetenv("LANGUAGE");
        ui::RelitCatalogues();
    }

    // "lemme" gathers the forms of a lemma as a group named after it; "catégorie" the forms
    // of a category; the lemmas are computed first when they are missing.
    void requetesDeLaSelection() {
        ui::ExecuteurTaches taches;
        // The first search finds no lemmas and calls the compute function, which counts itself,
        // makes the lemmas available and then runs the continuation it was given.
        int calculs = 0;
        const Lemmatisation *disponibles = nullptr;
        ui::SourceLemmes source{[&] { return disponibles; },
                                [&](std::function<void()> ensuite) {
                                    ++calculs;
                                    disponibles = m_lemmes.get();
                                    ensuite();
                                }};
        ui::TFenSelecFormes fen(*m_base, taches, nullptr, source);
        // Seven request types; entry 5 is the lemma request.
        QCOMPARE(fen.LstTypeReq()->count(), 7);
        fen.LstTypeReq()->setCurrentIndex(5);
        fen.EdMotif()->setText(QStringLiteral("être"));
        fen.BtnRechClick();
        QCOMPARE(calculs, 1);
        QCOMPARE(fen.EdNomGrp()->text(), QStringLiteral("être"));
        QStringList formes;
        for (int r = 0; r < fen.Modele()->rowCount(); ++r) {
            formes << cellule(*fen.Modele(), r, 0);
        }
        // Only the set of forms matters, so the rows are sorted before they are compared.
        formes.sort();
        QCOMPARE(formes, QString::fromUtf8("est|suis|était").split(QLatin1Char('|')));
        fen.ChkAjout()->setChecked(false);
        fen.LstTypeReq()->setCurrentIndex(6);
        fen.EdMotif()->setText(QStringLiteral("pronom"));
        fen.BtnRechClick();
        // The lemmas are now available, so the category search runs without a second computation.
        QCOMPARE(calculs, 1);
        QCOMPARE(fen.Modele()->rowCount(), 2); // Il, Je
    }

    // The whole flow: the dialog's categories, the job, the files, the question, the opening.
    void lemmatiseEtOuvre() {
        // The simulated user answers Yes to the question and accepts the dialog after ticking only
        // Nom and Verbe.
        test::Utilisateur utilisateur;
        utilisateur.reponse = QMessageBox::Yes;
        utilisateur.dialogue = [](QDialog &d) {
            static_cast<ui::TFenLemmatisation &>(d).SetCategories(
                {Categorie::Nom, Categorie::Verbe});
            return int(QDialog::Accepted);
        };
        ui::TFenPrinc fen;
        // "t.par" was written into the work directory by initTestCase.
        QVERIFY(fen.OuvreBase(QStringLiteral("t.par")));
        fen.LemmatiseBase();
        // The lemmatisation runs as a job, so the files and the new base exist only after the
        // wait.
        fen.Taches().Attend();
        QVERIFY(test::fileExists("t.lem.par"));
        QVERIFY(test::fileExists("t.lem.origine"));
        QVERIFY(fen.Base() != nullptr);
        QCOMPARE(fen.Base()->NomBase(), std::string("t.lem"));
        // The expected count is the number of occurrences of the shared lemmatisation whose
        // category is Nom or Verbe; each true comparison adds 1.
        int32_t gardees = 0;
        for (Categorie c : m_lemmes->CategoriesOccurrences()) {
            gardees += c == Categorie::Nom || c == Categorie::Verbe;
        }
        QCOMPARE(fen.Base()->Nbocc(), gardees);
    }
};

MORVIX_TEST_FENETRE(TestLemmes)

#include "TestLemmes.moc"

// The classification window and dialog: a click on a class shows its profile and typical
// segments, the picture as SVG, the report's page and image, the base of the classes, and
// the main window's command from the dialog to the window.
#include "TestSupport.h"
#include "UiTestSupport.h"

#include "ExportImage.h"
#include "base/charg1.h"
#include "classification/BaseClasses.h"
#include "classification/ModeleProfil.h"
#include "classification/TFenClassification.h"
#include "classification/TFenParamClassification.h"
#include "classification/VueClassification.h"
#include "mainwindow/TFenPrinc.h"
#include "report/Rapport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

using namespace morvix;

namespace {

// Sentences of six words from one of three vocabularies in turn, the key "v" naming it.
std::string texte() {
    // Each pass takes vocabulary s % 3, so "a", "b" and "c" get 30 sentences each. For s = 0, the
    // six numbers (0*5 + w*7) % 13 are 0 7 1 8 2 9, giving "<v=a> a0 a7 a1 a8 a2 a9.".
    std::string t;
    for (int s = 0; s < 90; ++s) {
        const char v = static_cast<char>('a' + s % 3);
        t += std::string("<v=") + v + ">";
        for (int w = 0; w < 6; ++w)
            t += std::string(" ") + v + std::to_string((s * 5 + w * 7) % 13);
        t += ".\n";
    }
    return t;
}

// A length of 6 matches the six words of each sentence from texte, and 3 classes match its three
// vocabularies. initTestCase checks that exactly three classes come out of these options.
OptionsClassification options() {
    OptionsClassification o;
    o.longueur = 6;
    o.classes = 3;
    return o;
}

} // namespace

// The base is loaded and classified once in initTestCase and shared by every slot. Each slot
// builds its own windows over that shared result.
class TestFenClassification : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<test::ScopedWorkDir> m_dir;
    std::unique_ptr<charg1> m_base;
    // Held as shared and const so that each window built by fenetre can take it without
    // recomputing the classification.
    std::shared_ptr<const ResultatClassification> m_resultat;
    // The work directory joined to the file name that buildBase returns. The main window opens the
    // base from this path in commande.
    std::string m_par;

    // The report pointer is captured by value and handed back by the lambda, so it may be null
    // when no report is wanted. ouvre receives the path when the base of the classes is opened.
    // The fixed size and show() give the view a real width, which choixDeClasse turns into click
    // coordinates.
    std::unique_ptr<ui::TFenClassification> fenetre(Rapport *rapport,
                                                    std::function<void(const QString &)> ouvre,
                                                    ResultatBaseClasses b = {}) {
        auto fen = std::make_unique<ui::TFenClassification>(
            *m_base, m_resultat, std::move(b), [rapport] { return rapport; }, std::move(ouvre));
        fen->resize(900, 700);
        fen->show();
        return fen;
    }

  private Q_SLOTS:
    void initTestCase() {
        m_dir = std::make_unique<test::ScopedWorkDir>();
        ::setenv("TEMP", m_dir->path().c_str(), 1);
        m_par = m_dir->path() + "/" + test::buildBase("c", texte());
        m_base = std::make_unique<charg1>();
        // ChargeBase returns 0 when the base loads.
        QCOMPARE(m_base->ChargeBase(m_par), 0);
        m_resultat = std::make_shared<ResultatClassification>(ClasseSegments(*m_base, options()));
        QCOMPARE(m_resultat->nbClasses, 3);
    }
    void cleanupTestCase() {
        // Released in reverse order of creation, since the result was computed from the base and
        // the base lives in the directory.
        m_resultat.reset();
        m_base.reset();
        m_dir.reset();
    }

    // The options of the dialog, and their limits.
    void dialogue() {
        ui::TFenParamClassification d(*m_base);
        QCOMPARE(d.windowTitle(), QStringLiteral("Classification des segments de texte"));
        const OptionsClassification defaut = d.Options();
        QCOMPARE(defaut.longueur, 40);
        QCOMPARE(defaut.classes, 10);
        QCOMPARE(defaut.minSegments, 3);
        QCOMPARE(defaut.tailleMin, 10);
        QCOMPARE(defaut.cleUnite, -1);
        // One entry per key plus one more, which goes with the default cleUnite of -1.
        QCOMPARE(d.ComboUnite()->count(), m_base->Nbcle() + 1);
        QCOMPARE(d.SpinClasses()->minimum(), 1);
        OptionsClassification o = options();
        // Key codes are counted after all the forms and punctuation articles.
        o.cleUnite = m_base->Nbform() + m_base->Nbartponct(); // the key "v"
        d.MontreOptions(o);
        QCOMPARE(d.ComboUnite()->currentText(), QStringLiteral("v"));
        QCOMPARE(d.Options().longueur, 6);
        QCOMPARE(d.Options().cleUnite, o.cleUnite);
        // Every form is active unless categories are asked for: then the four lexical ones.
        QVERIFY(d.Categories().empty());
        // Checking the group is what turns category filtering on.
        d.GroupeCategories()->setChecked(true);
        QCOMPARE(d.Categories(), (std::vector<Categorie>{Categorie::Nom, Categorie::Verbe,
                                                         Categorie::Adjectif, Categorie::Adverbe}));
        d.MontreCategories({Categorie::NomPropre});
        QCOMPARE(d.Categories(), std::vector<Categorie>{Categorie::NomPropre});
        QVERIFY(d.CaseCategorie(Categorie::NomPropre)->isChecked());
        // Every spin box and combo box must carry an accessible name. The object name is printed
        // so a failure names the widget.
        for (QWidget *w : d.findChildren<QWidget *>())
            if (qobject_cast<QSpinBox *>(w) || qobject_cast<QComboBox *>(w))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }

    // A click on a class's column, and the arrow keys, show that class.
    void choixDeClasse() {
        auto fen = fenetre(nullptr, {});
        ui::ModeleProfil *profil = static_cast<ui::ModeleProfil *>(fen->ListeProfil()->model());
        // Classes are numbered from 1, while profils and effectifs are indexed from 0. So class 1
        // uses profils[0] and class 2 uses effectifs[1].
        QCOMPARE(profil->Classe(), 1);
        QCOMPARE(profil->rowCount(), static_cast<int>(m_resultat->profils[0].size()));
        ui::VueClassification *vue = fen->Vue();
        const int x = vue->width() / 2; // the middle column
        // With three columns laid out by the dendrogram, the middle of the view falls in class 2.
        QCOMPARE(ui::ClasseEnX(DisposeDendrogramme(*m_resultat), vue->width(), x), 2);
        QTest::mouseClick(vue, Qt::LeftButton, {}, QPoint(x, vue->height() / 2));
        QCOMPARE(profil->Classe(), 2);
        QCOMPARE(fen->ListeSegments()->model()->rowCount(), m_resultat->effectifs[1]);
        QVERIFY(fen->findChild<QLabel *>(QStringLiteral("LbClasse"))
                    ->text()
                    .startsWith(QStringLiteral("Classe 2 : 30 segments")));
        vue->setFocus();
        QTest::keyClick(vue, Qt::Key_Right);
        QCOMPARE(profil->Classe(), 3);
        QTest::keyClick(vue, Qt::Key_Right);
        // Right on the last class stays there; there is no wrap to class 1.
        QCOMPARE(profil->Classe(), 3);
        QTest::keyClick(vue, Qt::Key_Left);
        QCOMPARE(profil->Classe(), 2);
        // The class's vocabulary tag is in its profile.
        bool balise = false;
        // Each class is held together by one vocabulary, so its tag such as "v=b" must show up
        // among the profile's elements.
        for (int r = 0; r < profil->rowCount(); ++r)
            balise |= profil->index(r, ui::ModeleProfil::ColElement)
                          .data()
                          .toString()
                          .startsWith(QStringLiteral("v="));
        QVERIFY(balise);
    }

    // The picture as SVG holds every class's box; the report gets a page and an image.
    void imageEtRapport() {
        Rapport rapport(nullptr, m_base.get());
        auto fen = fenetre(&rapport, {});
        const QString svg = QString::fromStdString(m_dir->path() + "/d.svg");
        QString erreur;
        const ui::DessinExport d = fen->Vue()->Dessin();
        // On failure, erreur holds the reason, which becomes the failure message.
        QVERIFY2(ui::EnregistreDessin(svg, d.taille(), d.dessine, 0, &erreur), qPrintable(erreur));
        const std::string contenu = test::readFile(svg.toStdString());
        for (const char *classe : {"Classe 1", "Classe 2", "Classe 3"})
            QVERIFY2(contenu.find(classe) != std::string::npos, classe);
        fen->AjouteAuRapport();
        // Two entries: first the HTML page, then the picture. Each entry's index points into
        // Fichiers.
        QCOMPARE(rapport.Entrees().size(), size_t(2));
        const std::string page =
            test::readFile(rapport.Dossier() +
                           rapport.Fichiers()[static_cast<size_t>(rapport.Entrees()[0].index)]);
        QVERIFY(page.find("<h3>Classe 3</h3>") != std::string::npos);
        QVERIFY(rapport.Fichiers()[static_cast<size_t>(rapport.Entrees()[1].index)].find(".jpg") !=
                std::string::npos);
    }

    // "Ouvrir la base des classes" opens the base written, or says why there is none.
    void baseDesClasses() {
        // Records the messages shown to the user while it lives, so only this slot's messages are
        // counted.
        test::Utilisateur utilisateur;
        QString ouverte;
        const ResultatBaseClasses b = EcritBaseClasses(*m_base, *m_resultat);
        QVERIFY(b.ok);
        auto fen = fenetre(
            nullptr, [&ouverte](const QString &par) { ouverte = par; }, b);
        fen->BtnOuvrirBase()->click();
        QCOMPARE(ouverte, QString::fromStdString(b.cheminPar));
        // A default result that only carries a message stands for a write that failed.
        ResultatBaseClasses manquee;
        manquee.message = "disque plein";
        ouverte.clear();
        auto sans = fenetre(
            nullptr, [&ouverte](const QString &par) { ouverte = par; }, manquee);
        sans->BtnOuvrirBase()->click();
        // The callback is not called; instead exactly one message repeats the reason.
        QVERIFY(ouverte.isEmpty());
        QCOMPARE(utilisateur.messages.size(), size_t(1));
        QVERIFY(utilisateur.messages[0].texte.contains(QStringLiteral("disque plein")));
    }

    // The command: the dialog, the job, then the window over the new result and the base of
    // the classes beside the base.
    void commande() {
        test::Utilisateur utilisateur;
        // Answers the modal parameter dialog by loading the same options as initTestCase and
        // accepting. This is why the new result can be compared with m_resultat.
        utilisateur.dialogue = [](QDialog &d) {
            auto &p = static_cast<ui::TFenParamClassification &>(d);
            p.MontreOptions(options());
            return static_cast<int>(QDialog::Accepted);
        };
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(QString::fromStdString(m_par)));
        QVERIFY(fen.Bouton("BtnClassif")->isEnabled());
        QVERIFY(!fen.Bouton("BtnClassif")->accessibleName().isEmpty());
        fen.BtnClassifClick();
        // The classification runs as a job; waiting lets the window and the written base appear
        // before they are checked.
        fen.Taches().Attend();
        QCOMPARE(utilisateur.dialoguesModaux, 1);
        const auto fenetres = fen.findChildren<ui::TFenClassification *>();
        QCOMPARE(fenetres.size(), 1);
        QCOMPARE(fenetres[0]->Resultat().classes, m_resultat->classes);
        // "c" is the name given to buildBase, so the base of the classes sits beside c's own
        // files.
        QVERIFY(test::fileExists(m_dir->path() + "/c.classes.par"));
        QVERIFY(utilisateur.messages.empty());
    }
};

MORVIX_TEST_FENETRE(TestFenClassification)
#include "TestFenClassification.moc"

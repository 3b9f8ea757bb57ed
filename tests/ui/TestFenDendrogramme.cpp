// The clustering's dendrogram window: the cut moved by the number of classes and by the
// mouse, the classes' parts ticked, the merges table, the picture; and the partition window
// offering the analysis the clustering needs.
#include "PartitionsUiSupport.h"

#include "ExportImage.h"
#include "ExportTableau.h"
#include "afc/TFenDendrogramme.h"
#include "afc/VueDendrogramme.h"
#include "base/charg1.h"
#include "partitions/Partition.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace morvix;

namespace {

// Parts a0 … a3: a0 with a2, a1 with a3, then the two pairs.
const char *const kCah = "Fusions\n   Noeud   Aine  Cadet  Effectif        Indice\n"
                         "       4      0      2         2      1.000000\n"
                         "       5      1      3         2      2.000000\n"
                         "       6      4      5         4     10.000000\n";

ResultatCah cah() {
    ResultatCah r;
    std::string erreur;
    if (!AnalyseCah(kCah, r, erreur))
        qFatal("%s", erreur.c_str());
    return r;
}

} // namespace

class TestFenDendrogramme : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<test::ScopedWorkDir> m_dir;
    std::unique_ptr<charg1> m_base;
    std::unique_ptr<Partition> m_partition;

  private Q_SLOTS:
    void initTestCase() {
        m_dir = std::make_unique<test::ScopedWorkDir>();
        m_base = std::make_unique<charg1>();
        QCOMPARE(m_base->ChargeBase(test::buildBase("cah", test::texteQuatreParties())), 0);
        m_partition = std::make_unique<Partition>(*m_base, Partition::CodeCle(*m_base, "t"));
        QCOMPARE(m_partition->NbParties, 4);
    }
    void cleanupTestCase() {
        m_partition.reset();
        m_base.reset();
        m_dir.reset();
    }

    // The suggested cut makes the two pairs; typing 3 classes moves the cut, a click on the
    // tree moves it back; the class list follows; a class's parts are ticked alone.
    void coupeEtClasses() {
        ui::TFenDendrogramme fen(*m_partition, cah(), {});
        fen.resize(700, 500);
        fen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fen));
        ui::VueDendrogramme *vue = fen.Vue();
        QCOMPARE(fen.NbClasses()->value(), 2);
        QCOMPARE(vue->Classes(), (std::vector<int32_t>{0, 0, 1, 1}));
        QCOMPARE(fen.ChoixClasse()->count(), 2);

        fen.NbClasses()->setValue(3);
        QCOMPARE(vue->NbClasses(), 3);
        QCOMPARE(fen.ChoixClasse()->count(), 3);

        const int x = static_cast<int>(vue->PixelHauteur(6.0));
        QTest::mouseClick(vue, Qt::LeftButton, {}, QPoint(x, vue->height() / 2));
        QCOMPARE(vue->NbClasses(), 2);
        QCOMPARE(fen.NbClasses()->value(), 2);
        QTest::keyClick(vue, Qt::Key_Right); // the keyboard moves it too
        QVERIFY(vue->Coupe() > 6.0);

        m_partition->Cochee.assign(4, true);
        m_partition->Selec.assign(4, true);
        fen.CocheClasse(1); // parts a1 and a3
        QCOMPARE(m_partition->Cochee, (std::vector<bool>{false, true, false, true}));
        QCOMPARE(m_partition->Selec, (std::vector<bool>{false, true, false, true}));
        m_partition->Cochee.assign(4, true);
        m_partition->Selec.assign(4, false);
    }

    // The merges as a table with the parts' names; the picture holds every name.
    void tableEtImage() {
        ui::TFenDendrogramme fen(*m_partition, cah(), {});
        fen.resize(700, 500);
        fen.show();
        QCOMPARE(fen.Table()->model()->rowCount(), 3);
        const QString tsv = ui::TexteTableau(*fen.Table()->model(), {}, ui::FormatTableau::Tsv);
        QVERIFY2(tsv.contains(QStringLiteral("4\ta0\ta2\t2\t1.000000")), qPrintable(tsv));
        QVERIFY(tsv.contains(QStringLiteral("6\tNœud 4\tNœud 5\t4\t10.000000")));

        const QString svg = QString::fromStdString(m_dir->path() + "/cah.svg");
        QString erreur;
        const ui::DessinExport d = fen.Vue()->Dessin();
        QVERIFY(ui::EnregistreDessin(svg, d.taille(), d.dessine, 0, &erreur));
        const std::string contenu = test::readFile(svg.toStdString());
        for (const char *nom : {"a0", "a1", "a2", "a3"})
            QVERIFY2(contenu.find(nom) != std::string::npos, nom);
        for (QWidget *w :
             {static_cast<QWidget *>(fen.NbClasses()), static_cast<QWidget *>(fen.ChoixClasse()),
              static_cast<QWidget *>(fen.Table()), static_cast<QWidget *>(fen.Vue())})
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));

        // The tree's context menu saves the picture and the merges as CSV.
        QCOMPARE(fen.Vue()->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(fen.Vue()->actions().size(), 2);
        QVERIFY(fen.Vue()->actions().contains(fen.ActionDonnees()));
        test::Utilisateur u;
        u.fichierEnregistrement = QString::fromStdString(m_dir->path() + "/fusions.csv");
        fen.ActionDonnees()->trigger();
        QVERIFY(u.messages.empty());
        const std::string csv = test::readFile(u.fichierEnregistrement.toStdString());
        QVERIFY2(csv.find("4,0,a0,2,a2,2,1\r\n") != std::string::npos, csv.c_str());
        QVERIFY2(csv.find("6,4,,5,,4,10\r\n") != std::string::npos, csv.c_str());
    }

    // "CAH" with no map of the partition open says an analysis is needed and offers it;
    // declined, nothing runs and nothing opens.
    void analyseNecessaire() {
        test::Utilisateur u;
        u.reponse = QMessageBox::No;
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(QString::fromStdString(m_dir->path() + "/cah.par")));
        ui::TFenStatPart *f = test::ouvrePartition(fen, u, QStringLiteral("t"));
        QVERIFY(f != nullptr);
        f->BtnCAHClick();
        QCOMPARE(u.messages.size(), 1u);
        QVERIFY(u.messages[0].texte.contains(QStringLiteral("analyse des correspondances")));
        QVERIFY(fen.findChildren<ui::TFenDendrogramme *>().isEmpty());
        QVERIFY(!fen.Taches().Occupe());
    }
};

MORVIX_TEST_FENETRE(TestFenDendrogramme)
#include "TestFenDendrogramme.moc"

// Data for other tools from the windows: a chart's data as CSV (the curve the core computed),
// the partition window's lexical table as Matrix Market (the core's own file), and the
// corpus dialog's import options (a table read by its named column, TEI parts).
#include "PartitionsUiSupport.h"

#include "ExportDonnees.h"
#include "VueGraphique.h"
#include "base/charg1.h"
#include "dictionary/Pareto.h"
#include "dictionary/TFenZipf.h"
#include "exportation/DonneesGraphiques.h"
#include "exportation/TableLexicale.h"
#include "partitions/Partition.h"
#include "report/TFenCreerCorpus.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace morvix;

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

} // namespace

class TestExportsDonnees : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The CSV behind the Pareto chart holds the core's curve point for point.
    void donneesPareto() {
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        charg1 base;
        QCOMPARE(base.ChargeBase(test::buildBase("p", "<t=a> de de de le chat\n<t=b> de le\n")), 0);
        Partition t(base, Partition::CodeCle(base, "t"));
        ui::TFenZipf fen(t, [] { return nullptr; });
        fen.setAttribute(Qt::WA_DeleteOnClose, false);
        u.fichierEnregistrement = q(dir.path() + "/pareto.csv");
        fen.Vue()->ActionDonnees()->trigger();
        const CourbePareto courbe = CalculePareto(t);
        SerieXY attendue{"a, b", {}};
        for (const PointCourbe &p : courbe.Points) {
            attendue.points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
        }
        const std::string csv = test::readFile("pareto.csv");
        QCOMPARE(csv.substr(csv.find("\r\n")),
                 CsvSeriesXY({attendue}, "x", "y")
                     .substr(CsvSeriesXY({attendue}, "x", "y").find("\r\n")));
        QVERIFY(csv.find("\"a, b\",") != std::string::npos);
    }

    // "Tableau..." in the partition window writes the same Matrix Market files as the core.
    void tableLexicale() {
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        const QString base =
            q(dir.path() + "/" + test::buildBase("parts", test::texteQuatreParties()));
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(base));
        ui::TFenStatPart *f = test::ouvrePartition(fen, u, QStringLiteral("t"));
        QVERIFY(f != nullptr);
        u.fichierEnregistrement = q(dir.path() + "/fen.mtx");
        f->findChild<QPushButton *>(QStringLiteral("BtnTableLexicale"))->click();
        fen.Taches().Attend();
        QVERIFY(u.messages.empty());
        charg1 b;
        QCOMPARE(b.ChargeBase(base.toStdString()), 0);
        const Partition p(b, Partition::CodeCle(b, "t"));
        std::string erreur;
        QVERIFY(EcritMatrixMarket(ConstruitTableLexicale(p, 1, false), "ref", erreur));
        for (const char *suffixe : {".mtx", ".lignes.txt", ".colonnes.txt"}) {
            QCOMPARE(test::readFile(std::string("fen") + suffixe),
                     test::readFile(std::string("ref") + suffixe));
        }
    }

    // The dialog's options reach the readers: a table by its named column, TEI front kept.
    void optionsImport() {
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        test::writeFile("t.csv", "id;discours\n1;un\n");
        test::writeFile("d.xml", "<TEI><text><front><p>avant</p></front><body><p>corps</p></body>"
                                 "</text></TEI>");
        ui::TFenCreerCorpus dlg;
        dlg.AjouteFichiers({q(dir.path() + "/t.csv"), q(dir.path() + "/d.xml")});
        QCOMPARE(dlg.LVFiles()->model()->index(0, 2).data().toString(), QStringLiteral("Tableau"));
        QCOMPARE(dlg.LVFiles()->model()->index(1, 2).data().toString(), QStringLiteral("TEI"));
        dlg.EdColonne()->setText(QStringLiteral("discours"));
        dlg.ChkTeiFront()->setChecked(true);
        u.fichierEnregistrement = q(dir.path() + "/corpus.txt");
        dlg.BtnSaveClick();
        dlg.Taches().Attend();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(test::readFile("corpus.txt"), std::string("<titre=t>\r\n<id=1>\r\nun\r\n\r\n"
                                                           "<titre=d>\r\navant\r\ncorps\r\n\r\n"));
    }
};

MORVIX_TEST_FENETRE(TestExportsDonnees)
#include "TestExportsDonnees.moc"

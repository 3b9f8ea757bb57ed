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
#include "groups/Tgen.h"
#include "lemmes/ListeCategories.h"
#include "partitions/Partition.h"
#include "partitions/TFenTableLexicale.h"
#include "report/TFenCreerCorpus.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cstdlib>

using namespace morvix;

namespace {

// Short form of QString::fromStdString, which reads the bytes as UTF-8.
QString q(const std::string &s) { return QString::fromStdString(s); }

} // namespace

class TestExportsDonnees : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The CSV behind the Pareto chart holds the core's curve point for point.
    void donneesPareto() {
        // Part a holds "de" three times, "le" and "chat"; part b holds "de" and "le".
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        charg1 base;
        QCOMPARE(base.ChargeBase(test::buildBase("p", "<t=a> de de de le chat\n<t=b> de le\n")), 0);
        Partition t(base, Partition::CodeCle(base, "t"));
        ui::TFenZipf fen(t, [] { return nullptr; });
        // Turned off so that any close of the window cannot delete this object, which lives on the
        // stack.
        fen.setAttribute(Qt::WA_DeleteOnClose, false);
        // The path that the save dialog answers with when the action asks where to write.
        u.fichierEnregistrement = q(dir.path() + "/pareto.csv");
        fen.Vue()->ActionDonnees()->trigger();
        // The expected series comes from the core's own curve; its name "a, b" joins the parts'
        // values.
        const CourbePareto courbe = CalculePareto(t);
        SerieXY attendue{"a, b", {}};
        for (const PointCourbe &p : courbe.Points) {
            attendue.points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
        }
        const std::string csv = test::readFile("pareto.csv");
        // Both texts are compared from their first CRLF onward, so the header lines are skipped
        // and every data row must match exactly.
        QCOMPARE(csv.substr(csv.find("\r\n")),
                 CsvSeriesXY({attendue}, "x", "y")
                     .substr(CsvSeriesXY({attendue}, "x", "y").find("\r\n")));
        // The series name holds a comma, so the CSV must quote it.
        QVERIFY(csv.find("\"a, b\",") != std::string::npos);
    }

    // "Tableau..." in the partition window writes the same Matrix Market files as the core.
    void tableLexicale() {
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        // The base is built inside the work folder from the four-part sample text.
        const QString base =
            q(dir.path() + "/" + test::buildBase("parts", test::texteQuatreParties()));
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(base));
        ui::TFenStatPart *f = test::ouvrePartition(fen, u, QStringLiteral("t"));
        QVERIFY(f != nullptr);
        u.fichierEnregistrement = q(dir.path() + "/fen.mtx");
        // Every dialog is accepted as it stands, so the table is written with the dialog's default
        // choices.
        u.dialogue = [](QDialog &) { return int(QDialog::Accepted); };
        f->findChild<QPushButton *>(QStringLiteral("BtnTableLexicale"))->click();
        // The export runs as a task; waiting here keeps the files from being read before they are
        // written.
        fen.Taches().Attend();
        QVERIFY(u.messages.empty());
        // The base is loaded again from its file and the reference table is built with empty
        // options, then written under the prefix "ref".
        charg1 b;
        QCOMPARE(b.ChargeBase(base.toStdString()), 0);
        const Partition p(b, Partition::CodeCle(b, "t"));
        std::string erreur;
        QVERIFY(EcritMatrixMarket(ConstruitTableLexicale(p, {}), "ref", erreur));
        // Matrix Market output is three files per prefix, and each must be byte for byte the same
        // as its reference.
        for (const char *suffixe : {".mtx", ".lignes.txt", ".colonnes.txt"}) {
            QCOMPARE(test::readFile(std::string("fen") + suffixe),
                     test::readFile(std::string("ref") + suffixe));
        }
    }

    // With the lemmas ticked (computed first), one category and a group of the queue ticked, the
    // CSV is the core's table of the same choices.
    void tableLexicaleLemmesEtGroupes() {
        ::setenv("XDG_CACHE_HOME", (std::string(MORVIX_BIN_DIR) + "/../cache-lemmes-tests").c_str(),
                 1);
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        // "chats" and "chat" appear twice in part a and "chats" once in part b, which gives the
        // row "chat,2,1" checked below.
        const QString base = q(dir.path() + "/" +
                               test::buildBase("l", "<t=a> Les chats mangent. Le chat dort.\n"
                                                    "<t=b> Il mange, les chats dorment.\n"));
        ui::TFenPrinc fen;
        QVERIFY(fen.OuvreBase(base));
        const std::vector<int32_t> membres{0, 1};
        // A group of codes 0 and 1 is added to the main window before the partition window opens,
        // so the table dialog can list it.
        fen.AjouteTgen(std::make_unique<Tgen>(fen.Base(), membres, "g"));
        ui::TFenStatPart *f = test::ouvrePartition(fen, u, QStringLiteral("t"));
        QVERIFY(f != nullptr);
        // The lemmas are not computed yet; the export must compute them, which is checked after
        // it.
        QVERIFY(fen.Lemmes() == nullptr);
        bool groupeCoche = false;
        // Only the table dialog is accepted, any other dialog is rejected; it records whether the
        // queue's group (index 0) is ticked by default, then ticks the lemmas and keeps nouns
        // alone.
        u.dialogue = [&groupeCoche](QDialog &d) {
            auto *t = qobject_cast<ui::TFenTableLexicale *>(&d);
            if (t == nullptr) {
                return int(QDialog::Rejected);
            }
            groupeCoche = t->Groupes() == std::vector<size_t>{0};
            t->ChkLemmes()->setChecked(true);
            ui::CocheCategories(*t->ListCategories(), {Categorie::Nom});
            return int(QDialog::Accepted);
        };
        u.fichierEnregistrement = q(dir.path() + "/l.csv");
        f->findChild<QPushButton *>(QStringLiteral("BtnTableLexicale"))->click();
        fen.Taches().Attend();
        QVERIFY(u.messages.empty());
        QVERIFY(groupeCoche);
        QVERIFY(fen.Lemmes() != nullptr);
        const std::string csv = test::readFile("l.csv");
        // The header line is "lemme" followed by one column for each part.
        QCOMPARE(csv.substr(0, csv.find("\r\n")), std::string("lemme,a,b"));
        QVERIFY(csv.find("\r\nchat,2,1\r\n") != std::string::npos);
        // "manger" is a verb, so keeping only nouns must drop it.
        QVERIFY(csv.find("manger") == std::string::npos);

        // The reference uses a reloaded base, the same group members, the lemmas the window
        // computed and the noun category, and it must equal the whole CSV.
        charg1 b;
        QCOMPARE(b.ChargeBase(base.toStdString()), 0);
        const Partition p(b, Partition::CodeCle(b, "t"));
        const Tgen g(&b, membres, "g");
        OptionsTableLexicale options;
        options.lemmes = fen.Lemmes();
        options.categories = {Categorie::Nom};
        options.groupes = {&g};
        QCOMPARE(csv, TexteTableLexicale(ConstruitTableLexicale(p, options), FormatTableau::Csv));
    }

    // The dialog's options reach the readers: a table by its named column, TEI front kept.
    void optionsImport() {
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        // A semicolon table whose text column is named "discours".
        test::writeFile("t.csv", "id;discours\n1;un\n");
        // A TEI file with both a front and a body paragraph.
        test::writeFile("d.xml", "<TEI><text><front><p>avant</p></front><body><p>corps</p></body>"
                                 "</text></TEI>");
        ui::TFenCreerCorpus dlg;
        dlg.AjouteFichiers({q(dir.path() + "/t.csv"), q(dir.path() + "/d.xml")});
        // Column 2 shows the format found for each file: the table first, then the TEI.
        QCOMPARE(dlg.LVFiles()->model()->index(0, 2).data().toString(), QStringLiteral("Tableau"));
        QCOMPARE(dlg.LVFiles()->model()->index(1, 2).data().toString(), QStringLiteral("TEI"));
        dlg.EdColonne()->setText(QStringLiteral("discours"));
        dlg.ChkTeiFront()->setChecked(true);
        u.fichierEnregistrement = q(dir.path() + "/corpus.txt");
        // Saving runs on the dialog's tasks; the result is read only after they finish.
        dlg.BtnSaveClick();
        dlg.Taches().Attend();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Each file opens with <titre=name> taken from its file name; the table row adds <id=1>
        // before its "discours" text, the TEI front paragraph comes before the body, and every
        // file ends with a blank line.
        QCOMPARE(test::readFile("corpus.txt"), std::string("<titre=t>\r\n<id=1>\r\nun\r\n\r\n"
                                                           "<titre=d>\r\navant\r\ncorps\r\n\r\n"));
    }
};

MORVIX_TEST_FENETRE(TestExportsDonnees)
#include "TestExportsDonnees.moc"

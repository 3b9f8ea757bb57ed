// The report pages' own texts follow the interface's language: every page type built under
// LANGUAGE=en keeps no French heading, column title or date, and the French pages the
// windows write are byte for byte those of the command line.
#include "Traduction.h"
#include "UiTestSupport.h"

#include "TestSupport.h"
#include "afc/TListePoints.h"
#include "afc/TableFacteurs.h"
#include "base/charg1.h"
#include "classification/Classification.h"
#include "classification/TablesClassification.h"
#include "concordance/ConcordanceDocuments.h"
#include "cooccurrences/PageCooccurrences.h"
#include "partitions/CalcSpecTot.h"
#include "partitions/PagesPartition.h"
#include "partitions/Partition.h"
#include "partitions/TableSpec.h"
#include "report/ProvenanceRapport.h"
#include "report/Rapport.h"
#include "report/RapportOutils.h"
#include "report/TextesRapport.h"
#include "sections/RapportCarte.h"
#include "segments/ListeSegments.h"
#include "segments/SegRep.h"

#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace morvix;

namespace {

// 9 December 2026, 08:05 UTC: a Wednesday.
std::time_t dateFixe() {
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give December 2026; timegm reads
    // the fields as UTC, whatever TZ is.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 9;
    tm.tm_hour = 8;
    tm.tm_min = 5;
    return ::timegm(&tm);
}

// Every page type built from the sample base, by name.
std::vector<std::pair<std::string, std::string>> pages(const charg1 &base, const Partition &p,
                                                       const ResultatClassification &classes) {
    // One fixed time for every page, so that two builds of the pages can be compared byte for
    // byte.
    const std::time_t t = dateFixe();
    // The key's written form; several pages get a pointer to it to print the partition line.
    const std::string cle = base.RetourneGraphie(p.Cle, false);
    std::vector<std::pair<std::string, std::string>> v;
    v.emplace_back("entete", EnteteRapport("s", &cle, t));

    // One heading for the part "Voltaire" followed by one context line around the pole "Zadig".
    DocumentConcordance doc;
    ElementDocument entete;
    entete.entete = true;
    entete.libelle = "Voltaire";
    entete.nombre = 1;
    doc.Ajoute(entete);
    ElementDocument ligne;
    ligne.ligne = {0, "il y avait", "Zadig", "jeune"};
    doc.Ajoute(ligne);
    doc.nbOccurrences = 1;
    InfoPageConcordance info;
    info.nomBase = "s";
    info.nomPole = "Zadig";
    info.cle = &cle;
    info.date = t;
    // Each of the three sort directions gives its own page and its own entry title, so each
    // phrasing is checked.
    for (int32_t sens : {kTriAvant, kTriAucun, kTriApres}) {
        info.sens = sens;
        v.emplace_back("concordance", PageHtmlConcordance(doc, info));
        v.emplace_back("titre concordance", TitreEntreeConcordance("Zadig", sens));
    }
    v.emplace_back("inventaire", PageHtmlInventaire(doc, info));
    v.emplace_back("ligne", LigneAffichage(entete).texte);
    v.emplace_back("rtf", DocumentRtf(doc, 0));

    // A store with one repeated segment, "il y" seen twice, fills one row of the segment table.
    SegRep store(&base, {});
    Segment s;
    s.Formes = {base.LocFormDic("il", true), base.LocFormDic("y", true)};
    s.Frq = 2;
    store.Segs.push_back(s);
    v.emplace_back("segments", PageHtmlSegments(store, "SR", t));

    v.emplace_back("pclc", PagePCLC(p, "PCLC"));
    TableSpec table(std::make_unique<CalcSpecTot>(p, nullptr));
    table.SetLignes({base.LocFormDic("Zadig", true)});
    v.emplace_back("tableau", PageTableSpec(table, "T"));
    EntetePageSpec e{"Specifs", "s", &cle, "Voltaire", t};
    v.emplace_back("liste", PageSpecGrp(base, {{base.LocFormDic("Zadig", true), 3, 2, 5}}, e));

    // Every optional setting is switched on so that the page writes its window, delimiter,
    // frontier, negative and non-specific lines.
    OptionsCooccurrences o;
    o.fenetre = 5;
    o.phrase = true;
    o.clesFrontiere = {p.Cle};
    o.negatifs = true;
    o.nonSpecifiques = true;
    v.emplace_back("cooccurrences",
                   PageHtmlCooccurrences(base, ResultatCooccurrences{}, o, {"s", "Zadig", t}));

    // Without typical segments: their texts are the corpus's French.
    v.emplace_back("classification", PageClassification(base, classes, "CDH", 0));

    // With one factor, titles are asked for columns 0 to 2.
    TListePoints points;
    points.NbFact = 1;
    for (int32_t c = 0; c < 3; ++c)
        v.emplace_back("facteurs", TitreColonneFacteurs(points, c));
    v.emplace_back("histogramme", CommentaireImageAfc(p, "AFC", true, t));
    v.emplace_back("image afc", CommentaireImageAfc(p, "AFC", false, t));
    const std::string groupe = "G";
    v.emplace_back("carte", CommentaireImageCarte({"Carte", &groupe, nullptr, "s", &cle}, t));

    // One provenance block names a command line and the other names a window.
    for (const char *commande : {"morvix-cli partition s.par auteur", "Cooccurrences"})
        v.emplace_back("provenance", BlocProvenance({DateRapport(t), "3", "s", "ab", commande}));

    // The report carries the fixed date, and a fake image file lets it add one image entry; if
    // saving fails, the error text stands in for the index so that the later checks show it.
    Rapport rapport(nullptr, &base, t);
    rapport.SetDossierImages(MORVIX_SOURCE_DIR "/resources/images/");
    test::writeFile(rapport.Dossier() + "i.jpg", "jpeg");
    rapport.AjouteEntree("Image", "i.jpg", "Carte");
    if (rapport.Sauve("sauve"))
        v.emplace_back("index", test::readFile("sauve/" + rapport.Nom() + "/index.htm") +
                                    test::readFile("sauve/" + rapport.Nom() + "/contenu/i.html"));
    else
        v.emplace_back("index", "not saved: " + rapport.Erreur());
    return v;
}

} // namespace

// Builds every report page with a fixed date and checks the words the interface language sets, in
// English and in French.
class TestPagesRapport : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // UTC local time makes the fixed date print as 08:05 wherever the test runs.
    void initTestCase() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        QCOMPARE(test::buildBase("s", test::readFile(MORVIX_SAMPLE)), std::string("s.par"));
        QCOMPARE(m_base.ChargeBase("s.par"), kChargeOk);
        m_partition = std::make_unique<Partition>(m_base, Partition::CodeCle(m_base, "auteur"));
        // Two classes of segments feed the classification page; at least one class must come out.
        OptionsClassification o;
        o.classes = 2;
        m_classes = ClasseSegments(m_base, o);
        QVERIFY(m_classes.nbClasses > 0);
    }

    void cleanupTestCase() {
        ::unsetenv("TZ");
        ::tzset();
    }

    // Under English no French own text is left in any page, and the date reads in English.
    void anglais() {
        // French is restored before any check, since a failing QFAIL or QVERIFY returns from the
        // slot.
        qputenv("LANGUAGE", "en");
        ui::RelitCatalogues();
        const auto v = pages(m_base, *m_partition, m_classes);
        qunsetenv("LANGUAGE");
        ui::RelitCatalogues();

        // Windows-1252 fragments of the French texts, in their context where a form of the
        // corpus (a profile's form) could hold them.
        static const char *const kFrancais[] = {"Corpus :",
                                                "Date :",
                                                "mercredi",
                                                "d\xE9"
                                                "cembre",
                                                "Concordance de",
                                                "(tri",
                                                "Partie :",
                                                "Nombre d",
                                                "contextes",
                                                "Inventaire",
                                                "<td>Longueur",
                                                "<td>Fr\xE9quence",
                                                "Fr\xE9quence maximale",
                                                "<td>Nb ",
                                                "Tableau des",
                                                "Frq.",
                                                "Fen\xEAtre",
                                                "D\xE9limiteurs",
                                                "Fronti\xE8res",
                                                "Cofr\xE9quence",
                                                " ; Seuil",
                                                "non sp\xE9",
                                                "n\xE9gatives",
                                                "Cooccurrences de",
                                                "du p\xF4le",
                                                "<td>Classe",
                                                "<h3>Classe",
                                                "<td>N\x9Cud",
                                                "<td>T\xEAte",
                                                "<td>Queue",
                                                "<td>Rang",
                                                "d'au moins",
                                                "segments, dont",
                                                "aucune)",
                                                "Histogramme",
                                                "Terme =",
                                                "Masse",
                                                "Calcul\xE9",
                                                "sur la base",
                                                "Commande :",
                                                "Param\xE8tres",
                                                "<TITLE>Rapport",
                                                "Rapport d'analyse",
                                                "caract\xE9ristiques",
                                                "des hapax",
                                                "<td>Forme",
                                                "<td>Partie",
                                                "de part et",
                                                "suppl\xE9mentaire"};
        // Each page is searched for each fragment, and a failure names the page, the fragment and
        // the whole page.
        for (const auto &[nom, page] : v) {
            for (const char *francais : kFrancais) {
                if (page.find(francais) != std::string::npos)
                    QFAIL(qPrintable(QString::fromStdString(nom + ": ") +
                                     QString::fromLatin1(francais) + QStringLiteral(" in\n") +
                                     QString::fromLatin1(page.c_str())));
            }
        }
        // True when any page of that name holds the text; several pages share a name.
        auto contient = [&v](const char *nom, const char *texte) {
            for (const auto &[n, page] : v)
                if (n == nom && page.find(texte) != std::string::npos)
                    return true;
            return false;
        };
        QVERIFY(contient("entete", "<TD>Corpus: s</TD>\n<TD>Date: Wednesday, December 9, 2026 - "
                                   "08:05</TD>\n<TD>Partition = auteur</TD>"));
        QVERIFY(contient("concordance", "Concordance of: Zadig<br> (sorted after)"));
        QVERIFY(contient("concordance", "<b>Part: Voltaire, Number of contexts: 1</b>"));
        QVERIFY(contient("segments", "<td>Length<td>Segment<td>Frequency"));
        QVERIFY(contient("cooccurrences", "Window: 5; Sentence delimiters: "));
        QVERIFY(contient("classification", "<tr><td>Node<td>Head<td>Tail<td>Segments<td>Chi2"));
        QVERIFY(
            contient("provenance", "Computed on Wednesday, December 9, 2026 - 08:05 by Morvix"));
        QVERIFY(contient("index", "Number of occurrences"));
    }

    // Under French the windows' translator writes the very bytes of the untranslated pages.
    void francaisInchange() {
        // The pages are built first through the windows' translator in French, then with no report
        // translator, which gives the built-in texts; InitTraduction then puts the translator back
        // for later slots.
        qunsetenv("LANGUAGE");
        ui::RelitCatalogues();
        const auto traduites = pages(m_base, *m_partition, m_classes);
        DefinitTraducteurRapport(nullptr);
        const auto ids = pages(m_base, *m_partition, m_classes);
        ui::InitTraduction(MORVIX_BIN_DIR "/locale");
        QCOMPARE(traduites.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            // Both lists come from the same function, so the names must line up index by index.
            QCOMPARE(traduites[i].first, ids[i].first);
            // The index names its own time of saving; the rest is fixed.
            if (ids[i].first != "index")
                QCOMPARE(traduites[i].second, ids[i].second);
        }
        // The first page is the heading, and its date reads in French.
        QVERIFY(ids.front().second.find("mercredi 9 d\xE9"
                                        "cembre 2026 - 08:05") != std::string::npos);
    }

  private:
    // Declared first, so the work directory exists before the base is loaded in it and is
    // destroyed after the base, partition and classes.
    test::ScopedWorkDir m_dossier;
    charg1 m_base;
    std::unique_ptr<Partition> m_partition;
    ResultatClassification m_classes;
};

MORVIX_TEST_FENETRE(TestPagesRapport)
#include "TestPagesRapport.moc"

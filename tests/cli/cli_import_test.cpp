// morvix-cli on corpora of other formats: segment and corpus read them, exporte-etoile writes
// a base back as a starred corpus.
#include "PdfMinimal.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using morvix::test::readFile;
using morvix::test::runCli;
using morvix::test::writeFile;

// Every format reaches the same base through segment, whether detected or named.
TEST(CliImport, SegmentReadsEachFormat) {
    morvix::test::ScopedWorkDir dir;
    writeFile("e.txt", "**** *auteur_Hugo\nLe jour se l\xE8ve.\n");
    writeFile("e.csv", "auteur,texte\nHugo,Le jour se l\xE8ve.\n");
    writeFile("e.xml", "<TEI><teiHeader><fileDesc><titleStmt><author>Hugo</author></titleStmt>"
                       "</fileDesc></teiHeader><text><body><p>Le jour se l\xC3\xA8ve.</p>"
                       "</body></text></TEI>");
    writeFile("e.pdf", morvix::test::pdfMinimal({{"Le jour se l\xE8ve."}}));
    writeFile("etoile.dat", readFile("e.txt"));
    // The four e.* inputs share the base name e.cp1252, so each is checked before the next segment
    // overwrites it. etoile.dat needs its format named with --format-entree.
    struct Cas {
        const char *arguments, *base;
    } cas[] = {{"e.txt", "e.cp1252"},
               {"e.csv", "e.cp1252"},
               {"e.xml", "e.cp1252"},
               {"e.pdf", "e.cp1252"},
               {"etoile.dat --format-entree etoile", "etoile.cp1252"}};
    for (const Cas &c : cas) {
        std::string out, err;
        ASSERT_EQ(runCli(std::string("segment ") + c.arguments, &out, &err), 0)
            << c.arguments << err;
        // Every format goes through a conversion to tagged text, which segment reports on stderr.
        EXPECT_NE(err.find("converti en texte balis"), std::string::npos) << err;
        ASSERT_EQ(runCli(std::string("dico ") + c.base + ".par", &out, &err), 0);
        EXPECT_NE(out.find("l\xC3\xA8ve"), std::string::npos) << c.arguments << out;
    }
    std::string out, err;
    // The starred line *auteur_Hugo must become key auteur with part Hugo.
    ASSERT_EQ(runCli("partition etoile.cp1252.par auteur", &out, &err), 0) << err;
    EXPECT_NE(out.find("Hugo"), std::string::npos);
}

TEST(CliImport, CorpusGathersFormatsWithTheirOptions) {
    morvix::test::ScopedWorkDir dir;
    writeFile("t.csv", "id;discours\n1;un\n2;deux\n");
    writeFile("p.pdf", morvix::test::pdfMinimal({{"Titre", "a"}, {"Titre", "b"}, {"Titre", "c"}}));
    std::string out, err;
    ASSERT_EQ(runCli("corpus c.txt t.csv p.pdf --colonne discours --pdf-sans-entetes", &out, &err),
              0)
        << err;
    // Each source opens with <titre=stem>. The other CSV column gives <id=N> and each PDF page
    // gives <page=N>, with the repeated Titre line dropped by --pdf-sans-entetes. Lines end in
    // CRLF, and a blank line closes each source.
    EXPECT_EQ(readFile("c.txt"),
              "<titre=t>\r\n<id=1>\r\nun\r\n<id=2>\r\ndeux\r\n\r\n"
              "<titre=p>\r\n<page=1>\r\na\r\n<page=2>\r\nb\r\n<page=3>\r\nc\r\n\r\n");
    // A failure names the file and its cause, and leaves the output as it was.
    writeFile("c.txt", "avant");
    EXPECT_EQ(runCli("corpus c.txt t.csv --colonne texte", &out, &err), 1);
    EXPECT_NE(err.find("t.csv"), std::string::npos) << err;
    EXPECT_EQ(readFile("c.txt"), "avant");
    // Values these options do not accept are usage errors, code 2.
    for (const char *usage : {"--format-entree rtf", "--tei-parties milieu", "--separateur x"})
        EXPECT_EQ(runCli(std::string("corpus c.txt t.csv ") + usage, &out, &err), 2) << usage;
}

TEST(CliImport, ExporteEtoileGoesBackToTheSameBase) {
    morvix::test::ScopedWorkDir dir;
    writeFile("d.txt", "**** *annee_1791 *orateur_Danton\nDe l'audace !\n"
                       "**** *annee_1792 *orateur_Marat\nLe peuple.\n");
    std::string out, err;
    ASSERT_EQ(runCli("segment d.txt", &out, &err), 0) << err;
    ASSERT_EQ(runCli("exporte-etoile d.cp1252.par r.txt --cles annee,orateur", &out, &err), 0)
        << err;
    EXPECT_EQ(out, "corpus\tr.txt\ntextes\t2\n");
    ASSERT_EQ(runCli("segment r.txt", &out, &err), 0) << err;
    // Segmenting the export gives the same .num bytes as the source, so keys and texts survive the
    // round trip.
    EXPECT_EQ(readFile("r.cp1252.num"), readFile("d.cp1252.num"));
    // Without --cles the command is a usage error; a key absent from the base is a runtime error
    // that names it.
    EXPECT_EQ(runCli("exporte-etoile d.cp1252.par r.txt", &out, &err), 2);
    EXPECT_EQ(runCli("exporte-etoile d.cp1252.par r.txt --cles lieu", &out, &err), 1);
    EXPECT_NE(err.find("lieu"), std::string::npos);
}

TEST(CliImport, TableAndConcordanceForOtherTools) {
    morvix::test::ScopedWorkDir dir;
    const std::string par = morvix::test::buildBase("b", "<a=x> le jour\n<a=y> le soir, le\n");
    ASSERT_FALSE(par.empty());
    std::string out, err;
    ASSERT_EQ(runCli("table b.par a", &out, &err), 0) << err;
    // le occurs once in part x and twice in y; jour and soir occur once each, in their own part.
    EXPECT_EQ(out, "forme,x,y\r\nle,1,2\r\njour,1,0\r\nsoir,0,1\r\n");
    ASSERT_EQ(runCli("table b.par a --frqmin 2 --format mtx --sortie m", &out, &err), 0) << err;
    EXPECT_EQ(readFile("m.mtx").substr(readFile("m.mtx").find("\n1 ")), "\n1 2 2\n1 1 1\n1 2 2\n");
    // mtx needs --sortie; a missing key is code 1.
    EXPECT_EQ(runCli("table b.par a --format mtx", &out, &err), 2);
    EXPECT_EQ(runCli("table b.par z", &out, &err), 1);
    ASSERT_EQ(runCli("concordance b.par le --partition a --format tsv --largeur 10", &out, &err),
              0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "position\tpartie\tgauche\tpole\tdroite\r");
    // Position 10 in part y: left context le soir , within width 10, pole le, and an empty right
    // context since it is the last form.
    EXPECT_NE(out.find("\n10\ty\tle soir ,\tle\t\r\n"), std::string::npos) << out;
}

TEST(CliImport, VersionNamesTheLibraries) {
    std::string out, err;
    ASSERT_EQ(runCli("--version", &out, &err), 0);
    // rfind at position 0 is a prefix test on the first line.
    EXPECT_EQ(out.rfind("morvix-cli ", 0), 0u);
    for (const char *bibliotheque :
         {"\nICU 7", "\nPCRE2 10.", "\nEigen 3.", "\nlibxml2 2.", "\npoppler ", "\nlibgsf 1."})
        EXPECT_NE(out.find(bibliotheque), std::string::npos) << bibliotheque << out;
}

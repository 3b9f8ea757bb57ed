// The report: working folder, entries and their listener, the saved folder.
#include "report/Rapport.h"
#include "report/RapportOutils.h"

#include "TestSupport.h"
#include "base/charg1.h"
#include "segmentation/SegmPrinc.h"
#include "util/Empreinte.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace morvix;
using morvix::test::fileExists;
using morvix::test::readFile;
using morvix::test::ScopedWorkDir;
using morvix::test::writeFile;

namespace {

// A small base in the current folder, and TEMP pointing at a folder of it.
class RapportTest : public ::testing::Test {
  protected:
    // The text has one tag and repeats "chat", which gives the maximal frequency of 2 that the
    // save test expects in the index; SegmPrinc builds t.par from it and ChargeBase loads that
    // base.
    void SetUp() override {
        writeFile("t.txt", "<auteur=Hugo> le chat et le chien. Le chat dort.\n");
        ASSERT_TRUE(SegmPrinc("t.txt", kDelimiteursDefaut).ok());
        ASSERT_EQ(base.ChargeBase("t.par"), kChargeOk);
        fs::create_directory("tmp");
        // TEMP gets an absolute path, so the report folder's prefix can be compared with temp as a
        // string.
        temp = fs::absolute("tmp").string();
        ::setenv("TEMP", temp.c_str(), 1);
    }
    // Unsetting TEMP keeps this folder from being seen by later tests, which may run after the
    // folder is gone.
    void TearDown() override { ::unsetenv("TEMP"); }

    // Declared before base and temp, so it is constructed before them and destroyed after them.
    ScopedWorkDir dir;
    charg1 base;
    std::string temp;
};

// Records each EntreeAjoutee call with its index and title, so tests can check the order and the
// numbered titles the tree receives.
struct ArbreTest : RapportArbre {
    std::vector<std::pair<int32_t, std::string>> noeuds;
    void EntreeAjoutee(int32_t index, const std::string &titre) override {
        noeuds.emplace_back(index, titre);
    }
};

} // namespace

TEST_F(RapportTest, WorkingFolderIsPrivateAndRemovedWithTheReport) {
    std::string dossier;
    {
        // tm_year counts years from 1900 and tm_mon counts months from zero, so these fields
        // produce the digits expected in the name; tm_isdst = -1 lets mktime choose daylight
        // saving, so the local hour stays 08.
        std::tm tm{};
        tm.tm_year = 126;
        tm.tm_mon = 11;
        tm.tm_mday = 9;
        tm.tm_hour = 8;
        tm.tm_min = 5;
        tm.tm_sec = 7;
        tm.tm_isdst = -1;
        // Passing a fixed time_t makes the name's timestamp predictable; the name is the base name
        // "t", an underscore, then the date and time.
        Rapport r(nullptr, &base, std::mktime(&tm));
        ASSERT_TRUE(r.Valide()) << r.Erreur();
        EXPECT_EQ(r.Nom(), "t_20261209-080507");
        EXPECT_TRUE(r.Enregistre());
        dossier = r.Dossier();
        EXPECT_EQ(dossier.rfind(temp + "/qzv5-", 0), 0u) << dossier;
        EXPECT_EQ(dossier.back(), '/');
        struct stat st {};
        ASSERT_EQ(::stat(dossier.c_str(), &st), 0);
        // Only the owner may read, write or enter the working folder.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // A file left in the folder must not stop the destructor from removing the folder at the
        // end of this scope.
        writeFile(dossier + "page.html", "x");
    }
    EXPECT_FALSE(fs::exists(dossier));

    // Without TEMP, TMPDIR is used.
    ::unsetenv("TEMP");
    fs::create_directory("autre");
    ::setenv("TMPDIR", fs::absolute("autre").c_str(), 1);
    Rapport r(nullptr, &base);
    ::unsetenv("TMPDIR");
    EXPECT_EQ(r.Dossier().rfind(fs::absolute("autre").string() + "/qzv5-", 0), 0u);
}

TEST_F(RapportTest, EntriesReachTheTreeInOrderAndUnsafeNamesAreRefused) {
    ArbreTest arbre;
    Rapport r(&arbre, &base);
    // The third argument is the comment; a single space stands for no comment.
    EXPECT_TRUE(r.AjouteEntree("Premier", "pclcauteur.html", " "));
    EXPECT_FALSE(r.Enregistre());
    EXPECT_TRUE(r.AjouteEntree("Second", "img-afc-auteur1.jpg", "<b>c</b>"));
    // Covered cases: a parent path, a subfolder, an empty name, "..", an absolute path and bytes
    // above 0x7F. None of them reaches the tree, so it keeps two nodes.
    for (const char *nom : {"../x.html", "a/b.html", "", "..", "/etc/passwd", "\xE9t\xE9.html"})
        EXPECT_FALSE(r.AjouteEntree("Mauvais", nom, " ")) << nom;
    ASSERT_EQ(arbre.noeuds.size(), 2u);
    // Tree indexes start at zero and follow the order of insertion.
    EXPECT_EQ(arbre.noeuds[1], (std::pair<int32_t, std::string>{1, "Second"}));
    EXPECT_EQ(r.Fichiers(), (std::vector<std::string>{"pclcauteur.html", "img-afc-auteur1.jpg"}));
    EXPECT_EQ(r.Commentaires()[1], "<b>c</b>");
    ASSERT_EQ(r.Entrees().size(), 2u);
    EXPECT_EQ(r.Entrees()[0].titre, "Premier");

    // The same title again is numbered, in the tree as in the index.
    EXPECT_TRUE(r.AjouteEntree("Premier", "p2.html", " "));
    EXPECT_TRUE(r.AjouteEntree("Premier", "p3.html", " "));
    EXPECT_EQ(r.Entrees()[2].titre, "Premier (2)");
    EXPECT_EQ(r.Entrees()[3].titre, "Premier (3)");
    EXPECT_EQ(arbre.noeuds[3].second, "Premier (3)");
}

TEST_F(RapportTest, SaveWritesIndexContentsImagePagesAndDecorations) {
    Rapport r(nullptr, &base);
    fs::create_directory("images");
    // Each image holds its own name as content, so its copy can be identified after the save.
    for (const char *img : {"paper.gif", "bulle.gif", "cube.gif", "grille.gif"})
        writeFile(std::string("images/") + img, img);
    r.SetDossierImages(fs::absolute("images").string() + "/");

    // An empty destination counts as a cancelled choice: it returns false but sets no error.
    EXPECT_FALSE(r.Sauve("")); // a cancelled folder choice
    EXPECT_TRUE(r.Erreur().empty());

    // The report is written to dest/<Nom()>/, with index.htm at the top and the pages and
    // decorations under contenu/.
    ASSERT_TRUE(r.Sauve("dest")) << r.Erreur();
    const std::string dossier = "dest/" + r.Nom() + "/";
    std::string index = readFile(dossier + "index.htm");
    // With no entries, the ordered list in the index is empty.
    EXPECT_NE(index.find("<OL>\r\n</OL>\r\n</BODY></HTML>\r\n"), std::string::npos) << index;
    EXPECT_NE(index.find("Principales carat\xE9ristiques lexicom\xE9triques"), std::string::npos);
    // The lexicometric table shows the loaded base's figures, such as its number of occurrences.
    EXPECT_NE(index.find("Nombre des occurrences <td align=right>" + std::to_string(base.Nbocc()) +
                         "\r\n"),
              std::string::npos);
    EXPECT_NE(index.find("Fr\xE9quence maximale<td align=right>2\r\n"), std::string::npos);
    EXPECT_EQ(readFile(dossier + "contenu/cube.gif"), "cube.gif");
    // Decorations by forward-slash paths, which every browser resolves.
    EXPECT_NE(index.find("BACKGROUND=\"contenu/paper.gif\""), std::string::npos);
    // No backslash appears anywhere in the index, including in the paths to decorations.
    EXPECT_EQ(index.find('\\'), std::string::npos);

    writeFile(r.Dossier() + "pclcauteur.html",
              "<html><body>\r\n<TABLE><TD>Corpus</TD></TABLE>\r\nsuite</body></html>");
    writeFile(r.Dossier() + "img-grapheAC-2.jpg", "JPEG");
    // The fourth argument is the command line, which is shown in the entry's record and in the
    // page's provenance table.
    r.AjouteEntree("Parties", "pclcauteur.html", " ", "morvix-cli partition t.par auteur");
    r.AjouteEntree("Graphe", "img-grapheAC-2.jpg", "<H3>Titre</H3>");
    // Saving again into the same existing folder succeeds and takes in the entries added since.
    ASSERT_TRUE(r.Sauve("dest")) << r.Erreur(); // same folder again
    EXPECT_TRUE(r.Enregistre());
    index = readFile(dossier + "index.htm");
    // Each entry's record follows its link; the page has it after its header table, the
    // image page after its comment.
    const std::string empreinte = r.EmpreinteBase();
    // 64 characters is the hexadecimal length of a SHA-256 digest.
    EXPECT_EQ(empreinte.size(), 64u);
    // The last expectation shows that an entry without a command line shows its title in the CODE
    // element instead.
    for (const std::string &attendu :
         {std::string("<LI><A HREF=\"contenu/pclcauteur.html\">Parties</A><BR><SMALL>"),
          std::string("<LI><A HREF=\"contenu/img-grapheAC-2.html\">Graphe</A><BR><SMALL>"),
          "SHA-256 " + empreinte, std::string("<CODE>morvix-cli partition t.par auteur</CODE>"),
          std::string("<CODE>Graphe</CODE></SMALL>\r\n</OL>")})
        EXPECT_NE(index.find(attendu), std::string::npos) << attendu << index;
    const std::string page = readFile(dossier + "contenu/pclcauteur.html");
    // The page's own head and first table come first; the provenance table is inserted right after
    // the first </TABLE>.
    EXPECT_EQ(page.rfind("<html><body>\r\n<TABLE><TD>Corpus</TD></TABLE>\r\n<TABLE WIDTH=100% "
                         "ALIGN=CENTER BORDER=0 CLASS=\"provenance\">",
                         0),
              0u)
        << page;
    EXPECT_NE(page.find("Commande : <CODE>morvix-cli partition t.par auteur</CODE>"),
              std::string::npos);
    EXPECT_NE(page.find(" sur la base t (SHA-256 du .num : <CODE>" + empreinte), std::string::npos);
    // 29 is the length of "</TABLE>\r\nsuite</body></html>". The provenance table closes just
    // before the page's original tail, which stays intact.
    EXPECT_EQ(page.substr(page.size() - 29), "</TABLE>\r\nsuite</body></html>");
    EXPECT_EQ(readFile(dossier + "contenu/img-grapheAC-2.jpg"), "JPEG");
    // For a .jpg entry, an .html page of the same stem is generated. It opens with the comment and
    // ends with an img tag pointing at the copied image.
    const std::string image = readFile(dossier + "contenu/img-grapheAC-2.html");
    EXPECT_EQ(
        image.rfind("<html>\r\n<head><title>Image</title></head>\r\n<body bgcolor=#ffffff>\r\n"
                    "<H3>Titre</H3><br>\r\n<TABLE WIDTH=100% ALIGN=CENTER BORDER=0",
                    0),
        0u)
        << image;
    EXPECT_NE(image.find("Param\xE8tres : Graphe</SMALL></TD></TR></TABLE>\r\n<img "
                         "src=\"img-grapheAC-2.jpg\">\r\n</body>\r\n</html>"),
              std::string::npos)
        << image;
}

TEST(ProvenanceRapport, CommandLinesAndDigests) {
    struct Cas {
        std::vector<std::string> arguments;
        const char *ligne;
    } cas[] = {
        {{"partition", "t.par", "auteur"}, "morvix-cli partition t.par auteur"},
        {{"concordance", "a b.par", "l'homme", "--tri", "apres"},
         "morvix-cli concordance 'a b.par' 'l'\\''homme' --tri apres"},
        {{"specif", "t.par", "auteur", "--parts", "Hugo,Sand", ""},
         "morvix-cli specif t.par auteur --parts Hugo,Sand ''"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(LigneCommande(c.arguments), c.ligne);
    morvix::test::ScopedWorkDir dir;
    writeFile("abc", "abc");
    std::string erreur;
    EXPECT_EQ(Sha256Fichier("abc", erreur),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A missing file gives an empty digest, and the error names the file.
    EXPECT_EQ(Sha256Fichier("absent", erreur), "");
    EXPECT_NE(erreur.find("absent"), std::string::npos);
    // A device (read for ever) and a FIFO (waited for) are refused.
    std::filesystem::create_symlink("/dev/zero", "zero");
    ASSERT_EQ(::mkfifo("tube", 0600), 0);
    for (const char *f : {"zero", "tube"}) {
        EXPECT_EQ(Sha256Fichier(f, erreur), "") << f;
        EXPECT_NE(erreur.find("fichier ordinaire"), std::string::npos) << erreur;
    }
}

TEST_F(RapportTest, AFailedSaveSaysSoAndKeepsTheWorkingFolder) {
    Rapport r(nullptr, &base);
    writeFile(r.Dossier() + "a.html", "a");
    r.AjouteEntree("A", "a.html", " ");
    r.AjouteEntree("B", "b.html", " "); // its file was never written

    // The missing b.html makes the save fail; the error names it and the report stays unsaved.
    EXPECT_FALSE(r.Sauve("dest"));
    EXPECT_NE(r.Erreur().find("b.html"), std::string::npos) << r.Erreur();
    EXPECT_FALSE(r.Enregistre());
    // A failed save writes no index into the destination and leaves the working folder's files in
    // place.
    EXPECT_FALSE(fileExists("dest/" + r.Nom() + "/index.htm"));
    EXPECT_TRUE(fileExists(r.Dossier() + "a.html"));

    writeFile("fichier", "pas un dossier");
    writeFile(r.Dossier() + "b.html", "b");
    // A destination that is a regular file fails with an error.
    EXPECT_FALSE(r.Sauve("fichier"));
    EXPECT_FALSE(r.Erreur().empty());
    // Once b.html exists, the same report saves normally, so a failed save leaves it usable.
    EXPECT_TRUE(r.Sauve("dest")) << r.Erreur();
}

// A FIFO or a device under a page's name is neither waited for nor read: refused when the
// entry is added, when its record is inserted and when the report is saved.
TEST_F(RapportTest, PagesThatAreFifosOrDevicesAreRefused) {
    Rapport r(nullptr, &base);
    ASSERT_EQ(::mkfifo((r.Dossier() + "tube.html").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", r.Dossier() + "zero.htm");
    for (const char *page : {"tube.html", "zero.htm"}) {
        EXPECT_FALSE(r.AjouteEntree("Page", page, " ")) << page;
        EXPECT_NE(r.Erreur().find(page), std::string::npos) << r.Erreur();
        EXPECT_NE(r.Erreur().find("fichier ordinaire"), std::string::npos) << r.Erreur();
        // InsereDansPage applies the same regular-file check as AjouteEntree.
        EXPECT_FALSE(InsereDansPage(r.Dossier() + page, "<p>bloc</p>")) << page;
    }
    writeFile(r.Dossier() + "a.html", "<body>a</body>");
    ASSERT_TRUE(r.AjouteEntree("A", "a.html", " "));
    // The file is swapped for a FIFO after the entry was accepted, so Sauve must check each page
    // again.
    fs::remove(r.Dossier() + "a.html");
    ASSERT_EQ(::mkfifo((r.Dossier() + "a.html").c_str(), 0600), 0);
    EXPECT_FALSE(r.Sauve("dest"));
    EXPECT_NE(r.Erreur().find("a.html"), std::string::npos) << r.Erreur();
    EXPECT_NE(r.Erreur().find("fichier ordinaire"), std::string::npos) << r.Erreur();
}

// Free page names are shared by every window of the report: no name is given twice, and
// names taken by an entry or a file of the folder are passed over.
TEST_F(RapportTest, FreeNamesNeverGiveAPageTwice) {
    Rapport rapport(nullptr, &base);
    // With true, the first name has no number and the next ones count from 2; without it,
    // numbering starts at 1.
    EXPECT_EQ(rapport.NomLibre("sr", ".html", true), "sr.html");
    EXPECT_EQ(rapport.NomLibre("sr", ".html", true), "sr2.html");
    // Once a name is given it stays reserved, even though no file was written under it.
    EXPECT_EQ(rapport.NomLibre("conc", ".html"), "conc1.html");
    writeFile(rapport.Dossier() + "conc2.html", "<html></html>");
    writeFile(rapport.Dossier() + "conc3.html", "<html></html>");
    ASSERT_TRUE(rapport.AjouteEntree("Page", "conc3.html", " "));
    writeFile(rapport.Dossier() + "conc4.html", "");
    // conc2 and conc4 are taken by files and conc3 by an entry as well, so the next free name is
    // conc5.
    EXPECT_EQ(rapport.NomLibre("conc", ".html"), "conc5.html");
    // Each extension is counted on its own, so .jpg starts again at 1.
    EXPECT_EQ(rapport.NomLibre("conc", ".jpg"), "conc1.jpg");
    EXPECT_EQ(rapport.NomLibre("sr", ".html", true), "sr3.html");

    // A new report starts again.
    Rapport autre(nullptr, &base);
    EXPECT_EQ(autre.NomLibre("conc", ".html"), "conc1.html");
}

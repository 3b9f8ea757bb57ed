// morvix-cli afc: the whole chain from a base to the coordinates of its parts.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

using morvix::test::runCli;
using morvix::test::writeFile;

// The sample is segmented first, so the base named after it exists in the work directory; afc then
// uses the auteur key as the partition and drops forms below frequency 20.
TEST(CliAfc, PrintsEigenvaluesAndPartCoordinates) {
    morvix::test::ScopedWorkDir dir;
    std::string out, err;
    ASSERT_EQ(runCli(std::string("segment ") + MORVIX_SAMPLE, &out, &err), 0) << err;
    ASSERT_EQ(runCli("afc sample_romans_contes.par auteur --frqmin 20", &out, &err), 0) << err;
    // Two factors are asked and shown; every eigenvalue is listed, its share of the total.
    EXPECT_NE(out.find("parties\t4\nfacteurs\t2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("facteur\tvaleur propre\tpourcentage\n1\t0."), std::string::npos) << out;
    // A third eigenvalue is printed even though only two factors were asked for.
    EXPECT_NE(out.find("\n3\t0."), std::string::npos) << out;
    std::string trois;
    ASSERT_EQ(runCli("afc sample_romans_contes.par auteur --frqmin 20 --facteurs 3", &trois, &err),
              0)
        << err;
    EXPECT_NE(trois.find("facteurs\t3\n"), std::string::npos) << trois;
    EXPECT_NE(trois.find("partie\tlibelle\tF1\tF2\tF3\n"), std::string::npos) << trois;
    // The slice runs from "facteur\t" up to "partie\t", which is the eigenvalue table. Asking for
    // a third factor must leave that table unchanged and only add a coordinate column. The header
    // "facteurs\t" is not matched, because an 's' follows "facteur".
    EXPECT_EQ(
        trois.substr(trois.find("facteur\t"), trois.find("partie\t") - trois.find("facteur\t")),
        out.substr(out.find("facteur\t"), out.find("partie\t") - out.find("facteur\t")));
    // One line per author, in part order, with two coordinates.
    std::istringstream in(out.substr(out.find("partie\tlibelle\tF1\tF2\n")));
    std::string ligne;
    // Skips the header line, so the loop reads only part rows.
    std::getline(in, ligne);
    std::vector<std::string> auteurs;
    while (std::getline(in, ligne)) {
        std::istringstream champs(ligne);
        std::string id, nom, f1, f2;
        // Each row needs an id, a label and two tab-separated coordinates; the last getline takes
        // the rest of the line.
        ASSERT_TRUE(std::getline(champs, id, '\t') && std::getline(champs, nom, '\t') &&
                    std::getline(champs, f1, '\t') && std::getline(champs, f2))
            << ligne;
        // std::stod throws on text with no number, so this checks that F1 is numeric.
        EXPECT_NO_THROW((void)std::stod(f1));
        auteurs.push_back(nom);
    }
    EXPECT_EQ(auteurs, (std::vector<std::string>{"Flaubert", "Hugo", "Maupassant", "Voltaire"}));
}

// A missing key, --frqmin 0 and --facteurs 1 are usage errors (status 2). An unknown key, too few
// parts and an absent base are data errors (status 1).
TEST(CliAfc, BadInputsFailWithAMessage) {
    morvix::test::ScopedWorkDir dir;
    writeFile("t.txt", "<auteur=A> le chat\n<auteur=B> le chien\n");
    ASSERT_EQ(runCli("segment t.txt"), 0);
    std::string err;
    EXPECT_EQ(runCli("afc t.par", nullptr, &err), 2);
    EXPECT_EQ(runCli("afc t.par auteur --frqmin 0", nullptr, &err), 2);
    // One factor is refused as an option. The two-part case below is refused only once the base is
    // read.
    EXPECT_EQ(runCli("afc t.par auteur --facteurs 1", nullptr, &err), 2);
    EXPECT_EQ(runCli("afc t.par genre", nullptr, &err), 1);
    EXPECT_NE(err.find("genre"), std::string::npos);
    EXPECT_EQ(runCli("afc t.par auteur", nullptr, &err), 1); // two parts: one factor only
    EXPECT_NE(err.find("au moins 3"), std::string::npos) << err;
    EXPECT_EQ(runCli("afc absent.par auteur", nullptr, &err), 1);
}

TEST(CliAfc, EachRunInAFolderOfItsOwnUnlessTheFilesAreKept) {
    morvix::test::ScopedWorkDir dir;
    std::string out, err;
    ASSERT_EQ(runCli(std::string("segment ") + MORVIX_SAMPLE, &out, &err), 0) << err;
    ASSERT_EQ(::mkdir("tmp", 0700), 0);
    // env -u TEMP drops TEMP, so TMPDIR set to the absolute path of tmp is the temporary root the
    // program sees; the binary is started directly, not through runCli.
    const std::string prive = "env -u TEMP TMPDIR=" + std::filesystem::absolute("tmp").string() +
                              " " + MORVIX_BIN_DIR + "/morvix-cli ";
    std::string enPrive;
    ASSERT_EQ(
        morvix::test::runCommand(prive + "afc sample_romans_contes.par auteur", &enPrive, &err), 0)
        << err;
    // The private folder is gone with everything in it.
    EXPECT_TRUE(std::filesystem::is_empty("tmp"));

    std::string garde;
    ASSERT_EQ(runCli("afc sample_romans_contes.par auteur --garder garde", &garde, &err), 0) << err;
    // Keeping the working files must not change anything printed.
    EXPECT_EQ(garde, enPrive);
    for (const char *f : {"coran.don", "facteurs.txt", "vp.txt", "lignes.txt"})
        EXPECT_TRUE(morvix::test::fileExists(std::string("garde/") + f)) << f;
    // A regular file given as the --garder folder is refused with status 1.
    writeFile("fichier", "x");
    EXPECT_EQ(runCli("afc sample_romans_contes.par auteur --garder fichier", nullptr, &err), 1);
    EXPECT_NE(err.find("fichier n'est pas un dossier"), std::string::npos) << err;
}

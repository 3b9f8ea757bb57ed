/*
 * Drives the morvix-cli binary through runCli from the test support header and checks its exit
 * status, standard output and standard error. Usage mistakes end with status 2 and bad data or
 * files with status 1. Most tests run in a ScopedWorkDir, so the segment command's base files
 * (.par, .dic, .num) land there and later commands in the same test read them back. The tests
 * cover help and version, the segment, info and dico commands, and the retry of segmentation when
 * the default article limit is too small.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

using morvix::test::readFile;
using morvix::test::runCli;
using morvix::test::writeFile;

TEST(CliBase, HelpVersionAndUsageErrors) {
    std::string out, err;
    // The help text names the usage of each of these commands.
    EXPECT_EQ(runCli("--help", &out), 0);
    for (const char *command : {"verify TEXT", "segment TEXT", "info BASE.par", "dico BASE.par"})
        EXPECT_NE(out.find(command), std::string::npos) << command;
    EXPECT_EQ(runCli("--version", &out), 0);
    // rfind at position 0 returns 0 only when the output starts with "morvix-cli ".
    EXPECT_EQ(out.rfind("morvix-cli ", 0), 0u);
    EXPECT_EQ(runCli("", &out), 2);
    EXPECT_EQ(runCli("nimporte", &out, &err), 2);
    EXPECT_NE(err.find("commande inconnue"), std::string::npos);
    EXPECT_EQ(runCli("segment", &out, &err), 2);
    EXPECT_NE(err.find("usage : morvix-cli segment TEXT"), std::string::npos);
    // a.txt does not exist, yet these give status 2, not 1: options are rejected before any file
    // is read.
    EXPECT_EQ(runCli("segment a.txt --maxart 0", &out, &err), 2);
    EXPECT_EQ(runCli("segment a.txt --maxart douze", &out, &err), 2);
    EXPECT_EQ(runCli("dico a.par --inconnue", &out, &err), 2);
    // latin9 is not an accepted --encoding value.
    EXPECT_EQ(runCli("--encoding latin9 info a.par", &out, &err), 2);
}

TEST(CliBase, SegmentInfoAndDictionary) {
    morvix::test::ScopedWorkDir dir;
    // The bytes are Windows-1252. "Été été, été." gives 3 occurrences and 2 forms, because the
    // capitalised form is kept apart; the punctuation and the tag's key and value are in the
    // dictionary but not in these counts.
    writeFile("t.txt", "<auteur=Hugo> \xC9t\xE9 \xE9t\xE9, \xE9t\xE9.\n");
    std::string out, err;
    ASSERT_EQ(runCli("segment t.txt", &out, &err), 0) << err;
    EXPECT_NE(out.find("occurrences\t3\nformes\t2\n"), std::string::npos) << out;
    EXPECT_TRUE(morvix::test::fileExists("t.par"));

    ASSERT_EQ(runCli("info t.par", &out, &err), 0) << err;
    EXPECT_NE(out.find("base\tt\n"), std::string::npos);
    EXPECT_NE(out.find("lignes\t1\n"), std::string::npos);

    ASSERT_EQ(runCli("dico t.par", &out), 0);
    // The output is UTF-8 by default. Here each code equals its rank and the form of frequency 2
    // comes first.
    EXPECT_EQ(out, "code\tgraphie\tfrequence\trang\n"
                   "0\t\u00e9t\u00e9\t2\t0\n"
                   "1\t\u00c9t\u00e9\t1\t1\n"
                   "2\t,\t1\t2\n"
                   "3\t.\t1\t3\n"
                   "4\tauteur\t1\t4\n"
                   "5\tHugo\t1\t5\n");
    // With --encoding cp1252 the form is written as raw single bytes.
    ASSERT_EQ(runCli("--encoding cp1252 dico t.par --alpha", &out), 0);
    EXPECT_NE(out.find("0\t\xE9t\xE9\t2\t0\n"), std::string::npos);

    // Delimiters given in UTF-8 on the command line: '§' becomes a delimiter.
    writeFile("s.txt", "a\xA7"
                       "b\n");
    ASSERT_EQ(runCli("segment s.txt --delims '\u00a7'", &out, &err), 0) << err;
    EXPECT_NE(out.find("formes\t2\n"), std::string::npos) << out;
}

TEST(CliBase, BadInputsExitWithStatusOne) {
    morvix::test::ScopedWorkDir dir;
    std::string out, err;
    EXPECT_EQ(runCli("verify absent.txt", &out, &err), 1);
    // A key content with a space is reported by verify on standard output. segment refuses it on
    // standard error and writes no .par.
    writeFile("k.txt", "<titre=Deux mots>\n");
    EXPECT_EQ(runCli("verify k.txt", &out, &err), 1);
    EXPECT_NE(out.find("espace dans contenu"), std::string::npos);
    EXPECT_EQ(runCli("segment k.txt", &out, &err), 1);
    EXPECT_NE(err.find("Probl\u00e8me dans les clefs"), std::string::npos) << err;
    EXPECT_FALSE(morvix::test::fileExists("k.par"));

    // Six words overrun an explicit limit of 3 articles.
    writeFile("big.txt", "a b c d e f\n");
    EXPECT_EQ(runCli("segment big.txt --maxart 3", &out, &err), 1);
    EXPECT_NE(err.find("MAXART"), std::string::npos) << err;

    EXPECT_EQ(runCli("info absent.par", &out, &err), 1);
    EXPECT_NE(err.find("Erreur de lecture du fichier de param\u00e8tres"), std::string::npos)
        << err;
    writeFile("ok.txt", "un deux\n");
    ASSERT_EQ(runCli("segment ok.txt", &out, &err), 0);
    // Keeping only 4 bytes of ok.num leaves the .par readable, so info fails on the numbered text
    // instead.
    writeFile("ok.num", readFile("ok.num").substr(0, 4));
    EXPECT_EQ(runCli("info ok.par", &out, &err), 1);
    EXPECT_NE(err.find("Erreur de lecture du texte num\u00e9ris\u00e9"), std::string::npos) << err;
}

// A text over the default article limit is segmented again with a larger one; an explicit
// --maxart is a limit the run keeps to.
TEST(CliBase, DefaultArticleLimitGrowsOnce) {
    morvix::test::ScopedWorkDir dir;
    std::string text;
    // 100010 distinct words f0..f100009, 16 per line: 6250 full lines and a last line of 10 words
    // that ends with a space, not a newline.
    for (int i = 0; i < 100010; ++i)
        text += "f" + std::to_string(i) + (i % 16 == 15 ? "\n" : " ");
    writeFile("grand.txt", text);
    std::string out, err;
    ASSERT_EQ(runCli("segment grand.txt", &out, &err), 0) << err;
    // The retry with --maxart 200000 is announced on standard error and the run succeeds.
    EXPECT_NE(err.find("--maxart 200000"), std::string::npos) << err;
    EXPECT_NE(out.find("formes\t100010\n"), std::string::npos) << out;
    // An explicit limit below 100010 forms is not raised; the run fails and advises a larger
    // value.
    EXPECT_EQ(runCli("segment grand.txt --maxart 100000", &out, &err), 1);
    EXPECT_NE(err.find("augmentez --maxart"), std::string::npos) << err;
}

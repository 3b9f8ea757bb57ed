// morvix-cli under bad input: texts that are base files, pipes or folders, planted links,
// a .par naming another folder, damaged counts, costly patterns, odd names and line ends.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using morvix::test::fileExists;
using morvix::test::readFile;
using morvix::test::runBash;
using morvix::test::runCli;
using morvix::test::writeFile;
namespace fs = std::filesystem;

namespace {

// Full path of the binary, for the runs that need bash: background jobs, process substitution,
// pipes and fifos.
const std::string kCli = std::string(MORVIX_BIN_DIR) + "/morvix-cli";

// A tagged line and a plain line, shared by the tests that only need a base that segments without
// error.
const char *kText = "<auteur=Hugo> un deux trois\nun deux\n";

} // namespace

// Segment must not write the base over its own input: it exits with code 1, names the file, and
// leaves its bytes unchanged.
TEST(CliFiabilite, TextNamedLikeItsParFileIsKept) {
    morvix::test::ScopedWorkDir dir;
    writeFile("roman.par", "<a=b> texte\n");
    std::string out, err;
    EXPECT_EQ(runCli("segment roman.par", &out, &err), 1);
    EXPECT_NE(err.find("roman.par"), std::string::npos) << err;
    EXPECT_EQ(readFile("roman.par"), "<a=b> texte\n");
}

TEST(CliFiabilite, ConcurrentSegmentationsKeepTheirOwnBases) {
    morvix::test::ScopedWorkDir dir;
    writeFile("a.txt", "alpha beta gamma\n");
    writeFile("d.txt", "delta epsilon\n");
    for (int round = 0; round < 4; ++round) {
        // Four rounds, since a race need not show every time. Each dictionary holds only its own
        // forms, which shows the two background runs shared no working file.
        ASSERT_EQ(runBash(kCli + " segment a.txt >/dev/null & " + kCli +
                          " segment d.txt >/dev/null & wait"),
                  0);
        std::string a, d;
        ASSERT_EQ(runCli("dico a.par", &a), 0);
        ASSERT_EQ(runCli("dico d.par", &d), 0);
        EXPECT_NE(a.find("alpha"), std::string::npos) << a;
        EXPECT_EQ(a.find("delta"), std::string::npos) << a;
        EXPECT_NE(d.find("epsilon"), std::string::npos) << d;
        EXPECT_EQ(d.find("beta"), std::string::npos) << d;
    }
}

// Links planted under every name the system writes, or once wrote, in the current folder.
TEST(CliFiabilite, PlantedLinksAreNeverFollowed) {
    morvix::test::ScopedWorkDir dir;
    // Every link reaches the victim through ../, so writing through any of them would change its
    // content.
    fs::create_directory("ici");
    writeFile("victime.txt", "intacte\n");
    fs::current_path("ici");
    writeFile("t.txt", kText);
    for (const char *name : {"xxxx.txn", "t.dic.tmp", "t.num.tmp", "t.par.tmp", "t.maj",
                             "t.loc.sr.tmp", "t.desc.sr.tmp", "atrace.txt"})
        fs::create_symlink("../victime.txt", name);
    std::string out, err;
    // Segment still succeeds although atrace.txt is a link, and it reports the refusal on stderr.
    EXPECT_EQ(runCli("segment t.txt", &out, &err), 0) << err;
    EXPECT_NE(err.find("atrace.txt ne peut \xC3\xAAtre \xC3\xA9"
                       "crit (c'est un lien symbolique"),
              std::string::npos)
        << err;
    EXPECT_EQ(runCli("info t.par", &out, &err), 0) << err;
    EXPECT_EQ(runCli("segments t.par --seuil-formes 1 --seuil-segments 2", &out, &err), 0) << err;
    // The report of this run is printed; that the trace could not be written is a failure.
    EXPECT_EQ(runCli("verify t.txt", &out, &err), 1);
    EXPECT_NE(out.find("ouvert pour v"), std::string::npos) << out;
    EXPECT_NE(err.find("atrace.txt"), std::string::npos) << err;
    EXPECT_EQ(readFile("../victime.txt"), "intacte\n");
}

// The trace path becomes a folder after the first run, so the second verify exits 1. Its stdout
// must still be the report of second.txt, not the old trace of premier.txt.
TEST(CliFiabilite, VerifyPrintsTheReportOfThisRun) {
    morvix::test::ScopedWorkDir dir;
    writeFile("premier.txt", "<a=b>\n");
    writeFile("second.txt", "<c d=e>\n");
    std::string out, err;
    ASSERT_EQ(runCli("verify premier.txt", &out), 0);
    fs::remove("atrace.txt");
    fs::create_directory("atrace.txt"); // the trace cannot be written any more
    EXPECT_EQ(runCli("verify second.txt", &out, &err), 1);
    EXPECT_NE(out.find("second.txt"), std::string::npos) << out;
    EXPECT_NE(out.find("espace dans type"), std::string::npos) << out;
    EXPECT_EQ(out.find("premier.txt"), std::string::npos) << out;
}

TEST(CliFiabilite, ParNamingAnotherFolderIsRefused) {
    morvix::test::ScopedWorkDir dir;
    fs::create_directory("autre");
    fs::current_path("autre");
    writeFile("b.txt", "un deux un deux un deux\n");
    ASSERT_EQ(runCli("segment b.txt"), 0);
    ASSERT_EQ(runCli("segments b.par --seuil-formes 1 --seuil-segments 2"), 0);
    // The segment file of the real base, kept so the end of the test can show that nothing wrote
    // to it.
    const std::string loc = readFile("b.loc.sr");
    ASSERT_FALSE(loc.empty());
    fs::current_path("..");
    fs::create_directory("ici");
    fs::current_path("ici");
    writeFile("x.txt", "trois quatre\n");
    ASSERT_EQ(runCli("segment x.txt"), 0);
    const std::string par = readFile("x.par");
    // Keeps everything from the first \r on, replacing only the base name before it with one in
    // the sibling folder.
    writeFile("x.par", "../autre/b" + par.substr(par.find('\r')));
    std::string out, err;
    EXPECT_EQ(runCli("info x.par", &out, &err), 1);
    EXPECT_NE(err.find("endommag"), std::string::npos) << err;
    EXPECT_EQ(runCli("segments x.par", &out, &err), 1);
    EXPECT_EQ(readFile("../autre/b.loc.sr"), loc);
}

TEST(CliFiabilite, CountsTheFilesContradictAreRefused) {
    morvix::test::ScopedWorkDir dir;
    writeFile("t.txt", kText);
    ASSERT_EQ(runCli("segment t.txt"), 0);
    const std::string par = readFile("t.par");
    // Keeps the name line, puts 1000 where the count stands, and keeps the rest from the first
    // space at or after offset 3. info must then say that fewer items were read than announced.
    writeFile("t.par", "t\r\n1000" + par.substr(par.find(' ', 3)));
    std::string out, err;
    EXPECT_EQ(runCli("info t.par", &out, &err), 1);
    EXPECT_NE(err.find("items lus sur 1000"), std::string::npos) << err;
}

TEST(CliFiabilite, CostlyPatternIsAnErrorNotNoMatch) {
    morvix::test::ScopedWorkDir dir;
    // The text has a form of 30 a then b and a form of 28 a then c. Nested (a+)+ backtracks
    // explosively only on a run of a's not followed by c, so the order of the alternatives
    // decides. With a+b first, the b form matches at once and (a+)+c sees only the c form.
    // Swapped, (a+)+c meets the 30 a's of the b form, and the run must end with code 1 rather than
    // as no match.
    writeFile("t.txt", std::string(30, 'a') + "b " + std::string(28, 'a') + "c\n");
    ASSERT_EQ(runCli("segment t.txt"), 0);
    std::string out, err;
    EXPECT_EQ(runCli("concordance t.par --regex '^(?:a+b|(a+)+c)$'", &out, &err), 0) << err;
    EXPECT_EQ(runCli("concordance t.par --regex '^(?:(a+)+c|a+b)$'", &out, &err), 1);
    EXPECT_NE(err.find("expression trop co\xC3\xBBteuse"), std::string::npos) << err;
    EXPECT_EQ(runCli("inventaire t.par --regex '^(a+)+$'", &out, &err), 1);
    EXPECT_NE(err.find("expression trop co\xC3\xBBteuse"), std::string::npos) << err;
}

TEST(CliFiabilite, LongTagPartIsReportedByTheVerification) {
    morvix::test::ScopedWorkDir dir;
    // 127 characters in the key, one past the 126 the report names.
    writeFile("t.txt", "<" + std::string(127, 'k') + "=v> texte\n");
    std::string out, err;
    EXPECT_EQ(runCli("verify t.txt", &out, &err), 1);
    EXPECT_NE(out.find("plus de 126"), std::string::npos) << out;
    EXPECT_EQ(runCli("segment t.txt", &out, &err), 1);
    EXPECT_FALSE(fileExists("t.par"));
}

TEST(CliFiabilite, TextsFromPipesAndFolders) {
    morvix::test::ScopedWorkDir dir;
    writeFile("t.txt", kText);
    std::string out, err;
    ASSERT_EQ(runCli("segment t.txt", &out), 0);
    // Only the counts, from the occurrences line on, are compared across runs.
    const std::string counts = out.substr(out.find("occurrences"));

    // <(cat t.txt) gives segment a pipe path, named through --nom; the counts and .num must match
    // those of the plain file.
    ASSERT_EQ(runBash(kCli + " segment <(cat t.txt) --nom tube", &out, &err), 0) << err;
    EXPECT_EQ(out.substr(out.find("occurrences")), counts);
    EXPECT_EQ(readFile("tube.num"), readFile("t.num"));
    ASSERT_EQ(runBash("cat t.txt | " + kCli + " segment - --nom entree", &out, &err), 0) << err;
    EXPECT_EQ(readFile("entree.num"), readFile("t.num"));
    EXPECT_EQ(runBash("cat t.txt | " + kCli + " segment -", &out, &err), 2);
    EXPECT_NE(err.find("--nom"), std::string::npos);
    // The writer runs in the background, since opening a fifo blocks until both ends are open.
    ASSERT_EQ(
        runBash("mkfifo f.txt && (cat t.txt > f.txt &) && " + kCli + " segment f.txt", &out, &err),
        0)
        << err;
    EXPECT_EQ(readFile("f.num"), readFile("t.num"));
    EXPECT_EQ(runBash("cat t.txt | " + kCli + " verify -", &out, &err), 0) << err;

    // A folder named like a text must fail without leaving a base or a .texte copy.
    fs::create_directory("dossier.txt");
    EXPECT_EQ(runCli("segment dossier.txt", &out, &err), 1);
    EXPECT_NE(err.find("dossier"), std::string::npos);
    EXPECT_FALSE(fileExists("dossier.par"));
    // No copy is left behind.
    for (const auto &e : fs::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find(".texte"), std::string::npos) << e.path();
}

TEST(CliFiabilite, NamesLineEndsAndTheMaxartMessage) {
    morvix::test::ScopedWorkDir dir;
    std::string out, err;
    // The backslash stays in the printed base name; -- ends the options, so --x.txt is read as a
    // file.
    writeFile("back\\slash.txt", "un\n");
    ASSERT_EQ(runCli("segment 'back\\slash.txt'", &out, &err), 0) << err;
    EXPECT_NE(out.find("base\tback\\slash\n"), std::string::npos) << out;
    writeFile("--x.txt", "un\n");
    ASSERT_EQ(runCli("segment -- --x.txt", &out, &err), 0) << err;
    EXPECT_TRUE(fileExists("--x.par"));

    // The trace notes the lone CR line ends, and each counts as one, giving two lines.
    writeFile("cr.txt", "un deux\rtrois\r");
    ASSERT_EQ(runCli("segment cr.txt", &out, &err), 0) << err;
    EXPECT_NE(readFile("atrace.txt").find("Fins de ligne CR seules"), std::string::npos);
    ASSERT_EQ(runCli("info cr.par", &out, &err), 0) << err;
    EXPECT_NE(out.find("lignes\t2\n"), std::string::npos) << out;

    writeFile("big.txt", "a b c d e f\n");
    // Six one-letter forms with --maxart 3: code 1, with the error naming the option.
    EXPECT_EQ(runCli("segment big.txt --maxart 3", &out, &err), 1);
    EXPECT_NE(err.find("--maxart"), std::string::npos) << err;
}

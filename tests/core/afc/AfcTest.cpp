// The exchange with the analysis program: the table written, the run, the files read back.
#include "afc/Dendrogramme.h"
#include "afc/EcritCoran.h"
#include "afc/LanceAfc.h"
#include "afc/TListePoints.h"

#include "TestSupport.h"
#include "base/charg1.h"
#include "partitions/Partition.h"
#include "segmentation/SegmPrinc.h"
#include "segments/SegRep.h"
#include "util/Annulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace morvix;
using morvix::test::fileExists;
using morvix::test::readFile;
using morvix::test::ScopedWorkDir;
using morvix::test::writeFile;

namespace {

// Splits the text at LF and strips the CR before each break. Every line must end in CR, empty
// lines included, so a bare LF or a blank line fails the test. A last piece with no LF after it is
// still returned and checked.
std::vector<std::string> lignes(const std::string &s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l)) {
        EXPECT_FALSE(l.empty() || l.back() != '\r') << "line without CR LF: " << l;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(l);
    }
    return out;
}

// A base of three authors in the current folder and its partition on "auteur".
struct BaseTest {
    // The order matters: segmenting t.txt must leave t.par for ChargeBase to read, and the
    // partition is built only after the load, from the key code the loaded base gives for
    // "auteur".
    explicit BaseTest(const std::string &texte) {
        writeFile("t.txt", texte);
        EXPECT_TRUE(SegmPrinc("t.txt", kDelimiteursDefaut).ok());
        EXPECT_EQ(base.ChargeBase("t.par"), kChargeOk);
        partition = std::make_unique<Partition>(base, Partition::CodeCle(base, "auteur"));
    }
    charg1 base;
    // Held by pointer so it can be built in the constructor body, once the base has been loaded.
    std::unique_ptr<Partition> partition;
};

// One line per author. "le" occurs 2, 3 and 3 times. "anticonstitutionnellement" has 25 letters,
// more than a 20-character name field, and occurs only in Hugo's line. There are seven distinct
// forms in all.
const char *const kTexte = "<auteur=Hugo> le chat dort le chat dort une anticonstitutionnellement\n"
                           "<auteur=Sand> le chien mange le chien dort le chat\n"
                           "<auteur=Zola> le chat mange le chien mange le chien dort\n";

} // namespace

TEST(EcritCoranDon, WritesTheTableLineByLine) {
    ScopedWorkDir dir;
    BaseTest b(kTexte);
    const Partition &p = *b.partition;
    ASSERT_EQ(p.NbParties, 3);
    // The initial title joins the base name and the partition key.
    ParamAfc param = ParamAfcInitiaux(p);
    EXPECT_EQ(param.Titre, "t : auteur");
    EXPECT_EQ(param.NF, 2);
    param.FrqMin = 1;
    // A minimum of 1 counts every form, so all seven become active rows.
    param.NI = NbFormesAuMoins(b.base, 1);
    std::string erreur;
    ASSERT_TRUE(EcritCoranDon("coran.don", p, param, erreur)) << erreur;
    std::vector<std::string> l = lignes(readFile("coran.don"));
    // The count is five header lines, one row per active form and one closing line.
    ASSERT_EQ(l.size(), static_cast<size_t>(6 + param.NI));
    EXPECT_EQ(l[0], "t : auteur");
    EXPECT_EQ(l[1], "   " + std::to_string(param.NI) + "   3   5   1   0");
    EXPECT_EQ(l[2], "   0   1   2");
    EXPECT_EQ(l[3], "111");
    // The layout reads as Fortran edit descriptors: 6 skipped columns for the row number, five
    // 4-character groups for a 20-character name, and three 5-wide counts. Row 0 bears it out: "
    // 0 " is 6 characters, "le" padded to 20, then "    2", "    3", "    3".
    EXPECT_EQ(l[4], "(6x,5A4,3F5.0)");
    // Row 0: "le", the most frequent form: 2, 3 and 3 times.
    EXPECT_EQ(l[5], "    0 le                      2    3    3");
    // Finds the row of the long form by its prefix, since its rank among the rows is not fixed by
    // this test.
    std::string longue;
    for (size_t i = 5; i < 5 + static_cast<size_t>(param.NI); ++i)
        if (l[i].find("anticonstitut") != std::string::npos)
            longue = l[i];
    // The name field holds columns 6 to 25: the first 20 letters, the rest dropped.
    EXPECT_EQ(longue.substr(6, 20), "anticonstitutionnell");
    EXPECT_EQ(longue.substr(26), "    1    0    0");
    EXPECT_EQ(l.back(), "   2   0   0   4 150   0   0");

    // Mode 1, the second part not ticked; a title typed over two lines stays one.
    b.partition->Cochee[1] = false;
    // The code line has one character per part. In mode 1 the unticked second part gets 2 where
    // ticked parts keep 1, giving "121".
    EXPECT_EQ(NbPartiesNonCochees(p), 1);
    param.Mode = 1;
    // Each of CR and LF becomes one space, so the file's first line reads "deux  lignes" with two
    // spaces.
    param.Titre = "deux\r\nlignes";
    ASSERT_TRUE(EcritCoranDon("coran.don", p, param, erreur));
    l = lignes(readFile("coran.don"));
    EXPECT_EQ(l[0], "deux  lignes");
    EXPECT_EQ(l[3], "121");
}

TEST(EcritCoranDon, SupplementaryRowsAreTheSegmentsAtOrAboveTheMinimum) {
    ScopedWorkDir dir;
    BaseTest b(kTexte);
    SegRep store(&b.base, {});
    ASSERT_TRUE(store.CalcSegRep(2, 2));
    // Attaching the segment store makes EcritCoranDon append its segments as supplementary rows.
    b.base.AssigneSR(&store);
    ParamAfc param = ParamAfcInitiaux(*b.partition);
    param.FrqMin = 3;
    param.NI = NbFormesAuMoins(b.base, 3);
    std::string erreur;
    ASSERT_TRUE(EcritCoranDon("coran.don", *b.partition, param, erreur)) << erreur;
    std::vector<std::string> l = lignes(readFile("coran.don"));
    // Index of the closing line; the supplementary rows follow it.
    const size_t nf = 5 + static_cast<size_t>(param.NI);
    std::vector<int32_t> attendus;
    for (int32_t k = 0; k < store.NbSegments(); ++k)
        if (store.FrqSeg(k) >= 3)
            attendus.push_back(b.base.Nbart() + 1 + k);
    ASSERT_FALSE(attendus.empty());
    // The count is header, active rows and closing line, then one line per kept segment.
    ASSERT_EQ(l.size(), nf + 1 + attendus.size());
    for (size_t k = 0; k < attendus.size(); ++k) {
        const std::string &r = l[nf + 1 + k];
        EXPECT_EQ(std::stoi(r.substr(0, 5)), attendus[k]);
        std::string graphie = b.base.RetourneGraphie(attendus[k], false);
        // Padded with spaces to 20 and compared on 20 characters, as for the form rows.
        graphie.resize(20, ' ');
        EXPECT_EQ(r.substr(6, 20), graphie.substr(0, 20));
        std::vector<int32_t> frq = b.partition->FrqParties(attendus[k]);
        char attendu[64];
        std::snprintf(attendu, sizeof attendu, "%5d%5d%5d", frq[0], frq[1], frq[2]);
        EXPECT_EQ(r.substr(26), attendu);
    }
    // store is a local declared after b, so it is destroyed first. Detaching it keeps the base
    // from holding a pointer to a destroyed store.
    b.base.AssigneSR(nullptr);
}

// The largest count, 100000, has six digits. The count fields widen to 7 so each value still
// starts with a space, and the descriptor becomes F7.0.
TEST(EcritCoranDon, WideCountsWidenTheFieldsAndTheLayout) {
    ScopedWorkDir dir;
    std::string texte = "<auteur=A> ";
    for (int i = 0; i < 100000; ++i)
        texte += "de ";
    texte += "\n<auteur=B> de la\n<auteur=C> la de\n";
    BaseTest b(texte);
    ParamAfc param = ParamAfcInitiaux(*b.partition);
    // Two active rows: "de" counts 100000, 1 and 1; "la" counts 0, 1 and 1.
    param.NI = 2;
    std::string erreur;
    ASSERT_TRUE(EcritCoranDon("coran.don", *b.partition, param, erreur)) << erreur;
    std::vector<std::string> l = lignes(readFile("coran.don"));
    EXPECT_EQ(l[4], "(6x,5A4,3F7.0)");
    EXPECT_EQ(l[5], "    0 de                   100000      1      1");
    EXPECT_EQ(l[6], "    1 la                        0      1      1");
}

// Forms are the four base-26 letters of i. 26^4 = 456976 exceeds 100005, so all forms are
// distinct. A new author starts every 40000 words, at 0, 40000 and 80000, giving three parts.
TEST(EcritCoranDon, RowNumbersOfSixDigitsWidenTheFirstField) {
    ScopedWorkDir dir;
    std::string texte;
    for (int32_t i = 0; i < 100005; ++i) {
        if (i % 40000 == 0)
            texte += "\n<auteur=" + std::to_string(i) + "> ";
        for (int32_t x = i, k = 0; k < 4; ++k, x /= 26) // four letters, all distinct
            texte += static_cast<char>('a' + x % 26);
        texte += ' ';
    }
    writeFile("t.txt", texte + "\n");
    SegmOptions o;
    o.maxart = 200000;
    ASSERT_TRUE(SegmPrinc("t.txt", kDelimiteursDefaut, o).ok());
    charg1 base;
    ASSERT_EQ(base.ChargeBase("t.par"), kChargeOk);
    Partition partition(base, Partition::CodeCle(base, "auteur"));
    ParamAfc param = ParamAfcInitiaux(partition);
    param.NI = base.Nbform();
    // More than 100000 active rows, so row 100000 exists and its number has six digits.
    ASSERT_GT(param.NI, 100000);
    std::string erreur;
    ASSERT_TRUE(EcritCoranDon("coran.don", partition, param, erreur)) << erreur;
    std::vector<std::string> l = lignes(readFile("coran.don"));
    // The first header field gets no leading space once NI, here 100005, exceeds four digits.
    EXPECT_EQ(l[1], "100005   3   5   1   0");
    // Six-digit row numbers plus a separating space widen the skipped field to 7.
    EXPECT_EQ(l[4], "(7x,5A4,3F5.0)");
    EXPECT_EQ(l[5].substr(0, 7), "     0 ");
    EXPECT_EQ(l[5 + 100000].substr(0, 7), "100000 ");
    // Each form occurs once, so counts keep width 5: 7 + 20 + 3 × 5 characters.
    EXPECT_EQ(l[5 + 100000].size(), 7u + 20u + 15u);
}

// Each refusal, whether NI 0, NI past the form count, NF 0 or a file in a missing folder, leaves
// the existing "ancien" file unchanged. So a refused write never truncates the previous table.
TEST(EcritCoranDon, RefusesParametersOutOfRangeAndKeepsTheOldFile) {
    ScopedWorkDir dir;
    BaseTest b(kTexte);
    writeFile("coran.don", "ancien");
    ParamAfc param = ParamAfcInitiaux(*b.partition);
    std::string erreur;
    for (int32_t ni : {0, b.base.Nbform() + 1}) {
        param.NI = ni;
        EXPECT_FALSE(EcritCoranDon("coran.don", *b.partition, param, erreur)) << ni;
    }
    param.NI = 1;
    param.NF = 0;
    EXPECT_FALSE(EcritCoranDon("coran.don", *b.partition, param, erreur));
    param.NF = 2;
    EXPECT_FALSE(EcritCoranDon("absent/coran.don", *b.partition, param, erreur));
    EXPECT_EQ(readFile("coran.don"), "ancien");
}

TEST(LanceAfc, RunsTheProgramAndReadsItsFactorsBack) {
    ScopedWorkDir dir;
    BaseTest b(kTexte);
    ::mkdir("echange", 0700);
    // The stale "3 2" file must not be what the run reads; a real result has three points and two
    // factors.
    writeFile("echange/facteurs.txt", "3 2\n"); // left by an earlier run
    ParamAfc param = ParamAfcInitiaux(*b.partition);
    param.NI = NbFormesAuMoins(b.base, 1);
    ResultatLanceAfc r =
        LanceAfc(*b.partition, param, "echange", std::string(MORVIX_BIN_DIR) + "/qz5afc");
    ASSERT_TRUE(r.ok()) << r.Message << " " << r.Detail;
    ASSERT_TRUE(r.Points);
    EXPECT_EQ(r.Points->NbPoints, 3);
    EXPECT_EQ(r.Points->NbFact, 2);
    // One eigenvalue per factor, two here.
    EXPECT_EQ(r.ValeursPropres.size(), 2u);
    EXPECT_GT(r.ValeursPropres[0], 0);
    EXPECT_EQ(r.Facteurs, "echange/facteurs.txt");

    // A program that cannot be started, or that leaves no factors: the stale results of
    // this run are gone, never read.
    // Each failure names its own cause.
    const struct {
        std::string prog;
        CodeAfc code;
        const char *message;
    } echecs[] = {{"echange/absent", CodeAfc::Programme, kErreurProgrammeAfc},
                  {"/bin/true", CodeAfc::Facteurs, kErreurFacteurs}};
    for (const auto &[prog, code, message] : echecs) {
        ResultatLanceAfc e = LanceAfc(*b.partition, param, "echange", prog);
        EXPECT_EQ(e.Code, code) << prog;
        EXPECT_EQ(e.Message, message);
        EXPECT_FALSE(e.Detail.empty()) << prog;
        EXPECT_FALSE(e.Points);
        // These files exist from the successful run above, so the check proves a failed run
        // removes them.
        EXPECT_FALSE(fileExists("echange/facteurs.txt"));
        EXPECT_FALSE(fileExists("echange/vp.txt"));
    }

    // The clustering runs where the factors are.
    ASSERT_TRUE(
        LanceAfc(*b.partition, param, "echange", std::string(MORVIX_BIN_DIR) + "/qz5afc").ok());
    // Reads the factors left in echange by the LanceAfc run just before, so LanceAfc must run
    // first.
    ResultatLanceCah c = LanceCah("echange", std::string(MORVIX_BIN_DIR) + "/qz5cah");
    EXPECT_TRUE(c.Ok) << c.Detail;
    // What the program writes, the windows read back: three parts, two merges.
    ResultatCah cah;
    std::string erreur;
    ASSERT_TRUE(LitCah(c.Cah, cah, erreur)) << erreur;
    EXPECT_EQ(cah.NbPoints, 3);
    EXPECT_EQ(cah.Fusions.size(), 2u);
    EXPECT_EQ(Dendrogramme(cah).NbFeuilles(), 3);
    // With the factors gone, the clustering fails and removes the cah.txt of the earlier run. The
    // detail quotes text prefixed with the program's name.
    std::remove("echange/facteurs.txt");
    c = LanceCah("echange", std::string(MORVIX_BIN_DIR) + "/qz5cah");
    EXPECT_FALSE(c.Ok);
    EXPECT_FALSE(fileExists("echange/cah.txt"));
    EXPECT_NE(c.Detail.find("qz5cah: "), std::string::npos) << c.Detail;

    // The exchange folder is missing: a Parametres error whose detail names the folder.
    ResultatLanceAfc p = LanceAfc(*b.partition, param, "absent", "/bin/true");
    EXPECT_EQ(p.Code, CodeAfc::Parametres);
    EXPECT_EQ(p.Message, kErreurParametresAfc);
    EXPECT_NE(p.Detail.find("absent/"), std::string::npos) << p.Detail;

    // One active row, or a single ticked part in mode 1: nothing to analyse, said before the
    // program runs.
    ParamAfc uneLigne = param;
    uneLigne.NI = 1;
    ParamAfc uneColonne = param;
    uneColonne.Mode = 1;
    // Only part 0 stays ticked. This holds for both cases below, though it matters only for the
    // mode-1 one.
    std::fill(b.partition->Cochee.begin(), b.partition->Cochee.end(), false);
    b.partition->Cochee[0] = true;
    for (const ParamAfc &petit : {uneLigne, uneColonne}) {
        ResultatLanceAfc t = LanceAfc(*b.partition, petit, "echange", "/bin/false");
        EXPECT_EQ(t.Code, CodeAfc::Tableau);
        EXPECT_EQ(t.Message, kErreurTableauAfc);
        EXPECT_NE(t.Detail.find("au moins deux"), std::string::npos) << t.Detail;
    }
}

// The script writes vp.txt and a temporary factor file relative to its current folder, and pret
// one level up. Finding pret in the work folder therefore shows the program runs inside echange.
TEST(LanceAfc, CancellationStopsTheProgramAndLeavesNoExchangeFile) {
    ScopedWorkDir dir;
    BaseTest b(kTexte);
    ::mkdir("echange", 0700);
    // A program that writes part of its results, then would run for a minute.
    writeFile("lent", "#!/bin/sh\necho 1 > vp.txt\necho 2 > facteurs.txt.tmp-a1b2\n"
                      "echo pret > ../pret\nexec sleep 60\n");
    ::chmod("lent", 0700);
    ParamAfc param = ParamAfcInitiaux(*b.partition);
    param.NI = NbFormesAuMoins(b.base, 1);
    Annulation annulation;
    // Requests cancellation only once the script has written its partial results, so the cleanup
    // has files to remove.
    std::thread annule([&] {
        while (!fileExists("pret"))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        annulation.Demande();
    });
    // Given as an absolute path, so the script is found whatever folder it is started in.
    const std::string lent = std::filesystem::absolute("lent").string();
    ResultatLanceAfc r = LanceAfc(*b.partition, param, "echange", lent, &annulation);
    // Joined before checking, so the thread no longer touches annulation.
    annule.join();
    EXPECT_EQ(r.Code, CodeAfc::Annule);
    EXPECT_FALSE(r.Points);
    for (const char *f : {"coran.don", "vp.txt", "facteurs.txt", "facteurs.txt.tmp-a1b2"})
        EXPECT_FALSE(fileExists(std::string("echange/") + f)) << f;

    // Raised before the run: nothing is written.
    EXPECT_EQ(LanceAfc(*b.partition, param, "echange", lent, &annulation).Code, CodeAfc::Annule);
    EXPECT_FALSE(fileExists("echange/coran.don"));
    EXPECT_TRUE(LanceCah("echange", lent, &annulation).Annule);
}

TEST(LanceAfc, LinksPlantedInTheExchangeFolderAreRefused) {
    ScopedWorkDir dir;
    BaseTest b(kTexte);
    ::mkdir("echange", 0700);
    writeFile("victime", "intact");
    ParamAfc param = ParamAfcInitiaux(*b.partition);
    param.NI = NbFormesAuMoins(b.base, 1);
    const std::string programme = std::string(MORVIX_BIN_DIR) + "/qz5afc";
    for (const char *nom : {"coran.don", "coran.lock"}) {
        SCOPED_TRACE(nom);
        const std::string lien = std::string("echange/") + nom;
        std::remove(lien.c_str());
        // The link target "../victime" resolves from echange to the work folder's victime file.
        ASSERT_EQ(::symlink("../victime", lien.c_str()), 0);
        ResultatLanceAfc r = LanceAfc(*b.partition, param, "echange", programme);
        EXPECT_EQ(r.Code, CodeAfc::Parametres);
        EXPECT_NE(r.Detail.find(nom), std::string::npos) << r.Detail;
        // The refused run wrote nothing through the link.
        EXPECT_EQ(readFile("victime"), "intact");
        std::remove(lien.c_str());
    }
    // With both links removed, the same call succeeds.
    EXPECT_TRUE(LanceAfc(*b.partition, param, "echange", programme).ok());
}

// Results that contradict themselves, a program killed by a signal, a factor file that is
// a device: each is an error that says why, never a table.
TEST(LanceAfc, BrokenResultsAreRefused) {
    ScopedWorkDir dir;
    BaseTest b(kTexte);
    ::mkdir("echange", 0700);
    ParamAfc param = ParamAfcInitiaux(*b.partition);
    param.NI = NbFormesAuMoins(b.base, 1);
    // A three-point, two-factor table written in the program's current folder. It is shared by the
    // cases that need valid factors.
    const std::string facteurs = "printf '3 2\\n1 0 333 1 1 2 3 4 5 6\\n1 1 333 1 2 3 4 5 6 7\\n"
                                 "1 2 334 1 3 1 4 5 6 7\\n' > facteurs.txt\n";
    const struct {
        const char *what;
        std::string script;
        const char *detail;
    } cases[] = {
        {"sound", "printf '2\\n5\\n3\\n' > vp.txt\n" + facteurs, ""},
        {"eigenvalues announced, not listed", "printf '100000\\n5\\n' > vp.txt\n" + facteurs,
         "vp.txt"},
        {"negative eigenvalue", "printf '2\\n5\\n-3\\n' > vp.txt\n" + facteurs, "vp.txt"},
        {"fewer eigenvalues than factors", "printf '1\\n5\\n' > vp.txt\n" + facteurs, "vp.txt"},
        {"no eigenvalues", facteurs, "vp.txt"},
        {"killed", "printf '2\\n5\\n3\\n' > vp.txt\n" + facteurs + "kill -KILL $$\n", "signal 9"},
        {"factors on a device", "printf '2\\n5\\n3\\n' > vp.txt\nln -s /dev/zero facteurs.txt\n",
         "fichier ordinaire"},
    };
    for (const auto &c : cases) {
        writeFile("prog", "#!/bin/sh\n" + c.script);
        ::chmod("prog", 0700);
        // Removing the file first lets the device case create its link, and no factor file from an
        // earlier case can be read.
        std::remove("echange/facteurs.txt");
        const ResultatLanceAfc r =
            LanceAfc(*b.partition, param, "echange", std::filesystem::absolute("prog").string());
        // An empty expected detail marks the sound case. Its vp.txt gives a count line then the
        // values, 2 then 5 and 3, read back as {5, 3}.
        if (*c.detail == '\0') {
            ASSERT_TRUE(r.ok()) << r.Detail;
            EXPECT_EQ(r.ValeursPropres, (std::vector<int64_t>{5, 3}));
            continue;
        }
        // Every faulty case, even the killed run that left valid files behind, ends with the
        // Facteurs code and no points.
        EXPECT_EQ(r.Code, CodeAfc::Facteurs) << c.what;
        EXPECT_FALSE(r.Points) << c.what;
        EXPECT_NE(r.Detail.find(c.detail), std::string::npos) << c.what << ": " << r.Detail;
    }
}

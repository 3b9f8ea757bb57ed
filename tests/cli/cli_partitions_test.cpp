/*
 * Checks the partition commands of morvix-cli (partition, specif, spectot, increments, chrono) on
 * a small built base and on the sample corpus. The first test pins the partition table, the codes
 * and messages for bad keys, parts and options, and the spectot rows. The second recomputes
 * specificities and chronological specificities on the same base with charg1, Partition, PrimSpec
 * and PrimSpecChr, and requires the CLI to print the same rows. The third scans spectot over
 * segments for negative coefficients in zero cells, using lignes to split outputs into lines.
 */
#include "TestSupport.h"

#include "base/charg1.h"
#include "partitions/Partition.h"
#include "partitions/PrimSpec.h"
#include "partitions/PrimSpecChr.h"
#include "util/Encoding.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace morvix;

namespace {

// getline drops each newline and adds no empty entry after a final one, so the size is the number
// of printed lines.
std::vector<std::string> lignes(const std::string &text) {
    std::vector<std::string> l;
    std::istringstream in(text);
    for (std::string s; std::getline(in, s);)
        l.push_back(s);
    return l;
}

} // namespace

TEST(CliPartitions, PartitionTableAndErrors) {
    test::ScopedWorkDir dir;
    // Zola holds le chat le chien and a later chat: 5 occurrences, 3 forms, chien the one hapax,
    // fmax 2 for le. The other part holds le loup, and the . adds nothing, giving 2 occurrences
    // and 2 hapaxes.
    ASSERT_EQ(test::buildBase("t", "<a=Zola> le chat le chien <a=\xC9mile> le loup . <a=Zola> "
                                   "chat\n"),
              "t.par");
    std::string out, err;
    ASSERT_EQ(test::runCli("partition t.par a", &out, &err), 0) << err;
    // Parts come in the base's order of key contents.
    EXPECT_EQ(out, "partie\ttaille\tformes\thapax\tfmax\tforme fmax\n"
                   "Zola\t5\t3\t1\t2\tle\n"
                   "\xC3\x89mile\t2\t2\t2\t1\tle\n");

    const struct {
        const char *args, *message;
    } erreurs[] = {
        {"partition t.par b", "la clé « b » n'existe pas"},
        {"partition t.par le", "la clé « le » n'existe pas"}, // a form is no key
        {"specif t.par a --parts Hugo", "la partie « Hugo » n'existe pas"},
        {"specif t.par a --parts Zola --reference Zola,Hugo", "la partie « Hugo »"},
        {"increments t.par a --part Balzac", "la partie « Balzac »"},
        // The target outside the reference: no part to count the target frequencies in.
        {"specif t.par a --parts Zola --reference \xC3\x89mile", "n'est dans la référence"},
        {"chrono absent.par a", "absent.par"},
    };
    for (auto e : erreurs) {
        EXPECT_EQ(test::runCli(e.args, &out, &err), 1) << e.args;
        EXPECT_NE(err.find(e.message), std::string::npos) << e.args << ": " << err;
        EXPECT_EQ(out, "") << e.args;
    }
    // Usage errors, code 2: specif without --parts, a --seuil of 101, and an --order of 10 where 9
    // is accepted below.
    EXPECT_EQ(test::runCli("specif t.par a", &out, &err), 2);
    EXPECT_EQ(test::runCli("spectot t.par a --seuil 101", &out, &err), 2);
    EXPECT_EQ(test::runCli("chrono t.par a --order 10", &out, &err), 2);

    ASSERT_EQ(test::runCli("spectot t.par a --frqmin 1", &out, &err), 0) << err;
    const auto l = lignes(out);
    // The header and one row for each of le, chat, chien and loup; le counts 3, with 2 in Zola and
    // 1 in the other part.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "graphie\tF\tZola f\tZola coeff\t\xC3\x89mile f\t\xC3\x89mile coeff");
    EXPECT_EQ(l[1], "le\t3\t2\t0\t1\t0");
}

TEST(CliPartitions, SpecificitiesMatchTheCore) {
    test::ScopedWorkDir dir;
    ASSERT_EQ(test::buildBase("s", test::readFile(MORVIX_SAMPLE)), "s.par");
    charg1 b;
    ASSERT_EQ(b.ChargeBase("s.par"), kChargeOk);
    Partition p(b, Partition::CodeCle(b, "auteur"));
    ASSERT_GE(p.NbParties, 3);
    const std::string l0 = p.Libelle(0), l2 = p.Libelle(2);

    // specif: target parts 0 and 2 against the reference 0, 1, 2.
    p.Selec[0] = p.Selec[2] = true;
    // Cochee is resized to all false before the three reference parts are ticked.
    p.Cochee.assign(size_t(p.NbParties), false);
    p.Cochee[0] = p.Cochee[1] = p.Cochee[2] = true;
    p.FrqMin = 20;
    PrimSpec spec(p, 1);
    spec.Calcule();
    std::string attendu = "graphie\tF\tk\tcoeff\n";
    // Graphies go through cp1252ToUtf8 and numbers through std::to_string, so the expected text
    // can be compared with the CLI output byte for byte.
    for (const ResSpec &r : spec.Resultats())
        attendu += cp1252ToUtf8(b.RetourneGraphie(r.Code, false)) + "\t" + std::to_string(r.F) +
                   "\t" + std::to_string(r.k) + "\t" + std::to_string(r.Coeff) + "\n";
    std::string out, err;
    ASSERT_EQ(test::runCli("specif s.par auteur --parts " + l0 + "," + l2 + " --reference " + l0 +
                               "," + p.Libelle(1) + "," + l2 + " --frqmin 20",
                           &out, &err),
              0)
        << err;
    EXPECT_EQ(out, attendu);

    // chrono, sorted by decreasing coefficient.
    Partition d(b, Partition::CodeCle(b, "date"));
    // Sorted as Trie sorts with kCoeffDecroissant; only the row count and the first row are
    // compared with the CLI.
    PrimSpecChr chr(d, 1, 30);
    chr.Calcule();
    chr.Trie(PrimSpecChr::kCoeffDecroissant);
    ASSERT_EQ(test::runCli("chrono s.par date --seuil 1 --frqmin 30 --order 9", &out, &err), 0)
        << err;
    const auto l = lignes(out);
    ASSERT_EQ(l.size(), size_t(chr.NbResultats()) + 1);
    const ResSpecChr &r = chr.Resultat(0);
    std::string premiere = cp1252ToUtf8(b.RetourneGraphie(r.Code, false)) + "\t" +
                           std::to_string(b.RetourneFrq(r.Code)) + "\t" + std::to_string(r.f) +
                           "\t" + std::to_string(r.Coeff) + "\t" + d.Libelle(r.Premiere);
    // A span of one part prints a single label; otherwise the first and last labels are joined by
    // " - ".
    if (r.Derniere != r.Premiere)
        premiere += std::string(" - ") + d.Libelle(r.Derniere);
    EXPECT_EQ(l[1], premiere);

    // increments: the header names the part.
    ASSERT_EQ(test::runCli("increments s.par date --part " + std::string(d.Libelle(2)), &out, &err),
              0)
        << err;
    EXPECT_EQ(lignes(out)[0], "Partie : " + std::string(d.Libelle(2)));
    EXPECT_EQ(lignes(out)[1], "graphie\tF\tk\tcoeff");
}

TEST(CliPartitions, SpectotShowsTheUnderUseOfAbsentSegments) {
    // Forms absent from a part have no coefficient there, but segments can: their rows are
    // not written from their non-zero cells only.
    test::ScopedWorkDir dir;
    std::string out, err;
    ASSERT_EQ(test::runCli(std::string("segment ") + MORVIX_SAMPLE, &out, &err), 0) << err;
    ASSERT_EQ(test::runCli("spectot sample_romans_contes.par auteur --segments 5,3", &out, &err), 0)
        << err;
    int32_t absentsSousEmployes = 0;
    for (const std::string &l : lignes(out)) {
        std::vector<std::string> champs;
        std::stringstream in(l);
        for (std::string c; std::getline(in, c, '\t');)
            champs.push_back(c);
        // Fields 0 and 1 are the graphie and F, followed by a frequency and coefficient pair for
        // each part. A pair counts when its frequency is 0 and its coefficient begins with a minus
        // sign.
        for (size_t i = 2; i + 1 < champs.size(); i += 2)
            absentsSousEmployes += champs[i] == "0" && champs[i + 1].rfind('-', 0) == 0;
    }
    EXPECT_GT(absentsSousEmployes, 0);
}

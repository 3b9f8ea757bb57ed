// morvix-cli classification: the printed tables, the files of the output folder, the base of
// the classes, and the refusals.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <sys/stat.h>

using morvix::test::fileExists;
using morvix::test::readFile;
using morvix::test::runCli;
using morvix::test::writeFile;

namespace {

// Splits text at newlines; a final newline adds no empty entry.
std::vector<std::string> lignes(const std::string &texte) {
    std::vector<std::string> out;
    std::istringstream in(texte);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Sentences of six words from one of two vocabularies, alternating by threes.
std::string DeuxVocabulaires() {
    std::string t;
    for (int s = 0; s < 60; ++s) {
        const bool a = (s / 3) % 2 == 0;
        t += a ? "<voc=a>" : "<voc=b>";
        for (int w = 0; w < 6; ++w)
            t += (a ? " a" : " b") + std::to_string((s * 7 + w * 3) % 11);
        t += ".\n";
    }
    return t;
}

} // namespace

TEST(CliClassification, TablesFilesAndClassBase) {
    morvix::test::ScopedWorkDir dir;
    writeFile("v.txt", DeuxVocabulaires());
    ASSERT_EQ(runCli("segment v.txt"), 0);
    std::string out, err;
    // --longueur 6 matches the six words of each sentence, which gives 60 segments.
    ASSERT_EQ(runCli("classification v.par --longueur 6 --classes 2 --sortie res", &out, &err), 0)
        << err;
    // The two vocabularies share no form. So one node joins classes 1 and 2 with eigenvalue 1, and
    // chi2 is 360 = 60 segments × 6 words × 1.
    EXPECT_EQ(out, "Segments : 60 (classés : 60, non classés : 0) ; formes actives : 22\n\n"
                   "classe\tsegments\tpourcentage\n1\t30\t50.00\n2\t30\t50.00\n\n"
                   "noeud\ttete\tqueue\tsegments\tchi2\tvaleur_propre\n"
                   "3\t1\t2\t60\t360.0000\t1.000000\n");
    for (const char *f :
         {"classes.tsv", "dendrogramme.tsv", "profils.tsv", "segments_types.tsv", "segments.tsv"})
        EXPECT_TRUE(fileExists(std::string("res/") + f)) << f;
    // One line per segment; a class is one vocabulary.
    const std::vector<std::string> segments = lignes(readFile("res/segments.tsv"));
    ASSERT_EQ(segments.size(), 61U);
    EXPECT_EQ(segments[0], "segment\tdebut\tfin\tformes\tclasse");
    // For row s, 1 + ((s-1)/3)%2*3 is row 1 for an a-block and row 4 for a b-block; e.g. s=5 gives
    // 1+(4/3)%2*3 = 4. The last character, the class number, must match that block's first row.
    for (size_t s = 1; s < segments.size(); ++s)
        EXPECT_EQ(segments[s].back(), segments[1 + ((s - 1) / 3) % 2 * 3].back()) << s;
    // The class's vocabulary tag tops its tags.
    const std::string profils = readFile("res/profils.tsv");
    EXPECT_NE(profils.find("\tvoc=a\tbalise\t30\t30\t100.00\t60.0000\t"), std::string::npos)
        << profils;

    // The class base: one part per class, of the classes' sizes in forms.
    ASSERT_TRUE(fileExists("v.classes.par"));
    // Each class holds 30 segments of 6 words, hence 180.
    ASSERT_EQ(runCli("partition v.classes.par classe", &out, &err), 0) << err;
    EXPECT_EQ(lignes(out)[1].substr(0, 6), "1\t180\t");
    EXPECT_EQ(lignes(out)[2].substr(0, 6), "2\t180\t");
}

// Option mistakes give status 2 and unreadable inputs give 1. The missing affix file is named
// after the .dic given, with .aff in place of .dic.
TEST(CliClassification, RefusesBadOptions) {
    morvix::test::ScopedWorkDir dir;
    writeFile("v.txt", DeuxVocabulaires());
    ASSERT_EQ(runCli("segment v.txt"), 0);
    writeFile("fichier", "x");
    struct Case {
        const char *args;
        int code;
        const char *message;
    } cases[] = {
        {"classification v.par --classes 0", 2, "--classes"},
        {"classification v.par --longueur x", 2, "--longueur"},
        {"classification v.par --taille-min 0", 2, "--taille-min"},
        {"classification v.par --categories cheval", 2, "cheval"},
        {"classification v.par --dictionnaire fr.dic", 2, "--categories"},
        {"classification v.par --categories nom --dictionnaire absent.dic", 1, "absent.aff"},
        {"classification v.par --unite genre --sortie neuf", 1, "genre"},
        {"classification absent.par --sortie neuf", 1, "absent.par"},
        {"classification v.par --categories nom --dictionnaire absent.dic --sortie neuf/a", 1,
         "absent.aff"},
        {"classification v.par --sortie fichier", 1, "fichier"},
        {"classification v.par --sortie fichier/sous", 1, "fichier/sous"},
    };
    for (const Case &c : cases) {
        // Tags each failure with the arguments of its case.
        SCOPED_TRACE(c.args);
        std::string err;
        EXPECT_EQ(runCli(c.args, nullptr, &err), c.code);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // None of the refused runs may leave a class base.
    EXPECT_FALSE(fileExists("v.classes.par"));
    // A run refused before its tables leaves no output folder behind.
    EXPECT_FALSE(fileExists("neuf"));
}

TEST(CliClassification, ClassBaseGoesBesideTheBase) {
    morvix::test::ScopedWorkDir dir;
    writeFile("v.txt", DeuxVocabulaires());
    ASSERT_EQ(runCli("segment v.txt"), 0);
    ASSERT_EQ(::mkdir("sous", 0700), 0);
    // The .par, .dic and .num files move together, so the base stays readable from sous.
    for (const char *ext : {".par", ".dic", ".num"})
        ASSERT_EQ(
            std::rename((std::string("v") + ext).c_str(), (std::string("sous/v") + ext).c_str()),
            0);
    std::string err;
    // Without --sortie, the .classes.txt and .classes.par files are written next to the base, not
    // in the current directory.
    ASSERT_EQ(runCli("classification sous/v.par --longueur 6", nullptr, &err), 0) << err;
    EXPECT_TRUE(fileExists("sous/v.classes.txt"));
    EXPECT_TRUE(fileExists("sous/v.classes.par"));
    EXPECT_FALSE(fileExists("v.classes.par"));
    EXPECT_EQ(runCli("info sous/v.classes.par", nullptr, &err), 0) << err;
}

// Forms of the chosen categories are active, the others supplementary in the profiles.
TEST(CliClassification, CategoriesChooseTheActiveForms) {
    morvix::test::ScopedWorkDir dir;
    std::string t;
    // With --categories nom, only the nouns are active: chat, souris, cuisine, chien, jardin,
    // which makes 5.
    for (int i = 0; i < 40; ++i)
        t += i % 2 == 0 ? "Le chat mange la souris dans la cuisine.\n"
                        : "Le chien dort dans le jardin.\n";
    writeFile("f.txt", t);
    ASSERT_EQ(runCli("segment f.txt"), 0);
    std::string out, err;
    ASSERT_EQ(runCli("classification f.par --longueur 5 --classes 2 --categories nom --sortie r",
                     &out, &err),
              0)
        << err;
    EXPECT_NE(out.find("formes actives : 5\n"), std::string::npos) << out;
    const std::string profils = readFile("r/profils.tsv");
    EXPECT_NE(profils.find("\tchat\tactive\t"), std::string::npos) << profils;
    EXPECT_NE(profils.find("\tmange\tsupplémentaire\t"), std::string::npos) << profils;
}

// morvix-cli lemmatise and lemmes: the lemmatised base that every command then reads, the
// tables, and the failures.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using morvix::test::runCli;

namespace {

// The analyses kept where the other lemma tests keep them, not in the user's cache.
class CliLemmes : public ::testing::Test {
  protected:
    // setenv with overwrite 1 replaces any value already set in the environment.
    void SetUp() override {
        ::setenv("XDG_CACHE_HOME", (std::string(MORVIX_BIN_DIR) + "/../cache-lemmes-tests").c_str(),
                 1);
    }
    // A member, so it lives for the whole test and is built before SetUp runs.
    morvix::test::ScopedWorkDir m_dir;
};

} // namespace

TEST_F(CliLemmes, TheLemmatisedBaseRunsEveryAnalysis) {
    std::string out, err;
    ASSERT_EQ(runCli(std::string("segment ") + MORVIX_SAMPLE, &out, &err), 0) << err;
    // lemmatise writes its base beside the source as .lem.par with a .lem.origine file, and prints
    // the base name first.
    ASSERT_EQ(runCli("lemmatise sample_romans_contes.par", &out, &err), 0) << err;
    EXPECT_EQ(out.substr(0, out.find('\n')), "base\tsample_romans_contes.lem.par");
    EXPECT_TRUE(morvix::test::fileExists("sample_romans_contes.lem.origine"));
    ASSERT_EQ(runCli("info sample_romans_contes.lem.par", &out, &err), 0) << err;
    // The full lemmatised base counts 163901 occurrences. The run with --categories below
    // overwrites the same .lem.par, so the later info reads the filtered base.
    EXPECT_NE(out.find("occurrences\t163901\n"), std::string::npos) << out;
    ASSERT_EQ(runCli("dico sample_romans_contes.lem.par", &out, &err), 0) << err;
    EXPECT_NE(out.find("\têtre\t"), std::string::npos);
    EXPECT_EQ(runCli("specif sample_romans_contes.lem.par auteur --parts Hugo", &out, &err), 0)
        << err;
    EXPECT_EQ(runCli("afc sample_romans_contes.lem.par auteur --frqmin 20", &out, &err), 0) << err;
    // Active forms only: the filtered base counts fewer occurrences.
    ASSERT_EQ(runCli("lemmatise sample_romans_contes.par --categories nom,verbe,adjectif,adverbe",
                     &out, &err),
              0)
        << err;
    ASSERT_EQ(runCli("info sample_romans_contes.lem.par", &out, &err), 0) << err;
    EXPECT_EQ(out.find("occurrences\t163901\n"), std::string::npos) << out;
}

TEST_F(CliLemmes, TablesOfFormsAndOfOccurrences) {
    morvix::test::writeFile("t.txt", "<a=x> Il était là. Je suis content, dit-il.\n");
    ASSERT_EQ(runCli("segment t.txt --nom t"), 0); // a UTF-8 text: its copy is segmented
    std::string out, err;
    ASSERT_EQ(runCli("lemmes t.par", &out, &err), 0) << err;
    EXPECT_EQ(out.substr(0, out.find('\n')), "forme\tfrequence\tlemme\tcategorie\tautres lectures");
    // suis is read as être and as suivre; the second reading is given as suivre/verbe=0 in the
    // last column.
    EXPECT_NE(out.find("\nsuis\t1\têtre\tverbe\tsuivre/verbe=0\n"), std::string::npos) << out;
    ASSERT_EQ(runCli("lemmes t.par --occurrences", &out, &err), 0) << err;
    EXPECT_EQ(out.substr(0, out.find('\n')), "position\tforme\tlemme\tcategorie");
    // With --occurrences each row is one position, here Il at 2 and était at 3.
    EXPECT_NE(out.find("\n2\tIl\til\tpronom\n3\tétait\têtre\tverbe\n"), std::string::npos) << out;
}

TEST_F(CliLemmes, BadInputsFailWithAMessageAndWriteNothing) {
    morvix::test::writeFile("t.txt", "Le chat dort.\n");
    ASSERT_EQ(runCli("segment t.txt"), 0);
    std::string err;
    // A missing dictionary is code 1, with a message naming hunspell-fr-classical; an unknown
    // category or an unsupported language is code 2.
    EXPECT_EQ(runCli("lemmatise t.par --dictionnaire absent.dic", nullptr, &err), 1);
    EXPECT_NE(err.find("hunspell-fr-classical"), std::string::npos) << err;
    EXPECT_EQ(runCli("lemmatise t.par --categories nom,chose", nullptr, &err), 2);
    EXPECT_NE(err.find("chose"), std::string::npos) << err;
    EXPECT_EQ(runCli("lemmes t.par --langue de", nullptr, &err), 2);
    // None of these failures leaves a lemmatised base behind.
    EXPECT_FALSE(morvix::test::fileExists("t.lem.par"));
    EXPECT_FALSE(morvix::test::fileExists("t.lem.num"));
    EXPECT_EQ(runCli("lemmatise absent.par", nullptr, &err), 1);
}

// table --lemmes: the lemma rows of the occurrences (of some categories), then the groups of
// the list files; the options that go together and the files that cannot be read.
TEST_F(CliLemmes, TheLexicalTableOfLemmasAndGroups) {
    // chat has two occurrences in x (chats, chat) and one in y. animaux.lst lists chat, chats and
    // licorne, and licorne is found nowhere.
    morvix::test::writeFile("t.txt", "<a=x> Les chats mangent. Le chat dort.\n"
                                     "<a=y> Il mange, les chats dorment.\n");
    ASSERT_EQ(runCli("segment t.txt --nom t"), 0);
    morvix::test::writeFile("animaux.lst", "chat\nchats\nlicorne\n");
    std::string out, err;
    ASSERT_EQ(runCli("table t.par a --lemmes", &out, &err), 0) << err;
    EXPECT_EQ(out.substr(0, out.find('\n')), "lemme,x,y\r");
    EXPECT_NE(out.find("\nchat,2,1\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nmanger,1,1\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\ndormir,1,1\r\n"), std::string::npos) << out;
    ASSERT_EQ(runCli("table t.par a --lemmes --categories nom --groupes animaux.lst", &out, &err),
              0)
        << err;
    // With --categories nom only the noun lemma chat stays, and the group row sums its listed
    // words to 2,1; licorne is reported absent.
    EXPECT_EQ(out, "lemme,x,y\r\nchat,2,1\r\nanimaux,2,1\r\n");
    EXPECT_NE(err.find("animaux.lst : 1 mot(s) absent(s)"), std::string::npos) << err;
    // The groups follow the forms without --lemmes.
    ASSERT_EQ(runCli("table t.par a --frqmin 3 --groupes animaux.lst", &out, &err), 0) << err;
    // The group sums the forms chats (1, 1) and chat (1, 0) to 2,1, a total of 3, which reaches
    // --frqmin 3 where no single form does.
    EXPECT_EQ(out, "forme,x,y\r\nanimaux,2,1\r\n");

    // --categories without --lemmes is a usage error, code 2.
    EXPECT_EQ(runCli("table t.par a --categories nom", &out, &err), 2);
    EXPECT_EQ(runCli("table t.par a --lemmes --categories nom,chose", &out, &err), 2);
    EXPECT_NE(err.find("chose"), std::string::npos) << err;
    // An unreadable list file or dictionary is code 1, and the error names the list.
    EXPECT_EQ(runCli("table t.par a --groupes absent.lst", &out, &err), 1);
    EXPECT_NE(err.find("absent.lst"), std::string::npos) << err;
    EXPECT_EQ(runCli("table t.par a --lemmes --dictionnaire absent.dic", &out, &err), 1);
}

// morvix-cli cooccurrences: the printed table on a small tagged base, its options and its
// refusals.
#include "TestSupport.h"

#include <gtest/gtest.h>

using morvix::test::runCli;
using morvix::test::writeFile;

namespace {

class CliCooccurrences : public ::testing::Test {
  protected:
    void SetUp() override {
        // "y" always follows "x"; 30 forms in all.
        writeFile("t.txt", "<k=1> a x y b . c x y d . e x y f . g x y h . i x y j .\n"
                           "<k=2> k l m n o p q r s t\n");
        ASSERT_EQ(runCli("segment t.txt"), 0);
    }
    morvix::test::ScopedWorkDir dir;
};

const char *kEntete = "forme\tF\tf\tn\tdistance\tcoefficient\n";

} // namespace

// T, t and the occurrences of the pole first; y is over-used next to x (T 30, t 10, F 5,
// f 5: coefficient 4), nowhere near it with the whole window (t 23).
TEST_F(CliCooccurrences, TableForEachSetting) {
    struct Case {
        std::string args, out;
    } cases[] = {
        {"x --fenetre 1", std::string("#\t30\t10\t5\n") + kEntete + "y\t5\t5\t5\t1.00\t4\n"},
        {"x", std::string("#\t30\t23\t5\n") + kEntete},
        // Each sentence gives x one form before and two after.
        {"x --phrase --fenetre 3",
         std::string("#\t30\t15\t5\n") + kEntete + "y\t5\t5\t5\t1.00\t3\n"},
        {"x --phrase --delims ! --fenetre 3",
         std::string("#\t30\t16\t5\n") + kEntete + "y\t5\t5\t5\t1.00\t3\n"},
        // Both forms as the pole: neither is the other's co-occurrent.
        {"--regex '^[xy]$' --fenetre 1", std::string("#\t30\t10\t10\n") + kEntete},
        {"'x y' --segments 2,2 --fenetre 1", std::string("#\t30\t10\t5\n") + kEntete},
        // The form k starts the second part: its tag stops the neighbourhood when named.
        {"k --fenetre 3", std::string("#\t30\t6\t1\n") + kEntete},
        {"k --frontiere k --fenetre 3", std::string("#\t30\t3\t1\n") + kEntete},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        std::string out, err;
        ASSERT_EQ(runCli("cooccurrences t.par " + c.args, &out, &err), 0) << err;
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(CliCooccurrences, BadInputsFailWithAMessage) {
    struct Case {
        std::string args;
        int rc;
        const char *message;
    } cases[] = {
        {"absente", 1, "n'est pas dans la base"},
        {"x --regex x", 2, "soit une forme"},
        {"x --fenetre 0", 2, "--fenetre"},
        {"x --seuil 101", 2, "--seuil"},
        {"x --cofrq 0", 2, "--cofrq"},
        {"x --delims .", 2, "--phrase"},
        {"x --frontiere k,nulle", 1, "la clé nulle"},
        {"--regex '('", 2, "expression rationnelle invalide"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        std::string out, err;
        EXPECT_EQ(runCli("cooccurrences t.par " + c.args, &out, &err), c.rc);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
    }
}

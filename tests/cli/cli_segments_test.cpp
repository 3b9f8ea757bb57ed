// morvix-cli segments: the store of a small base in computation order, and its files.
#include "TestSupport.h"

#include <gtest/gtest.h>

using morvix::test::runCli;
using morvix::test::writeFile;

TEST(CliSegments, PrintsTheStoreAndWritesItsFiles) {
    morvix::test::ScopedWorkDir dir;
    writeFile("t.txt", "x , le petit chat . y le petit chat . le petit chien , z le petit chat");
    ASSERT_EQ(runCli("segment t.txt"), 0);
    std::string out, err;
    ASSERT_EQ(runCli("segments t.par --seuil-formes 2 --seuil-segments 2", &out, &err), 0) << err;
    // le petit chat occurs 3 times and le petit 4 times, once more before chien; the longer
    // segment comes first.
    EXPECT_EQ(out, "longueur\tsegment\tfrequence\n"
                   "3\tle petit chat \t3\n"
                   "2\tle petit \t4\n");
    // Seven values, as many as the 3 + 4 occurrences listed.
    EXPECT_EQ(morvix::test::readInt32File("t.loc.sr").size(), 7u);
    EXPECT_TRUE(morvix::test::fileExists("t.desc.sr"));

    // Only the comma stops the preceding form: "y" and "." no longer do.
    ASSERT_EQ(runCli("segments t.par --seuil-formes 2 --seuil-segments 2 --delims ,", &out, &err),
              0);
    EXPECT_EQ(out, "longueur\tsegment\tfrequence\n"
                   "3\tle petit chat \t3\n"
                   "2\tle petit \t4\n");

    // The default thresholds find nothing in this small text: only the header, a message on
    // stderr, and still code 0.
    ASSERT_EQ(runCli("segments t.par", &out, &err), 0);
    EXPECT_EQ(out, "longueur\tsegment\tfrequence\n");
    EXPECT_NE(err.find("Aucun segment trouv"), std::string::npos);
}

TEST(CliSegments, BadInputsFailWithAMessage) {
    morvix::test::ScopedWorkDir dir;
    std::string err;
    EXPECT_EQ(runCli("segments absent.par", nullptr, &err), 1);
    EXPECT_FALSE(err.empty());
    writeFile("t.txt", "a b a b");
    ASSERT_EQ(runCli("segment t.txt"), 0);
    // A segment threshold of 1 and a non-numeric form threshold are usage errors, code 2, unlike
    // the code 1 of a missing base.
    EXPECT_EQ(runCli("segments t.par --seuil-segments 1", nullptr, &err), 2);
    EXPECT_EQ(runCli("segments t.par --seuil-formes x", nullptr, &err), 2);
}

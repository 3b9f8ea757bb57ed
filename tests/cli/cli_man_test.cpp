// The manual page of morvix-cli describes every command and global option that
// `morvix-cli --help` lists.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

TEST(CliMan, EveryCommandAndOptionOfTheHelpIsInTheManualPage) {
    std::string aide;
    ASSERT_EQ(morvix::test::runCli("--help", &aide), 0);
    const std::string man =
        morvix::test::readFile(std::string(MORVIX_SOURCE_DIR) + "/packaging/man/morvix-cli.1");
    ASSERT_FALSE(man.empty());
    // Commands are listed as "  NAME ARGUMENTS", options as "  --option ...".
    std::set<std::string> noms;
    std::istringstream lignes(aide);
    std::string ligne;
    const std::regex commande(R"(^  ([a-z][a-z0-9-]*)( |$))");
    const std::regex option(R"(^  (--[a-z][a-z0-9-]*))");
    std::smatch m;
    while (std::getline(lignes, ligne)) {
        if (std::regex_search(ligne, m, commande) || std::regex_search(ligne, m, option))
            noms.insert(m[1]);
    }
    EXPECT_GE(noms.size(), 15u);
    for (std::string nom : noms) {
        // Roff writes a hyphen of an option as "\-".
        std::string roff;
        for (char c : nom)
            roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find("\\fB" + roff + "\\fR"), std::string::npos)
            << nom << " is listed by morvix-cli --help but missing from packaging/man/morvix-cli.1";
    }
}

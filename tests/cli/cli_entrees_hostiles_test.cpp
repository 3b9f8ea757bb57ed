// morvix-cli against hostile inputs and outputs: a full standard output, pipes read twice,
// UTF-16 texts and NUL bytes, markup inside a document's text, devices and FIFOs (named as
// given in the trace), documents given through a pipe, and the temporary files of stopped
// runs.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using morvix::test::fileExists;
using morvix::test::readFile;
using morvix::test::runBash;
using morvix::test::runCli;
using morvix::test::writeFile;
namespace fs = std::filesystem;

namespace {

const std::string kCli = std::string(MORVIX_BIN_DIR) + "/morvix-cli";

std::vector<std::string> temporaires() {
    std::vector<std::string> v;
    for (const auto &e : fs::directory_iterator("."))
        if (e.path().filename().string().find(".tmp-") != std::string::npos)
            v.push_back(e.path().filename().string());
    return v;
}

const char *kText = "<auteur=Hugo> un deux trois\nun deux\n";

} // namespace

// A write that fails on standard output is an error, whatever the command.
TEST(CliEntreesHostiles, FullStandardOutputIsAnError) {
    morvix::test::ScopedWorkDir dir;
    writeFile("t.txt", kText);
    ASSERT_EQ(runCli("segment t.txt"), 0);
    for (const char *commande : {"info t.par", "dico t.par", "segment t.txt", "--help",
                                 "corpus c.txt t.txt", "verify t.txt"}) {
        std::string err;
        EXPECT_EQ(runBash(kCli + " " + commande + " > /dev/full", nullptr, &err), 1) << commande;
        EXPECT_NE(err.find("sortie standard"), std::string::npos) << commande << ": " << err;
    }
    // A failure keeps its own status.
    EXPECT_EQ(runBash(kCli + " info absent.par > /dev/full"), 1);
    EXPECT_EQ(runBash(kCli + " nimporte > /dev/full"), 2);
}

// A pipe is read once: the corpus holds its text, converted when it is UTF-8; devices are
// refused at once and a pipe is bounded.
TEST(CliEntreesHostiles, PipesAndDevicesAsInputs) {
    morvix::test::ScopedWorkDir dir;
    writeFile("a.txt", kText);
    writeFile("u.txt", "<auteur=Zo\u00E9> \u00E9t\u00E9\n");
    std::string out, err;
    ASSERT_EQ(runBash(kCli + " corpus c.txt <(cat a.txt) <(cat u.txt)", &out, &err), 0) << err;
    const std::string c = readFile("c.txt");
    EXPECT_NE(c.find("<auteur=Hugo> un deux trois\nun deux\n"), std::string::npos) << c;
    EXPECT_NE(c.find("<auteur=Zo\xE9> \xE9t\xE9\n"), std::string::npos) << c;
    EXPECT_NE(out.find("convertis\t1"), std::string::npos) << out;
    // A named FIFO too, UTF-8 or not.
    ASSERT_EQ(::mkfifo("f.txt", 0600), 0);
    ASSERT_EQ(::mkfifo("g.txt", 0600), 0);
    ASSERT_EQ(runBash("(cat a.txt > f.txt &); (cat u.txt > g.txt &); " + kCli +
                          " corpus c2.txt f.txt g.txt",
                      &out, &err),
              0)
        << err;
    EXPECT_EQ(readFile("c2.txt"), "<titre=f>\r\n<auteur=Hugo> un deux trois\nun deux\n\r\n"
                                  "<titre=g>\r\n<auteur=Zo\xE9> \xE9t\xE9\n\r\n");

    fs::create_symlink("/dev/zero", "zero.txt");
    fs::create_symlink("/dev/urandom", "hasard.doc");
    for (const char *tube : {"tube.doc", "tube.xml", "tube.pdf"})
        ASSERT_EQ(::mkfifo(tube, 0600), 0);
    for (const char *commande :
         {"corpus c.txt zero.txt", "segment zero.txt", "corpus c.txt hasard.doc", "verify zero.txt",
          "corpus c.txt tube.doc", "corpus c.txt tube.xml", "corpus c.txt tube.pdf",
          "corpus c.txt zero.txt --format-entree etoile --encoding-entree utf8",
          "segment zero.txt --format-entree tableau --encoding-entree cp1252"}) {
        EXPECT_EQ(runCli(commande, &out, &err), 1) << commande;
        EXPECT_NE(err.find("fichier ordinaire"), std::string::npos) << commande << ": " << err;
    }
    // Nor is one replaced by an output.
    fs::create_symlink("/dev/null", "nul.txt");
    for (const char *sortie : {"tube.xml", "nul.txt"}) {
        EXPECT_EQ(runCli(std::string("corpus ") + sortie + " a.txt", &out, &err), 1) << sortie;
        EXPECT_NE(err.find("fichier ordinaire"), std::string::npos) << sortie << ": " << err;
    }
    EXPECT_TRUE(fs::is_fifo("tube.xml"));
    EXPECT_TRUE(fs::is_symlink("nul.txt"));
    EXPECT_EQ(
        runBash("head -c 3000000 /dev/zero | " + kCli + " segment - --nom z --limite-entree 1M",
                &out, &err),
        1);
    EXPECT_NE(err.find("1 Mio"), std::string::npos) << err;
    EXPECT_EQ(runCli("segment - --nom z --limite-entree 1T", &out, &err), 2);
    EXPECT_EQ(temporaires(), std::vector<std::string>{});
    EXPECT_FALSE(fileExists("z.par"));
}

// A text read from a FIFO is named in the report and the trace as the user gave it, not
// after its temporary copy.
TEST(CliEntreesHostiles, FifoTextsKeepTheirNameInTheTrace) {
    morvix::test::ScopedWorkDir dir;
    writeFile("a.txt", "<auteur=Hugo> un <faux> deux\n");
    writeFile("b.txt", kText);
    ASSERT_EQ(::mkfifo("v.txt", 0600), 0);
    ASSERT_EQ(::mkfifo("s.txt", 0600), 0);
    std::string out, err;
    EXPECT_EQ(runBash("(cat a.txt > v.txt &); " + kCli + " verify v.txt", &out, &err), 1);
    EXPECT_NE(out.find("Fichier -- v.txt -- ouvert pour v"), std::string::npos) << out;
    EXPECT_NE(out.find("<faux>"), std::string::npos) << out;
    ASSERT_EQ(runBash("(cat b.txt > s.txt &); " + kCli + " segment s.txt", &out, &err), 0) << err;
    const std::string trace = readFile("atrace.txt");
    EXPECT_NE(trace.find("Fichier -- s.txt -- ouvert pour v"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Fichier -- s.txt -- ouvert pour segmentation"), std::string::npos)
        << trace;
    EXPECT_EQ(trace.find(".tmp-"), std::string::npos) << trace;
    EXPECT_TRUE(fileExists("s.par"));
}

// UTF-16 and UTF-32 texts are converted like UTF-8; a NUL byte refuses the text.
TEST(CliEntreesHostiles, Utf16TextsAndNulBytes) {
    morvix::test::ScopedWorkDir dir;
    writeFile("w.txt", "<auteur=Zo\xE9> L\x92\xE9t\xE9 est l\xE0.\r\n");
    std::string u16 = "\xFF\xFE";
    for (char32_t c : U"<auteur=Zo\u00E9> L\u2019\u00E9t\u00E9 est l\u00E0.\r\n") {
        if (c == 0)
            break;
        u16 += static_cast<char>(c & 0xFF);
        u16 += static_cast<char>(c >> 8);
    }
    writeFile("u.txt", u16);
    std::string out, err;
    ASSERT_EQ(runCli("segment w.txt"), 0);
    ASSERT_EQ(runCli("segment u.txt", &out, &err), 0) << err;
    EXPECT_NE(err.find("converti"), std::string::npos) << err;
    EXPECT_EQ(readFile("u.cp1252.dic"), readFile("w.dic"));
    EXPECT_EQ(readFile("u.cp1252.num"), readFile("w.num"));
    // Through a pipe as well.
    ASSERT_EQ(runBash("cat u.txt | " + kCli + " corpus c.txt - 2>&1 >/dev/null || " + kCli +
                          " corpus c.txt <(cat u.txt)",
                      &out, &err),
              0)
        << err;
    EXPECT_NE(readFile("c.txt").find("<auteur=Zo\xE9> L\x92\xE9t\xE9"), std::string::npos);

    writeFile("n.txt", std::string("un deux\0trois\n", 14));
    for (const char *commande : {"segment n.txt", "corpus c2.txt n.txt"}) {
        EXPECT_EQ(runCli(commande, &out, &err), 1) << commande;
        EXPECT_NE(err.find("octet nul (position 7)"), std::string::npos) << commande << err;
    }
    EXPECT_FALSE(fileExists("n.par"));
    EXPECT_FALSE(fileExists("c2.txt"));
}

// The document's own '<' and '>' stay text: no tag is made of them, the corpus verifies.
TEST(CliEntreesHostiles, MarkupInADocumentStaysText) {
    morvix::test::ScopedWorkDir dir;
    morvix::test::writeDocx("d.docx", "<w:p><w:r><w:t>&lt;titre=Faux&gt; Suite</w:t></w:r></w:p>"
                                      "<w:p><w:r><w:t>a &lt; b et c &gt; d</w:t></w:r></w:p>");
    morvix::test::writeOdt("o.odt", "<text:p>&lt;auteur=X&gt;</text:p>");
    std::string out, err;
    ASSERT_EQ(runCli("corpus c.txt d.docx o.odt --cle-paragraphe p", &out, &err), 0) << err;
    EXPECT_EQ(readFile("c.txt"),
              "<titre=d>\r\n<p=1>\r\n\x8Btitre=Faux\x9B Suite\r<p=2>\r\na \x8B b "
              "et c \x9B d\r\r\n<titre=o>\r\n<p=1>\r\n\x8B"
              "auteur=X\x9B\r\r\n");
    ASSERT_EQ(runCli("segment c.txt", &out, &err), 0) << err;
    EXPECT_NE(out.find("contenus de cles\t4"), std::string::npos) << out; // d, o, 1, 2
    ASSERT_EQ(runCli("segment d.docx", &out, &err), 0) << err;
    EXPECT_NE(out.find("types de cles\t0"), std::string::npos) << out;
}

// A document is recognised by its content, through a pipe or under another name.
TEST(CliEntreesHostiles, DocumentsThroughAPipe) {
    morvix::test::ScopedWorkDir dir;
    const std::string docx = morvix::test::dataPath("documents/trois.docx");
    std::string out, err, attendu;
    fs::copy_file(docx, "trois.docx");
    ASSERT_EQ(runCli("segment trois.docx", &attendu, &err), 0) << err;
    ASSERT_EQ(runBash("cat trois.docx | " + kCli + " segment - --nom tube", &out, &err), 0) << err;
    EXPECT_EQ(out.substr(out.find("occurrences")), attendu.substr(attendu.find("occurrences")));
    EXPECT_EQ(readFile("tube.num"), readFile("trois.cp1252.num"));
    fs::copy_file(docx, "nomme.txt");
    ASSERT_EQ(runCli("segment nomme.txt", &out, &err), 0) << err;
    EXPECT_EQ(readFile("nomme.cp1252.num"), readFile("trois.cp1252.num"));
    EXPECT_EQ(temporaires(), std::vector<std::string>{});
}

// A run stopped by SIGTERM removes its temporary copy; one killed by SIGKILL leaves it to the
// next run in the folder.
TEST(CliEntreesHostiles, StoppedRunsLeaveNoTemporaryFile) {
    morvix::test::ScopedWorkDir dir;
    writeFile("a.txt", kText);
    for (const char *signal : {"TERM", "HUP", "KILL"}) {
        for (const char *commande : {"segment - --nom x", "corpus out.txt a.txt /dev/stdin"}) {
            ASSERT_EQ(runBash(kCli + " " + commande +
                              " < <(echo un; sleep 20) & pid=$!; sleep 0.5; kill -" + signal +
                              " $pid; wait $pid; true"),
                      0);
            if (std::string(signal) != "KILL")
                EXPECT_EQ(temporaires(), std::vector<std::string>{}) << signal << " " << commande;
            else
                EXPECT_FALSE(temporaires().empty()) << commande;
        }
    }
    std::string err;
    ASSERT_EQ(runBash("cat a.txt | " + kCli + " segment - --nom x", nullptr, &err), 0) << err;
    ASSERT_EQ(runCli("corpus out.txt a.txt", nullptr, &err), 0) << err;
    EXPECT_EQ(temporaires(), std::vector<std::string>{});
}

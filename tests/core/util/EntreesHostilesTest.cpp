// Inputs that are not plain Windows-1252 or UTF-8 files: UTF-16 and UTF-32 texts, texts
// holding NUL bytes, pipes, FIFOs and devices, long runs without an ASCII byte; and the
// temporary files of a stopped process.
#include "util/ConversionEntree.h"
#include "util/DecodeurUtf16.h"
#include "util/EntreeTexte.h"
#include "util/Provisoires.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace morvix;
using morvix::test::fileExists;
using morvix::test::readFile;
using morvix::test::writeFile;

namespace {

// `texte` (code points) in one of the four forms, with its byte-order mark.
std::string encode(const std::u32string &texte, FormeUnicode forme) {
    std::string s;
    auto unite = [&](uint32_t u, int n, bool petit) {
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(u >> (8 * (petit ? i : n - 1 - i)));
    };
    const bool petit = forme == FormeUnicode::Utf16LE || forme == FormeUnicode::Utf32LE;
    const bool seize = forme == FormeUnicode::Utf16LE || forme == FormeUnicode::Utf16BE;
    for (char32_t c : U"\uFEFF" + texte) {
        if (!seize) {
            unite(c, 4, petit);
        } else if (c >= 0x10000) {
            unite(0xD800 + ((c - 0x10000) >> 10), 2, petit);
            unite(0xDC00 + ((c - 0x10000) & 0x3FF), 2, petit);
        } else {
            unite(c, 2, petit);
        }
    }
    return s;
}

} // namespace

// Each form, cut into pieces of every size up to a code unit and a half, converts like the
// UTF-8 of the same text; the mark is dropped, not counted.
TEST(EntreesHostiles, Utf16AndUtf32TextsConvertLikeTheirUtf8) {
    test::ScopedWorkDir dir;
    const std::u32string texte =
        U"<auteur=Zo\u00E9>\r\nL\u2019\u00E9t\u00E9 \u03A9 \U0001D11E.\r\n";
    const std::string attendu = "<auteur=Zo\xE9>\r\nL\x92\xE9t\xE9 ? ?.\r\n";
    for (FormeUnicode forme : {FormeUnicode::Utf16LE, FormeUnicode::Utf16BE, FormeUnicode::Utf32LE,
                               FormeUnicode::Utf32BE}) {
        const std::string octets = encode(texte, forme);
        FormeUnicode lue;
        size_t marque = 0;
        ASSERT_TRUE(MarqueUnicode(octets, lue, marque));
        EXPECT_EQ(lue, forme);
        for (size_t pas = 1; pas <= 6; ++pas) {
            DecodeurUtf16 d(forme);
            std::string utf8;
            for (size_t i = 0; i < octets.size(); i += pas)
                d.Ajoute(std::string_view(octets).substr(i, pas), utf8);
            d.Termine(utf8);
            EXPECT_EQ(Utf8VersCp1252(utf8), attendu) << NomForme(forme) << " " << pas;
        }
        writeFile("u.txt", octets);
        const ResultatConversion r = ConvertitTexteCp1252("u.txt", EncodageEntree::Auto);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_TRUE(r.converti);
        EXPECT_EQ(readFile("u.cp1252.txt"), attendu) << NomForme(forme);
        EXPECT_EQ(r.nbRemplaces, 2);
        EXPECT_EQ(r.nbEspaces, 0);
    }
    // Unpaired surrogates and a cut unit become substitutes.
    DecodeurUtf16 d(FormeUnicode::Utf16LE);
    std::string utf8;
    d.Ajoute(std::string("a\0\x00\xD8"
                         "b\0\x00\xDC"
                         "c",
                         9),
             utf8);
    d.Termine(utf8);
    EXPECT_EQ(Utf8VersCp1252(utf8), "a?b??");
}

// A NUL byte is not text: refused with its offset, in a Windows-1252, UTF-8 or UTF-16 text.
TEST(EntreesHostiles, NulBytesAreRefusedWithTheirOffset) {
    test::ScopedWorkDir dir;
    const struct {
        std::string octets;
        EncodageEntree mode;
        const char *position;
    } cases[] = {
        {std::string("abc\0def", 7), EncodageEntree::Auto, "position 3"},
        {std::string("\xC3\xA9t\xC3\xA9\0", 6), EncodageEntree::Auto, "position 5"},
        {std::string("L\xE9t\xE9\n\0", 6), EncodageEntree::Cp1252, "position 5"},
        {std::string("L\0", 2) + std::string(3 << 20, 'x') + std::string(1, '\0'),
         EncodageEntree::Utf8, "position 1"},
        {encode(std::u32string(U"ab\0c", 4), FormeUnicode::Utf16BE), EncodageEntree::Auto,
         "position 6"},
    };
    for (const auto &c : cases) {
        writeFile("n.txt", c.octets);
        const ResultatConversion r = ConvertitTexteCp1252("n.txt", c.mode);
        EXPECT_FALSE(r.ok) << c.position;
        EXPECT_NE(r.message.find(c.position), std::string::npos) << r.message;
        EXPECT_FALSE(fileExists("n.cp1252.txt"));
    }
}

// A long run of characters without any ASCII byte is cut between characters, wherever the
// buffer boundary falls inside a 2-, 3- or 4-byte sequence.
TEST(EntreesHostiles, LongRunsWithoutAsciiKeepEveryCharacter) {
    const struct {
        const char *utf8;
        char cp1252;
    } caracteres[] = {{"\u00E9", '\xE9'}, {"\u20AC", '\x80'}, {"\U0001D11E", '?'}};
    for (const auto &c : caracteres) {
        const size_t longueur = std::string_view(c.utf8).size();
        const size_t n = (5u << 20) / longueur;
        std::string texte;
        texte.reserve(n * longueur);
        for (size_t i = 0; i < n; ++i)
            texte += c.utf8;
        for (size_t decalage = 0; decalage < longueur; ++decalage) {
            const size_t pas = (size_t{1} << 20) + decalage;
            ConvertisseurCp1252 conv;
            std::string sortie;
            for (size_t i = 0; i < texte.size(); i += pas)
                conv.Ajoute(std::string_view(texte).substr(i, pas), sortie);
            conv.Termine(sortie);
            EXPECT_EQ(sortie, std::string(n, c.cp1252)) << longueur << " " << decalage;
            EXPECT_EQ(conv.NbRemplaces(), c.cp1252 == '?' ? static_cast<int64_t>(n) : 0);
        }
    }
}

// A pipe is read once within its bound; a FIFO without writer is given up; a device named
// as a text is never read.
TEST(EntreesHostiles, PipesFifosAndDevices) {
    test::ScopedWorkDir dir;
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    std::thread ecrivain([&] {
        const std::string t(100000, 'a');
        EXPECT_EQ(::write(tube[1], t.data(), t.size()), static_cast<ssize_t>(t.size()));
        ::close(tube[1]);
    });
    ASSERT_GE(::dup2(tube[0], 100), 0);
    ::close(tube[0]);
    EntreeTexte lu;
    ASSERT_TRUE(lu.Ouvre("/dev/fd/100", "", 1 << 20)) << lu.Erreur();
    ecrivain.join();
    ::close(100);
    EXPECT_TRUE(lu.Copie());
    struct stat st {};
    ASSERT_EQ(::fstat(lu.Fd(), &st), 0);
    EXPECT_EQ(st.st_size, 100000);

    ASSERT_EQ(::mkfifo("f.txt", 0600), 0);
    EntreeTexte fifo;
    EXPECT_FALSE(fifo.Ouvre("f.txt", "", 1 << 20, nullptr, 300));
    EXPECT_NE(fifo.Erreur().find("aucun programme"), std::string::npos) << fifo.Erreur();

    for (const char *device : {"/dev/zero", "/dev/urandom"}) {
        std::filesystem::create_symlink(device, "d.txt");
        EntreeTexte d;
        EXPECT_FALSE(d.Ouvre("d.txt"));
        EXPECT_NE(d.Erreur().find("fichier ordinaire"), std::string::npos) << d.Erreur();
        std::filesystem::remove("d.txt");
    }
    // The bound, on a device given as standard input.
    const int zero = ::open("/dev/zero", O_RDONLY);
    const int copie = ::open(".", O_TMPFILE | O_RDWR, 0600);
    std::string erreur;
    EXPECT_FALSE(CopieBornee(zero, copie, 1 << 20, "-", erreur));
    EXPECT_NE(erreur.find("1 Mio"), std::string::npos) << erreur;
    ::close(zero);
    ::close(copie);
    EXPECT_EQ(TailleOctets("2G"), int64_t{2} << 30);
    EXPECT_EQ(TailleOctets("10k"), 10240);
    EXPECT_EQ(TailleOctets("7"), 7);
    for (const char *faux : {"", "G", "1.5G", "3T", "-1", "1GB"})
        EXPECT_EQ(TailleOctets(faux), -1) << faux;
}

// What a stopped process was writing goes with it; what a killed one left goes at the next
// creation for the same target, and a live process's file stays.
TEST(EntreesHostiles, TemporaryFilesOfStoppedProcessesAreRemoved) {
    test::ScopedWorkDir dir;
    int pret[2];
    ASSERT_EQ(::pipe(pret), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        InstalleNettoyageSignaux();
        std::string chemin;
        CreeProvisoire("sortie.txt", chemin);
        (void)!::write(pret[1], "x", 1);
        ::pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(::read(pret[0], &c, 1), 1);
    ::kill(pid, SIGTERM);
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGTERM);
    for (auto &e : std::filesystem::directory_iterator("."))
        ADD_FAILURE() << "left: " << e.path();

    // A dead process's name, a live one's (our parent's), another target's, another host's
    // and an unnumbered one: only the first goes.
    std::string chemin;
    int fd = CreeProvisoire("sonde", chemin);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string moi = "sonde.tmp-" + std::to_string(::getpid()) + "-";
    ASSERT_EQ(chemin.rfind(moi, 0), 0u) << chemin;
    const std::string hote = chemin.substr(moi.size(), 8);
    ASSERT_EQ(chemin.size(), moi.size() + 8 + 7) << chemin;
    std::remove(chemin.c_str());
    OublieProvisoire(chemin);
    const std::string mort = std::to_string(pid), vivant = std::to_string(::getppid());
    const std::string ailleurs = hote == "00000000" ? "00000001" : "00000000";
    const std::string retire = "sortie.txt.tmp-" + mort + "-" + hote + "-AbC123";
    const std::vector<std::string> gardes = {"sortie.txt.tmp-" + vivant + "-" + hote + "-AbC123",
                                             "autre.txt.tmp-" + mort + "-" + hote + "-AbC123",
                                             "sortie.txt.tmp-" + mort + "-" + ailleurs + "-AbC123",
                                             "sortie.txt.tmp-AbC1234"};
    writeFile(retire, "x");
    for (const std::string &nom : gardes)
        writeFile(nom, "x");
    fd = CreeProvisoire("sortie.txt", chemin);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(chemin.rfind("sortie.txt.tmp-" + std::to_string(::getpid()) + "-" + hote + "-", 0),
              0u);
    EXPECT_FALSE(fileExists(retire));
    for (const std::string &nom : gardes)
        EXPECT_TRUE(fileExists(nom)) << nom;
    OublieProvisoire(chemin);
}

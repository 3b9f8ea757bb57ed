// The occurrence index kept beside a base: the same base whether it is built or mapped, and
// never trusted once it is missing, stale, truncated or damaged.
#include "base/IndexOccurrences.h"
#include "base/charg1.h"
#include "util/Provisoires.h"

#include "BaseTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace morvix;
using test::readFile;
using test::writeFile;

namespace {

// Three lines, two of them opened by a key, with punctuation including an ellipsis, each ended by
// CR LF.
const char *kTexte = "<auteur=Hugo> Le vent, le vent souffle.\r\nLe vent tombe; la pluie...\r\n"
                     "<auteur=Sand> La pluie et le vent! Le vent.\r\n";

// With disque true the loader uses or writes p.idx beside the base; with false it writes none, as
// the first test checks. The check is an EXPECT because gtest's ASSERT can only return from a void
// function; a failed load is reported and the loader is still returned.
std::unique_ptr<charg1> charge(const std::string &par, bool disque = true) {
    auto b = std::make_unique<charg1>();
    b->AttribIndexDisque(disque);
    EXPECT_EQ(b->ChargeBase(par), kChargeOk) << b->Erreur();
    return b;
}

// Everything a query can read of the text and its index.
void attendMemeBase(const charg1 &a, const charg1 &b) {
    // Compares every position of the text and every article's occurrence list. ASSERT stops at the
    // first difference, so one damage gives one message.
    ASSERT_EQ(a.Nbitem(), b.Nbitem());
    EXPECT_EQ(a.NbLignes(), b.NbLignes());
    for (int32_t p = 0; p < a.Nbitem(); ++p)
        ASSERT_EQ(a.Tnum(p), b.Tnum(p)) << "position " << p;
    for (int32_t c = 0; c < a.Nbart(); ++c)
        ASSERT_EQ(a.LocOccFor(c), b.LocOccFor(c)) << "article " << c;
}

// The index written as `modifie` leaves it.
void retouche(const std::function<void(std::string &)> &modifie) {
    std::string octets = readFile("p.idx");
    modifie(octets);
    writeFile("p.idx", octets);
}

EnteteIndex entete() {
    // Reads the header of the current p.idx, failing the test if it cannot be parsed.
    EnteteIndex e;
    const int fd = ::open("p.idx", O_RDONLY);
    EXPECT_TRUE(lisEnteteIndex(fd, e));
    ::close(fd);
    return e;
}

// As if built long after the .num was written: mapped without reading the .num again.
void vieillit() {
    // Moves construitNs 60 seconds later (60 × 10^9 ns) and writes the header back, so the build
    // time lies far past the .num's time stamps.
    const int fd = ::open("p.idx", O_RDONLY);
    EnteteIndex e;
    ASSERT_TRUE(lisEnteteIndex(fd, e));
    e.construitNs += int64_t{60} * 1'000'000'000;
    ASSERT_TRUE(reecritEnteteIndex("p.idx", fd, e));
    ::close(fd);
}

} // namespace

// A load without a disk index writes none. The first disk load builds the index, so nothing is
// mapped, and writes p.idx. Both later loads map it: with the original stamp the .num is read
// again to confirm it, and once aged it is trusted on its stamp. Either way the base must equal
// the in-memory one and the first built one.
TEST(IndexOccurrences, MappedBaseEqualsBuiltOneAndIsRebuiltWhenMissing) {
    test::ScopedWorkDir dir;
    ASSERT_EQ(test::buildBase("p", kTexte), "p.par");
    auto sans = charge("p.par", false);
    EXPECT_FALSE(test::fileExists("p.idx"));
    auto premier = charge("p.par");
    EXPECT_FALSE(premier->IndexProjete());
    ASSERT_TRUE(test::fileExists("p.idx"));
    for (bool vieux : {false, true}) { // the .num checked again, or trusted on its stamp
        if (vieux)
            vieillit();
        auto projete = charge("p.par");
        EXPECT_TRUE(projete->IndexProjete());
        attendMemeBase(*sans, *projete);
        attendMemeBase(*sans, *premier);
    }
    // With the index gone, the next load builds it and writes it again.
    std::remove("p.idx");
    auto refait = charge("p.par");
    EXPECT_FALSE(refait->IndexProjete());
    EXPECT_TRUE(test::fileExists("p.idx"));
    // A segmentation that replaces the base takes the index away with the old base.
    ASSERT_EQ(test::buildBase("p", std::string(kTexte) + "Fin.\r\n"), "p.par");
    EXPECT_FALSE(test::fileExists("p.idx"));
}

// What a killed build of the index left (named after its process) goes with the next build;
// a live process's file stays.
TEST(IndexOccurrences, KilledBuildsLeftoversAreRemovedOnRebuild) {
    // CreeProvisoire reveals the temporary name pattern: "p.idx.tmp-", the process id, a fixed
    // middle kept as suite, and six trailing characters. The forked child exits at once and is
    // reaped, so its id no longer names a running process, while the test's parent is alive. The
    // rebuild must delete only the dead process's file, whatever its size, and the next load maps
    // the new index.
    test::ScopedWorkDir dir;
    ASSERT_EQ(test::buildBase("p", kTexte), "p.par");
    std::string sonde;
    const int fd = CreeProvisoire("p.idx", sonde);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::remove(sonde.c_str());
    OublieProvisoire(sonde);
    const std::string moi = "p.idx.tmp-" + std::to_string(::getpid());
    ASSERT_EQ(sonde.rfind(moi, 0), 0u) << sonde;
    const std::string suite = sonde.substr(moi.size(), sonde.size() - moi.size() - 6); // .<host>-
    const pid_t mort = ::fork();
    if (mort == 0)
        _exit(0);
    ASSERT_EQ(::waitpid(mort, nullptr, 0), mort);
    const std::string laisse = "p.idx.tmp-" + std::to_string(mort) + suite + "AbC123";
    const std::string vivant = "p.idx.tmp-" + std::to_string(::getppid()) + suite + "AbC123";
    writeFile(laisse, std::string(8192, 'x'));
    writeFile(vivant, "x");
    auto b = charge("p.par");
    EXPECT_FALSE(b->IndexProjete());
    EXPECT_TRUE(test::fileExists("p.idx"));
    EXPECT_FALSE(test::fileExists(laisse));
    EXPECT_TRUE(test::fileExists(vivant));
    EXPECT_TRUE(charge("p.par")->IndexProjete());
}

TEST(IndexOccurrences, StaleTruncatedOrDamagedIndexIsNeverMapped) {
    // Offsets come from an index built in a throwaway folder. Each case then builds afresh in its
    // own folder, damages one thing and loads. The load must still succeed by building rather than
    // mapping and give the in-memory base. After that rebuild the next load maps, except where a
    // directory holds the index's name.
    const EnteteIndex e = [] {
        test::ScopedWorkDir dir;
        test::buildBase("p", kTexte);
        charge("p.par");
        return entete();
    }();
    const auto texte = static_cast<size_t>(e.offsetTexte());
    const auto debuts = static_cast<size_t>(e.offsetDebuts());
    struct Cas {
        const char *nom;
        std::function<void()> abime;
    } cas[] = {
        {"truncated", [] { retouche([](std::string &o) { o.resize(o.size() - 4); }); }},
        {"empty", [] { writeFile("p.idx", ""); }},
        {"header byte", [] { retouche([](std::string &o) { o[40] ^= 1; }); }},
        {"code swapped for another",
         [&] { retouche([&](std::string &o) { std::swap(o[texte], o[texte + 4]); }); }},
        {"code out of range", [&] { retouche([&](std::string &o) { o[texte + 3] = 0x70; }); }},
        {"article starts", [&] { retouche([&](std::string &o) { o[debuts + 4] ^= 1; }); }},
        {".num rewritten",
         [] {
             std::string num = readFile("p.num");
             // Exchanging the first four bytes with bytes 8 to 11 swaps items 0 and 2, so the .num
             // keeps its size and only its content differs from what the index was built from.
             std::swap_ranges(num.begin(), num.begin() + 4, num.begin() + 8);
             writeFile("p.num", num);
         }},
        {".dic changed",
         [] {
             std::string d = readFile("p.dic");
             // The last byte of the .dic flips between space and tab, keeping the file's size.
             d.back() = d.back() == ' ' ? '\t' : ' ';
             writeFile("p.dic", d);
         }},
        {"a directory",
         [] {
             std::remove("p.idx");
             std::filesystem::create_directory("p.idx");
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        test::ScopedWorkDir dir;
        ASSERT_EQ(test::buildBase("p", kTexte), "p.par");
        charge("p.par");
        c.abime();
        auto sans = charge("p.par", false);
        auto b = std::make_unique<charg1>();
        const int rc = b->ChargeBase("p.par");
        ASSERT_EQ(rc, kChargeOk) << b->Erreur();
        EXPECT_FALSE(b->IndexProjete());
        attendMemeBase(*sans, *b);
        if (std::string(c.nom) != "a directory") { // rebuilt, then mapped
            EXPECT_TRUE(charge("p.par")->IndexProjete());
        }
    }
}

// vieillit makes the next load trust the .num on its stamp, and the swap leaves the header, text
// and starts agreeing, so the index is mapped. The swapped pair can only be found when the first
// article's positions are read. Four threads read every article at once, last to first, and must
// all get the correct lists; afterwards p.idx is gone.
TEST(IndexOccurrences, DamagedPositionsAreCaughtWhenFirstRead) {
    test::ScopedWorkDir dir;
    ASSERT_EQ(test::buildBase("p", kTexte), "p.par");
    auto sans = charge("p.par", false);
    charge("p.par");
    vieillit();
    const EnteteIndex e = entete();
    // Two positions of the first article exchanged: the header, the text and the starts
    // still agree.
    retouche([&](std::string &o) {
        const auto at = static_cast<size_t>(e.offsetPositions());
        std::swap_ranges(o.begin() + static_cast<ptrdiff_t>(at),
                         o.begin() + static_cast<ptrdiff_t>(at + 4),
                         o.begin() + static_cast<ptrdiff_t>(at + 4));
    });
    auto b = charge("p.par");
    ASSERT_TRUE(b->IndexProjete());
    std::vector<std::thread> lecteurs;
    for (int t = 0; t < 4; ++t)
        lecteurs.emplace_back([&] {
            for (int32_t c = b->Nbart() - 1; c >= 0; --c)
                EXPECT_EQ(b->LocOccFor(c), sans->LocOccFor(c));
        });
    for (std::thread &t : lecteurs)
        t.join();
    EXPECT_FALSE(test::fileExists("p.idx")); // removed, so the next loading rebuilds it
}

TEST(IndexOccurrences, NumChangedWithinItsTimeStampIsCaught) {
    // sourceDuNum takes the rewritten .num's stamps, and construitNs is set to the later of its
    // mtime and ctime, so the build seems to share the .num's clock tick. Such an index cannot be
    // trusted on its stamp, and the swapped items of items 0 and 2 keep it from being mapped.
    test::ScopedWorkDir dir;
    ASSERT_EQ(test::buildBase("p", kTexte), "p.par");
    charge("p.par");
    // The .num rewritten with two items exchanged, and the index told it is that .num's, as
    // when both happen within one tick of the file system's clock.
    std::string num = readFile("p.num");
    std::swap_ranges(num.begin(), num.begin() + 4, num.begin() + 8);
    writeFile("p.num", num);
    const int fdNum = ::open("p.num", O_RDONLY);
    const int fd = ::open("p.idx", O_RDONLY);
    EnteteIndex e;
    ASSERT_TRUE(lisEnteteIndex(fd, e));
    SourceIndex maintenant = e.source;
    ASSERT_TRUE(sourceDuNum(fdNum, maintenant));
    e.source = maintenant;
    e.construitNs = std::max(maintenant.numMtimeNs, maintenant.numCtimeNs);
    ASSERT_TRUE(reecritEnteteIndex("p.idx", fd, e));
    ::close(fd);
    ::close(fdNum);
    auto b = std::make_unique<charg1>();
    b->AttribIndexDisque(false);
    EXPECT_EQ(b->ChargeBase("p.par"), kChargeOk) << b->Erreur();
    EXPECT_FALSE(b->IndexProjete());
}

TEST(IndexOccurrences, SumsJoinedByPiecesEqualOneSum) {
    // The 10000 words are i times a constant, wrapped to 32 bits. Pieces are cut at 0, 1, 499,
    // around 4096 and at the full length; joined, each pair must equal one sum over all words. By
    // the definition below, a joined pair has a = a1 + a2 and s = s1 + s2 + n2 × a1, since each
    // running total of the second piece gains a1.
    std::vector<int32_t> mots(10000);
    for (size_t i = 0; i < mots.size(); ++i)
        mots[i] = static_cast<int32_t>(i * 2654435761u);
    SommeMots entiere;
    entiere.ajoute(mots.data(), mots.size());
    // The sums as defined: each word, and each running total (wrapping at 64 bits).
    uint64_t a = 0, somme = 0;
    for (int32_t m : mots) {
        a += static_cast<uint32_t>(m);
        somme += a;
    }
    EXPECT_EQ(entiere.a, a);
    EXPECT_EQ(entiere.s, somme);
    for (size_t coupe : {size_t{0}, size_t{1}, size_t{499}, size_t{4095}, size_t{4096},
                         size_t{4097}, size_t{10000}}) {
        SommeMots a, b;
        a.ajoute(mots.data(), coupe);
        b.ajoute(mots.data() + coupe, mots.size() - coupe);
        a.joint(b);
        EXPECT_EQ(a, entiere) << coupe;
    }
    // Swapping two words keeps a but changes s, because the running totals weigh each word by its
    // position.
    std::swap(mots[3], mots[4]);
    SommeMots echange;
    echange.ajoute(mots.data(), mots.size());
    EXPECT_FALSE(echange == entiere);
}

TEST(IndexOccurrences, DamageDeepInALargeTextIsCaughtWhateverTheSlices) {
    // Word (1 << 16) + (1 << 12) + 3 = 69635 lies past the first 65536-word block and a further
    // 4096 words; n - 1 is the last word. For each word, with 1 and with 3 slices, the code is
    // either made out of range or swapped with the word before. This happens only after checking
    // that the sound index maps under that slicing. The load must then build instead of mapping
    // and give the in-memory base.
    std::string texte;
    for (int l = 0; l < 8000; ++l)
        texte += "<auteur=A" + std::to_string(l % 7) + "> Le vent, le vent souffle.\r\n";
    const EnteteIndex e = [&] {
        test::ScopedWorkDir dir;
        test::buildBase("p", texte);
        charge("p.par");
        return entete();
    }();
    const int64_t n = e.source.nbitem;
    ASSERT_GT(n, (1 << 16) + (1 << 12) + 5);
    // A word past the first 64K-word block of the check, and the very last one.
    for (const int64_t mot : {int64_t{(1 << 16) + (1 << 12) + 3}, n - 1})
        for (const size_t tranches : {size_t{1}, size_t{3}})
            for (const bool horsCode : {true, false}) {
                SCOPED_TRACE(std::to_string(mot) + (horsCode ? " out of range" : " swapped") +
                             ", slices " + std::to_string(tranches));
                test::ScopedWorkDir dir;
                ASSERT_EQ(test::buildBase("p", texte), "p.par");
                charge("p.par");
                vieillit();
                auto sans = charge("p.par", false);
                {
                    charg1 sain;
                    sain.AttribTranches(tranches);
                    ASSERT_EQ(sain.ChargeBase("p.par"), kChargeOk);
                    ASSERT_TRUE(sain.IndexProjete());
                }
                // Offset of word mot in the index's copy of the text, four bytes per word; the
                // swap exchanges it with the word just before.
                const auto at = static_cast<size_t>(e.offsetTexte() + 4 * mot);
                retouche([&](std::string &o) {
                    if (horsCode)
                        o[at + 3] = 0x70;
                    else
                        std::swap_ranges(o.begin() + static_cast<ptrdiff_t>(at - 4),
                                         o.begin() + static_cast<ptrdiff_t>(at),
                                         o.begin() + static_cast<ptrdiff_t>(at));
                });
                if (horsCode) { // the text's sum forged to match: the range check alone stops it
                    const std::string o = readFile("p.idx");
                    std::vector<int32_t> mots(static_cast<size_t>(n));
                    std::memcpy(mots.data(), o.data() + e.offsetTexte(), mots.size() * 4);
                    const int fd = ::open("p.idx", O_RDONLY);
                    EnteteIndex faux;
                    ASSERT_TRUE(lisEnteteIndex(fd, faux));
                    faux.sommeTexte = {};
                    faux.sommeTexte.ajoute(mots.data(), mots.size());
                    ASSERT_TRUE(reecritEnteteIndex("p.idx", fd, faux));
                    ::close(fd);
                }
                auto b = std::make_unique<charg1>();
                b->AttribTranches(tranches);
                ASSERT_EQ(b->ChargeBase("p.par"), kChargeOk) << b->Erreur();
                EXPECT_FALSE(b->IndexProjete());
                attendMemeBase(*sans, *b);
            }
}

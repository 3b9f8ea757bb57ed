// The loader believes nothing that the files contradict, never reads another folder's base,
// stops cleanly when cancelled, and answers two threads at once.
#include "base/charg1.h"

#include "BaseTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

using namespace morvix;
using test::readFile;
using test::writeFile;

namespace {

// Returns only the code; the message is copied out before the loader goes out of scope.
int load(const std::string &par, std::string *error = nullptr) {
    charg1 b;
    int rc = b.ChargeBase(par);
    if (error)
        *error = b.Erreur();
    return rc;
}

// The .par of t with line 2 field `field` (0-based) replaced by `value`.
std::string parWith(const std::string &par, int field, const std::string &value) {
    size_t start = par.find('\n') + 1;
    size_t end = par.find('\r', start);
    std::vector<std::string> fields;
    std::string line = par.substr(start, end - start), f;
    // The space appended to the line flushes its last field into the list.
    for (char c : line + " ") {
        if (c == ' ') {
            fields.push_back(f);
            f.clear();
        } else {
            f += c;
        }
    }
    fields[static_cast<size_t>(field)] = value;
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i)
        joined += (i ? " " : "") + fields[i];
    return par.substr(0, start) + joined + par.substr(end);
}

} // namespace

// An item count above the .num's items reads as an incomplete text, and one below as a text longer
// than announced. Nbocc, Fmax and Nhap (fields 3, 5 and 6) are each checked against what the
// dictionary holds, and the message quotes the false value.
TEST(ChargeSurete, CountsThatTheFilesContradictAreADamagedBase) {
    test::ScopedWorkDir dir;
    // Forms: un 3, deux 2, trois 1, quatre 1 -> Nbocc 7, Fmax 3, Nhap 2.
    ASSERT_EQ(test::buildBase("t", "un deux, trois.\nun quatre un deux\n"), "t.par");
    const std::string par = readFile("t.par"), dic = readFile("t.dic"), num = readFile("t.num");
    struct Case {
        const char *what;
        std::function<void()> damage;
        int rc;
        const char *message;
    } cases[] = {
        {"item count beyond the .num", [&] { writeFile("t.par", parWith(par, 0, "1000")); },
         kChargeTexte, "incomplet"},
        {"item count below the .num", [&] { writeFile("t.par", parWith(par, 0, "10")); },
         kChargeTexte, "en annonce 10"},
        {"false Nbocc", [&] { writeFile("t.par", parWith(par, 3, "6")); }, kChargeParam, "Nbocc 6"},
        {"false Fmax", [&] { writeFile("t.par", parWith(par, 5, "9")); }, kChargeParam, "Fmax 9"},
        {"false Nhap", [&] { writeFile("t.par", parWith(par, 6, "1")); }, kChargeParam, "Nhap 1"},
        {"negative frequency",
         [&] {
             std::string d = dic;
             // The first " 3 " is overwritten by three characters, so the rest of the .dic stays
             // at its offsets; the error must name -42.
             d.replace(d.find(" 3 "), 3, "-42");
             writeFile("t.dic", d);
         },
         kChargeDico, "-42"},
        {"frequency the text does not hold",
         [&] {
             // «trois» and «quatre» swap frequencies 1 and 1 -> still sound; make one 2, the
             // other 0 instead, which keeps Nbocc but not the text's counts.
             std::string d = dic;
             // third and fourth are the starts of the third and fourth records; the character one
             // past each start is set to 2 and to 0. With un 3, deux 2, trois 2 and quatre 0, the
             // total stays 7 and no form occurs once, hence Nhap 0 in the .par. Only the text's
             // own counts then disagree.
             size_t third = d.find("\r\n", d.find("\r\n") + 2) + 2;
             d.replace(third + 1, 1, "2");
             size_t fourth = d.find("\r\n", third) + 2;
             d.replace(fourth + 1, 1, "0");
             writeFile("t.dic", d);
             writeFile("t.par", parWith(par, 6, "0"));
         },
         kChargeTexte, "occurrences de l'article"},
    };
    // All three files are rewritten before each damage, so a case that edits one file never sees
    // another case's edit.
    for (const Case &c : cases) {
        writeFile("t.par", par);
        writeFile("t.dic", dic);
        writeFile("t.num", num);
        c.damage();
        std::string error;
        EXPECT_EQ(load("t.par", &error), c.rc) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// Key counts that move the boundaries between the article groups, the sum kept or not.
TEST(ChargeSurete, KeyCountsThatTheDictionaryContradictsAreADamagedBase) {
    // Fields 8, 9 and 10 of the .par count punctuation signs, key types and key contents. The
    // shifts below move one article across a boundary from 2, 2 and 3, keeping their total of 7.
    // Setting key types to 3, or key contents to 2, changes that total instead.
    test::ScopedWorkDir dir;
    // Punctuation , . ; key types a 2, b 1; key contents x, y, z.
    ASSERT_EQ(test::buildBase("t", "<a=x> un, deux <a=y> un.\n<b=z> trois\n"), "t.par");
    const std::string par = readFile("t.par");
    ASSERT_EQ(load("t.par"), kChargeOk);
    struct Case {
        const char *what;
        int field;
        const char *value;
        const char *message;
    } cases[] = {
        {"one key type more", 9, "3", "incohérent"},
        {"one key content less", 10, "2", "incohérent"},
    };
    for (const Case &c : cases) {
        writeFile("t.par", parWith(par, c.field, c.value));
        std::string error;
        EXPECT_EQ(load("t.par", &error), kChargeParam) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // Sums kept, boundaries moved.
    const struct {
        const char *what;
        int ponct, cles, contenus;
        const char *message;
    } shifts[] = {
        {"a key type counted as a key content", 2, 1, 4, "Nbcle 1"},
        {"a key content counted as a key type", 2, 3, 2, "Nbcle 3"},
        {"a key type counted as punctuation", 3, 1, 3, "Nbcle 1"},
        {"a punctuation sign counted as a key type", 1, 3, 3, "Nbcle 3"},
    };
    // Each shift keeps the total but moves one boundary, so the .par's own arithmetic cannot
    // reveal it and the check has to come from the dictionary. The message quotes the stated
    // key-type count.
    for (const auto &c : shifts) {
        writeFile("t.par", parWith(parWith(parWith(par, 8, std::to_string(c.ponct)), 9,
                                           std::to_string(c.cles)),
                                   10, std::to_string(c.contenus)));
        std::string error;
        EXPECT_EQ(load("t.par", &error), kChargeParam) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// A base file that is a FIFO or a device is refused at once, without waiting on it while
// the folder is locked, nor reading a device until memory runs out.
TEST(ChargeSurete, BaseFilesThatAreNotRegularFilesAreRefused) {
    // Each case removes all three names first, so it starts from three regular files.
    // filesystem::remove deletes a FIFO or the link itself, never /dev/zero. The link to /dev/zero
    // stands for a device, which must be refused before any reading. The code returned names the
    // file refused.
    test::ScopedWorkDir dir;
    ASSERT_EQ(test::buildBase("t", "un deux, trois.\n"), "t.par");
    const std::string par = readFile("t.par"), dic = readFile("t.dic"), num = readFile("t.num");
    const struct {
        const char *file;
        bool fifo;
        int rc;
    } cases[] = {
        {"t.par", true, kChargeParam},  {"t.dic", true, kChargeDico},
        {"t.num", true, kChargeTexte},  {"t.dic", false, kChargeDico},
        {"t.num", false, kChargeTexte},
    };
    for (const auto &c : cases) {
        for (const char *f : {"t.par", "t.dic", "t.num"})
            std::filesystem::remove(f);
        writeFile("t.par", par);
        writeFile("t.dic", dic);
        writeFile("t.num", num);
        std::filesystem::remove(c.file);
        if (c.fifo)
            ASSERT_EQ(::mkfifo(c.file, 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", c.file);
        std::string error;
        EXPECT_EQ(load("t.par", &error), c.rc) << c.file;
        EXPECT_NE(error.find("fichier ordinaire"), std::string::npos) << c.file << ": " << error;
    }
}

// Each name reaches outside the .par's folder, through a subfolder, a parent or an absolute path.
// It must be refused as a damaged .par even though autre/b is a sound base. A plain name is
// accepted, so "absente" gets as far as the missing .dic.
TEST(ChargeSurete, ParNamingAnotherFolderIsDamaged) {
    test::ScopedWorkDir dir;
    std::filesystem::create_directory("autre");
    std::filesystem::current_path("autre");
    ASSERT_FALSE(test::buildBase("b", "un deux\n").empty());
    std::filesystem::current_path("..");
    ASSERT_FALSE(test::buildBase("x", "trois quatre cinq\n").empty());
    const std::string par = readFile("x.par");
    for (const char *name : {"autre/b", "../autre/b", "..", "/tmp/b"}) {
        // Everything from the first carriage return is kept, so only the base name changes.
        writeFile("x.par", name + par.substr(par.find('\r')));
        std::string error;
        EXPECT_EQ(load("x.par", &error), kChargeParam) << name;
        EXPECT_NE(error.find("endommag"), std::string::npos) << error;
    }
    // A renamed base: the message names the .par and the base it holds.
    writeFile("x.par", "absente" + par.substr(par.find('\r')));
    std::string error;
    EXPECT_EQ(load("x.par", &error), kChargeDico);
    EXPECT_NE(error.find("x.par"), std::string::npos) << error;
    EXPECT_NE(error.find("absente"), std::string::npos) << error;
}

TEST(ChargeSurete, CancelledLoadingLeavesAnEmptyUsableBase) {
    // 3000 words over 300 forms give enough records per phase for the gauge to fire, and the
    // callback requests cancellation in the phase under test. After kChargeAnnule the loader must
    // answer as an empty base: no items or articles, empty spellings and -1 for any lookup.
    test::ScopedWorkDir dir;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "mot" + std::to_string(i % 300) + " ";
    ASSERT_FALSE(test::buildBase("t", text + "\n").empty());
    for (int phase : {0, 1}) {
        charg1 b;
        Annulation flag;
        b.AttribAnnulation(&flag);
        b.AttribGauge([&](int32_t p) {
            if (p == phase)
                flag.Demande();
        });
        EXPECT_EQ(b.ChargeBase("t.par"), kChargeAnnule) << phase;
        EXPECT_EQ(b.Nbitem(), 0);
        EXPECT_EQ(b.Nbart(), 0);
        EXPECT_TRUE(b.LocOccFor(0).empty());
        EXPECT_STREQ(b.RetourneGraphie(0, false), "");
        EXPECT_EQ(b.LocFormDic("mot1", true), -1);
        EXPECT_EQ(b.RetourneFrqAtPos(0), -1);
    }
}

// A background job and the interface query the open base at once.
TEST(ChargeSurete, QueriesFromTwoThreadsAtOnce) {
    // 4000 repetitions over 500 forms put each "motN" in the text 8 times. The store declares two
    // segments, "de la" and "la de". Their codes follow the articles, so Nbart()+1 and Nbart()+2
    // name them, and RetourneGraphie spells them.
    test::ScopedWorkDir dir;
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "mot" + std::to_string(i % 500) + " de la, ";
    auto b = test::chargeTexte(text);
    test::StoreManuel store;
    const int32_t de = b->LocFormDic("de", true), la = b->LocFormDic("la", true);
    store.segs.push_back({{de, la}, {1, 5}});
    store.segs.push_back({{la, de}, {2}});
    b->AssigneSR(&store);
    b->SetTnum(0, b->Tnum(0)); // the occurrence index is rebuilt on the first query

    // Each round queries a form, its occurrence count and the spelling of one of the two segments.
    // Seeds 0 and 250 make the two threads ask for different forms in the same round.
    auto work = [&](int32_t seed, std::vector<std::string> &out) {
        for (int round = 0; round < 200; ++round) {
            const std::string form = "mot" + std::to_string((seed + round) % 500);
            const int32_t code = b->LocFormDic(form, true);
            std::string line = form + ":" + std::to_string(b->LocOccFor(code).size()) + ":";
            const int32_t seg = b->Nbart() + 1 + round % 2;
            line += b->RetourneGraphie(seg, false);
            out.push_back(line);
        }
    };
    std::vector<std::string> first, second, alone1, alone2;
    std::thread t1(work, 0, std::ref(first)), t2(work, 250, std::ref(second));
    t1.join();
    t2.join();
    // The same work run alone afterwards is the reference that each thread's lines must equal.
    work(0, alone1);
    work(250, alone2);
    EXPECT_EQ(first, alone1);
    EXPECT_EQ(second, alone2);
    // mot0 occurs 8 times, and round 0 spells segment Nbart()+1, "de la ".
    EXPECT_EQ(first[0], "mot0:8:de la ");
}

TEST(ChargeSurete, CodeOutsideTheDictionaryIsReportedAtItsFirstPositionInEverySlicing) {
    // 200 lines of six items (un deux , trois . line end) give 1200 items. The invalid code is
    // written at items - 3, then at 5, then at items / 2, so the first position in the text is not
    // the first written. With 1, 2, 5 or 64 slices the message must still name position 5, and the
    // failed load must leave no items.
    test::ScopedWorkDir dir;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "un deux, trois.\n";
    ASSERT_EQ(test::buildBase("t", text), "t.par");
    std::string num = readFile("t.num");
    const int32_t bad = 0x7fff0000;
    const size_t items = num.size() / 4;
    for (size_t at : {items - 3, size_t{5}, items / 2})
        std::memcpy(&num[at * 4], &bad, 4);
    writeFile("t.num", num);
    for (size_t slices : {1, 2, 5, 64}) {
        charg1 b;
        b.AttribTranches(slices);
        EXPECT_EQ(b.ChargeBase("t.par"), kChargeTexte);
        EXPECT_NE(b.Erreur().find("à la position 5."), std::string::npos)
            << slices << ": " << b.Erreur();
        EXPECT_EQ(b.Nbitem(), 0);
    }
}

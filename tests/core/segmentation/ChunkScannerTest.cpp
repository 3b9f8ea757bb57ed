// The scan by 64-byte blocks against the byte-by-byte scan, on texts long enough for the
// blocks to run: forms of every length at every offset of a block (cut at 59), tags, CR LF
// pairs and refills of the buffer across blocks, unusual delimiter sets, limits; and the
// classification of every byte on each instruction path.
#include "segmentation/ChunkScanner.h"
#include "segmentation/ByteClasses.h"
#include "segmentation/SegmPrinc.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace morvix;
using namespace morvix::segm;
using test::readFile;
using test::writeFile;

namespace {

ScanSettings settingsFor(const std::string &delimiters, bool crLines = false) {
    ScanSettings s;
    for (int c = 0; c < 256; ++c) {
        const auto i = static_cast<size_t>(c);
        s.word[i] = c > 32 && c != '\n' && c != '<' && c != '>' && c != kEspaceInsecable;
        s.blank[i] = (c <= 32 && c != '\n') || c == kEspaceInsecable;
    }
    for (char d : delimiters) {
        const auto c = static_cast<unsigned char>(d);
        s.word[c] = false;
        if (c > 32)
            s.blank[c] = false;
    }
    s.crLines = crLines;
    s.maxart = 1000000;
    s.poolLimit = size_t{40} * 1000000;
    return s;
}

// Everything a scan of [begin, end) of text.txt leaves.
struct Outcome {
    ScanStatus status;
    int64_t items, occurrences, lineEnds, errorLine;
    std::array<int64_t, 256> punctuation;
    ArticleTable::Overflow overflow;
    std::vector<std::string> articles; // prefixed graphy and frequency, in creation order
    std::string scratch;
    int32_t faults;
};

Outcome scanText(ScanSettings settings, bool blocks, ClassifyPath path, int64_t end = -1) {
    settings.blocks = blocks;
    const ClassifyPath before = ByteClasses::forcePath(path);
    const int fd = ::open("text.txt", O_RDONLY);
    const int out = ::open("scratch.bin", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ChunkScanner scanner(settings);
    Outcome r{};
    r.status = scanner.scan(fd, 0, end, out);
    ::close(fd);
    ::close(out);
    ByteClasses::forcePath(before);
    r.items = scanner.items();
    r.occurrences = scanner.occurrences();
    r.lineEnds = scanner.lineEnds();
    r.errorLine = scanner.errorLine();
    r.punctuation = scanner.punctuation();
    r.overflow = scanner.table().overflow();
    for (const Article &a : scanner.table().articles())
        r.articles.push_back(scanner.table().prefixOf(a) + std::string(scanner.table().graphy(a)) +
                             "/" + std::to_string(a.frequency));
    r.scratch = readFile("scratch.bin");
    r.faults = scanner.faults().errors();
    return r;
}

// Both block paths give what the byte loop gives.
void expectBlocksAsBytes(const std::string &text, const ScanSettings &settings, int64_t end = -1) {
    writeFile("text.txt", text);
    const Outcome bytes = scanText(settings, false, ClassifyPath::Auto, end);
    for (ClassifyPath path : {ClassifyPath::Portable, ClassifyPath::Avx2, ClassifyPath::Auto}) {
        const Outcome blocks = scanText(settings, true, path, end);
        const auto how = "path " + std::to_string(static_cast<int>(path));
        EXPECT_EQ(blocks.status, bytes.status) << how;
        EXPECT_EQ(blocks.overflow, bytes.overflow) << how;
        EXPECT_EQ(blocks.errorLine, bytes.errorLine) << how;
        EXPECT_EQ(blocks.faults, bytes.faults) << how;
        EXPECT_TRUE(blocks.scratch == bytes.scratch) << how;
        if (bytes.status == ScanStatus::Ok) {
            EXPECT_EQ(blocks.items, bytes.items) << how;
            EXPECT_EQ(blocks.occurrences, bytes.occurrences) << how;
            EXPECT_EQ(blocks.lineEnds, bytes.lineEnds) << how;
            EXPECT_EQ(blocks.punctuation, bytes.punctuation) << how;
            EXPECT_EQ(blocks.articles, bytes.articles) << how;
        }
    }
}

// Random pieces: forms of 1 to 140 bytes (bytes from 0x80 among them), blanks, controls,
// delimiters, LF, CR LF, lone CR, tags, stray '>'.
std::string randomText(std::mt19937 &rng, size_t size, bool tags = true) {
    static const std::vector<std::string> pieces = {" ",
                                                    " ",
                                                    " ",
                                                    "\n",
                                                    "\r\n",
                                                    "\r",
                                                    "\t",
                                                    ",",
                                                    ".",
                                                    "'",
                                                    "\xA0",
                                                    "\xA7",
                                                    ">",
                                                    "\x01",
                                                    "\xFF",
                                                    "-",
                                                    "=",
                                                    "<a=b>",
                                                    "<auteur = Victor Hugo>",
                                                    "<k\r\n=v\r\n>"};
    std::string text;
    while (text.size() < size) {
        if (rng() % 2 == 0) {
            const size_t n = rng() % 8 == 0 ? 1 + rng() % 140 : 1 + rng() % 9;
            for (size_t i = 0; i < n; ++i)
                text += static_cast<char>(rng() % 3 == 0 ? 0x80 + rng() % 128 : 'a' + rng() % 26);
        } else {
            const std::string &p = pieces[rng() % pieces.size()];
            if (tags || p[0] != '<')
                text += p;
        }
    }
    return text;
}

} // namespace

TEST(ChunkScanner, FormsOfEveryLengthAtEveryOffsetOfABlock) {
    test::ScopedWorkDir dir;
    // Runs of 1 to 200 word bytes after separators of 1 to 3 bytes: every length starts at
    // every offset of a block, and the cuts at 59 fall across blocks.
    const std::vector<std::string> separators = {" ", ",", "\n", "\r\n", " .", "\xA0\t", "\x01"};
    std::string text;
    for (int round = 0; round < 3; ++round)
        for (size_t n = 1; n <= 200; ++n) {
            text += std::string(n, static_cast<char>(round == 1 ? 0xE9 : 'a' + n % 26));
            text += separators[(n + static_cast<size_t>(round)) % separators.size()];
        }
    expectBlocksAsBytes(text, settingsFor(kDelimiteursDefaut));
    expectBlocksAsBytes(text, settingsFor(kDelimiteursDefaut, true));
}

TEST(ChunkScanner, RandomTextsAndDelimiterSets) {
    test::ScopedWorkDir dir;
    std::mt19937 rng(20261213);
    // The program's delimiters; letters, bytes from 0x80, the no-break space and controls
    // as delimiters; no delimiters at all.
    const std::vector<std::string> sets = {kDelimiteursDefaut, "ae\xE9\xFF\x80\xA0\t=\r", ""};
    for (int t = 0; t < 12; ++t) {
        const std::string text = randomText(rng, 6000 + rng() % 20000, t % 3 != 0);
        for (const std::string &set : sets) {
            ScanSettings s = settingsFor(set, t % 4 == 1);
            s.verify = t % 2 == 0;
            expectBlocksAsBytes(text, s);
            // A chunk that ends anywhere, inside a tag or a form among others.
            expectBlocksAsBytes(text, s, static_cast<int64_t>(text.size() / 2 + rng() % 100));
        }
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "text " << t;
            break;
        }
    }
}

TEST(ChunkScanner, RefillsLimitsAndLongTagsInTheBlocks) {
    test::ScopedWorkDir dir;
    std::mt19937 rng(7);
    // Past the buffer's megabyte: refills fall inside forms, tags and CR LF pairs.
    const std::string big = randomText(rng, size_t{5} << 19);
    expectBlocksAsBytes(big, settingsFor(kDelimiteursDefaut));
    // The article and pool limits stop the scan at the same item.
    ScanSettings few = settingsFor(kDelimiteursDefaut);
    few.maxart = 3000;
    expectBlocksAsBytes(big, few);
    few.maxart = 1000000;
    few.poolLimit = 40000;
    expectBlocksAsBytes(big, few);
    // A tag part past 126 characters after the blocks ran.
    std::string tooLong = randomText(rng, 9000, false);
    tooLong += "<" + std::string(130, 'k') + "=v>" + randomText(rng, 3000, false);
    expectBlocksAsBytes(tooLong, settingsFor(kDelimiteursDefaut));
}

TEST(ByteClasses, EveryByteAtEveryOffsetOnEachPath) {
    std::mt19937 rng(3);
    for (int t = 0; t < 4; ++t) {
        std::array<bool, 256> word{}, blank{};
        for (size_t b = 0; b < 256; ++b) {
            const auto r = rng() % 3;
            word[b] = r == 0;
            blank[b] = r == 1;
        }
        const ByteClasses classes(word, blank);
        // Every byte value at each of the 64 offsets of a block.
        constexpr size_t kBlocks = 256;
        std::vector<unsigned char> bytes(64 * kBlocks);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>((i / 64 + 167 * (i % 64)) % 256);
        for (ClassifyPath path : {ClassifyPath::Portable, ClassifyPath::Avx2}) {
            const ClassifyPath before = ByteClasses::forcePath(path);
            std::vector<uint64_t> w(kBlocks), o(kBlocks);
            classes.classify(bytes.data(), kBlocks, w.data(), o.data());
            ByteClasses::forcePath(before);
            for (size_t i = 0; i < bytes.size(); ++i) {
                const unsigned char b = bytes[i];
                EXPECT_EQ((w[i / 64] >> (i % 64)) & 1, word[b] ? 1u : 0u) << int(b);
                EXPECT_EQ((o[i / 64] >> (i % 64)) & 1, !word[b] && !blank[b] ? 1u : 0u) << int(b);
            }
        }
    }
}

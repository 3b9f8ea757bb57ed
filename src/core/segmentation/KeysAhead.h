// Collation keys of the chunks' articles, made by the threads whose chunk is scanned while
// other chunks are still being scanned, so that a core left idle by an uneven cut does part
// of the alphabetical order's work ahead. A key depends on the graphy alone: an article's key
// made in any chunk serves the merged article of the same graphy.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvix::segm {

class ArticleTable;

class KeysAhead {
  public:
    // Forgets every key; `chunks` chunks are about to be scanned.
    void reset(size_t chunks);
    // Called by the thread of chunk `k` once its scan ended, with its table when it ended
    // cleanly (the table is then read, unchanged, until every scan has ended): makes keys of
    // the ended chunks' articles, its own first, while other chunks are still being scanned.
    void scanned(size_t k, const ArticleTable *table);
    // FrenchCollator::sortKey of the graphy of article `article` of chunk `k`, or empty when
    // it was not made. Only once every scan has ended.
    std::string_view key(size_t k, int32_t article) const;

  private:
    static constexpr size_t kBatch = 512;
    struct Batch {
        std::string bytes;
        std::vector<uint32_t> ends;
    };
    struct Chunk {
        const ArticleTable *table = nullptr;
        std::vector<Batch> batches;
        std::atomic<bool> open{false};
        std::atomic<size_t> next{0};
    };
    std::unique_ptr<Chunk[]> m_chunks;
    size_t m_count = 0;
    std::atomic<size_t> m_scanning{0};
};

} // namespace morvix::segm

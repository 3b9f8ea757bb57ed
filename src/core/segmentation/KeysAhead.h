// Collation keys of the chunks' articles, made by the threads whose chunk is scanned while
// other chunks are still being scanned, so that a core left idle by an uneven cut does part
// of the alphabetical order's work ahead. A key depends on the graphy alone: an article's key
// made in any chunk serves the merged article of the same graphy.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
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
    // Goes on making keys of the chunks after the first on a thread of its own, until
    // stopHelping(): while the first chunk's table becomes the merged one, the others are read
    // unchanged. Once every scan has ended.
    void startHelping();
    // Ends that thread; throws what it threw.
    void stopHelping();
    // FrenchCollator::sortKey of the graphy of article `article` of chunk `k`, or empty when
    // it was not made. Only once every scan has ended and no helper runs.
    std::string_view key(size_t k, int32_t article) const;

    KeysAhead() = default;
    KeysAhead(const KeysAhead &) = delete;
    KeysAhead &operator=(const KeysAhead &) = delete;
    ~KeysAhead();

  private:
    // Makes keys of the open chunks from `start` on, in turn (none below `lowest`), while
    // more() says so.
    template <class More> void make(size_t start, size_t lowest, More more);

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
    std::thread m_helper;
    std::atomic<bool> m_helping{false};
    std::exception_ptr m_failure;
};

} // namespace morvix::segm

/*
 * Makes the chunks' collation keys in batches of 512 articles. Each batch is claimed through its
 * chunk's fetch_add counter, so no two threads make the same batch. scanned() opens a chunk with a
 * release store after setting its table, and make() reads the table only after an acquire load of
 * open. reset() comes before any scanned().
 */
#include "segmentation/KeysAhead.h"

#include "segmentation/ArticleTable.h"
#include "util/FrenchCollator.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace morvix::segm {

KeysAhead::~KeysAhead() {
    m_helping.store(false);
    if (m_helper.joinable())
        m_helper.join();
}

void KeysAhead::reset(size_t chunks) {
    stopHelping();
    m_chunks = std::make_unique<Chunk[]>(chunks);
    m_count = chunks;
    m_scanning.store(chunks);
}

template <class More> void KeysAhead::make(size_t start, size_t lowest, More more) {
    std::optional<FrenchCollator> collator;
    for (size_t step = 0; step < m_count; ++step) {
        // Visits each chunk once, from start and wrapping round; with 4 chunks and start 2, the
        // order is 2, 3, 0, 1.
        const size_t k = (start + step) % m_count;
        Chunk &c = m_chunks[k];
        if (k < lowest || !c.open.load(std::memory_order_acquire))
            continue;
        const std::vector<Article> &articles = c.table->articles();
        while (more()) {
            // Once claimed, a batch is finished whatever more() says next, so each batch is either
            // whole or untouched.
            const size_t b = c.next.fetch_add(1, std::memory_order_relaxed);
            if (b >= c.batches.size())
                break;
            if (!collator)
                collator.emplace();
            Batch &batch = c.batches[b];
            const size_t end = std::min(articles.size(), (b + 1) * kBatch);
            batch.ends.reserve(end - b * kBatch);
            for (size_t i = b * kBatch; i < end; ++i) {
                collator->appendSortKey(c.table->graphy(articles[i]), batch.bytes);
                batch.ends.push_back(static_cast<uint32_t>(batch.bytes.size()));
            }
        }
    }
}

void KeysAhead::scanned(size_t k, const ArticleTable *table) {
    if (table) {
        Chunk &own = m_chunks[k];
        own.table = table;
        own.batches.resize((table->articles().size() + kBatch - 1) / kBatch);
        own.open.store(true, std::memory_order_release);
    }
    // The last chunk to end makes no keys, since no scan is left to overlap with.
    if (m_scanning.fetch_sub(1, std::memory_order_acq_rel) == 1)
        return;
    make(k, 0, [this] { return m_scanning.load(std::memory_order_acquire) > 0; });
}

void KeysAhead::startHelping() {
    stopHelping();
    m_helping.store(true);
    try {
        m_helper = std::thread([this] {
            try {
                // Starts at chunk 1 and never goes below it, because the merge changes chunk 0's
                // table.
                make(1, 1, [this] { return m_helping.load(std::memory_order_acquire); });
            } catch (...) {
                m_failure = std::current_exception();
            }
        });
    } catch (const std::system_error &) {
        m_helping.store(false); // no thread to spare: the keys are made later
    }
}

void KeysAhead::stopHelping() {
    m_helping.store(false);
    if (m_helper.joinable())
        m_helper.join();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

std::string_view KeysAhead::key(size_t k, int32_t article) const {
    const auto i = static_cast<size_t>(article);
    if (k >= m_count || i / kBatch >= m_chunks[k].batches.size())
        return {};
    const Batch &batch = m_chunks[k].batches[i / kBatch];
    const size_t j = i % kBatch;
    if (j >= batch.ends.size())
        return {};
    // ends holds each key's end offset, so key j spans [ends[j-1], ends[j]).
    const uint32_t begin = j == 0 ? 0 : batch.ends[j - 1];
    return std::string_view(batch.bytes).substr(begin, batch.ends[j] - begin);
}

} // namespace morvix::segm

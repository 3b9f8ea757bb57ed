#include "segmentation/KeysAhead.h"

#include "segmentation/ArticleTable.h"
#include "util/FrenchCollator.h"

#include <algorithm>
#include <optional>

namespace morvix::segm {

void KeysAhead::reset(size_t chunks) {
    m_chunks = std::make_unique<Chunk[]>(chunks);
    m_count = chunks;
    m_scanning.store(chunks);
}

void KeysAhead::scanned(size_t k, const ArticleTable *table) {
    if (table) {
        Chunk &own = m_chunks[k];
        own.table = table;
        own.batches.resize((table->articles().size() + kBatch - 1) / kBatch);
        own.open.store(true, std::memory_order_release);
    }
    if (m_scanning.fetch_sub(1, std::memory_order_acq_rel) == 1)
        return;
    std::optional<FrenchCollator> collator;
    for (size_t step = 0; step < m_count; ++step) {
        Chunk &c = m_chunks[(k + step) % m_count];
        if (!c.open.load(std::memory_order_acquire))
            continue;
        const std::vector<Article> &articles = c.table->articles();
        while (m_scanning.load(std::memory_order_acquire) > 0) {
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

std::string_view KeysAhead::key(size_t k, int32_t article) const {
    const auto i = static_cast<size_t>(article);
    if (k >= m_count || i / kBatch >= m_chunks[k].batches.size())
        return {};
    const Batch &batch = m_chunks[k].batches[i / kBatch];
    const size_t j = i % kBatch;
    if (j >= batch.ends.size())
        return {};
    const uint32_t begin = j == 0 ? 0 : batch.ends[j - 1];
    return std::string_view(batch.bytes).substr(begin, batch.ends[j] - begin);
}

} // namespace morvix::segm

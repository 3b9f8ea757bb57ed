// An anonymous mapping of zeroed memory: pages are given by the kernel already zeroed and
// only those touched are resident. Large mappings ask for huge pages, so that random access
// over megabytes (hash tables) does not miss the address translation cache at every step.
#pragma once

#include <cstddef>

namespace morvix {

class ZeroedPages {
  public:
    ZeroedPages() = default;
    // Throws std::bad_alloc when the memory cannot be mapped.
    explicit ZeroedPages(size_t bytes);
    ZeroedPages(ZeroedPages &&other) noexcept;
    ZeroedPages &operator=(ZeroedPages &&other) noexcept;
    ZeroedPages(const ZeroedPages &) = delete;
    ZeroedPages &operator=(const ZeroedPages &) = delete;
    ~ZeroedPages();

    void *data() const { return m_data; }
    size_t size() const { return m_size; }

  private:
    void *m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0;
};

} // namespace morvix

/*
 * Implements ZeroedPages with anonymous private mmap. Sizes below 2 MiB are mapped exactly; larger
 * sizes get a 2 MiB-aligned start and a length rounded up to a multiple of 2 MiB, with huge pages
 * requested. m_size keeps the size asked for, and m_mapped keeps the length munmap must release.
 * Moves hand both over and leave the source null, so exactly one owner unmaps.
 */
#include "util/ZeroedPages.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace morvix {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

// Zero bytes maps nothing: m_data stays null and the destructor has nothing to release.
ZeroedPages::ZeroedPages(size_t bytes) : m_size(bytes) {
    if (bytes == 0)
        return;
    if (bytes < kHugePage) {
        m_mapped = bytes;
        m_data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m_data == MAP_FAILED) {
            m_data = nullptr;
            throw std::bad_alloc();
        }
        return;
    }
    // Huge pages need an aligned start: map one huge page more and trim both ends.
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void *raw = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    auto *start = static_cast<char *>(raw);
    const auto address = reinterpret_cast<uintptr_t>(start);
    const size_t head = ((address + kHugePage - 1) & ~(kHugePage - 1)) - address;
    if (head > 0)
        ::munmap(start, head);
    // head is at most kHugePage - 1, so the tail left after the kept range is kHugePage - head
    // bytes.
    if (kHugePage - head > 0)
        ::munmap(start + head + rounded, kHugePage - head);
    m_data = start + head;
    // m_mapped is the rounded length, so the later munmap covers exactly the range kept after
    // trimming.
    m_mapped = rounded;
#ifdef MADV_HUGEPAGE
    ::madvise(m_data, m_mapped, MADV_HUGEPAGE); // advice only: small pages serve as well
#endif
}

ZeroedPages::ZeroedPages(ZeroedPages &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0)) {}

ZeroedPages &ZeroedPages::operator=(ZeroedPages &&other) noexcept {
    // Without this check, a self-move would unmap its own data and then take back a null pointer.
    if (this != &other) {
        if (m_data)
            ::munmap(m_data, m_mapped);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

ZeroedPages::~ZeroedPages() {
    if (m_data)
        ::munmap(m_data, m_mapped);
}

} // namespace morvix

/*
 * Reads and writes 32-bit integers in little-endian byte order whatever the host's order,
 * reversing the bytes on big-endian hosts. Int32Writer collects values in a buffer of kChunk
 * values and writes it each time it fills, then on flush and on close; a short write or a failed
 * close sets a flag that close returns. readInt32 and writeInt32 apply the same conversion to a
 * stream the caller owns, and fileSize gives a file's size from stat.
 */
#include "util/BinaryIO.h"

#include "util/SafeFiles.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace morvix {

namespace {
[[maybe_unused]] inline int32_t swapIfBig(int32_t v) {
    if constexpr (std::endian::native == std::endian::little)
        return v;
    else
        return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(v)));
}
} // namespace

Int32Writer::~Int32Writer() { close(); }

bool Int32Writer::open(const std::string &path) {
    close();
    // Cleared on each open so that a failure on the previous file is not reported for this one.
    m_failed = false;
    const int fd = openForWriting(path, false);
    m_file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    // When fdopen fails, the descriptor is closed here so that it does not leak.
    if (!m_file && fd >= 0)
        ::close(fd);
    m_buf.reserve(kChunk);
    return m_file != nullptr;
}

bool Int32Writer::adopt(int fd) {
    close();
    m_failed = false;
    // The writer works on a duplicate, so closing the writer leaves the caller's descriptor open.
    const int copy = fd >= 0 ? ::dup(fd) : -1;
    m_file = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
    if (!m_file && copy >= 0)
        ::close(copy);
    m_buf.reserve(kChunk);
    return m_file != nullptr;
}

void Int32Writer::put(const int32_t *values, size_t n) {
    while (n > 0) {
        // Takes only what fits in the buffer's free room; with 10 free slots and n = 25, it takes
        // 10, flushes, then takes up to kChunk more on the next pass.
        const size_t take = std::min(n, kChunk - m_buf.size());
        m_buf.insert(m_buf.end(), values, values + take);
        values += take;
        n -= take;
        if (m_buf.size() == kChunk)
            flush();
    }
}

void Int32Writer::flush() {
    if (!m_file || m_buf.empty())
        return;
    // The buffer is swapped in place; this is harmless because it is cleared right after the
    // write.
    if constexpr (std::endian::native != std::endian::little)
        for (auto &v : m_buf)
            v = swapIfBig(v);
    if (std::fwrite(m_buf.data(), sizeof(int32_t), m_buf.size(), m_file) != m_buf.size())
        m_failed = true;
    m_buf.clear();
}

bool Int32Writer::close() {
    // With no file open, close only reports whether an earlier write failed.
    if (!m_file)
        return !m_failed;
    flush();
    if (std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

size_t readInt32(std::FILE *file, int32_t *out, size_t n) {
    size_t got = std::fread(out, sizeof(int32_t), n, file);
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0; i < got; ++i)
            out[i] = swapIfBig(out[i]);
    return got;
}

size_t writeInt32(std::FILE *file, int32_t *values, size_t n) {
    // On big-endian hosts the caller's array is swapped in place, so it no longer holds the
    // host-order values afterwards.
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0; i < n; ++i)
            values[i] = swapIfBig(values[i]);
    return std::fwrite(values, sizeof(int32_t), n, file);
}

int64_t fileSize(const std::string &path) {
    struct stat st {};
    // -1 means stat failed, for example on a missing path.
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

} // namespace morvix

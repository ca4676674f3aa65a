#include "line_io.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace kelo::host {

LineReader::LineReader(int fd, std::function<void(const std::string&)> onLine, std::function<void()> onEnd)
    : m_fd(fd)
    , m_notifier(fd, QSocketNotifier::Read)
    , m_onLine(std::move(onLine))
    , m_onEnd(std::move(onEnd)) {
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

void LineReader::readAvailable() {
    constexpr std::size_t chunk = 64 * 1024;
    const std::size_t kept = m_buffer.size();
    m_buffer.resize(kept + chunk);
    const ssize_t count = ::read(m_fd, m_buffer.data() + kept, chunk);
    m_buffer.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    if (count < 0)
        return;
    if (count == 0) {
        m_notifier.setEnabled(false);
        if (m_start < m_buffer.size())
            m_onLine(m_buffer.substr(m_start));
        m_buffer.clear();
        m_start = m_scanned = 0;
        m_onEnd();
        return;
    }
    // A line's handler may read again (a nested event loop): the positions live in the
    // members, so the inner read goes on from here and the lines keep their order.
    for (auto newline = m_buffer.find('\n', m_scanned); newline != std::string::npos;
         newline = m_buffer.find('\n', m_scanned)) {
        std::string line = m_buffer.substr(m_start, newline - m_start);
        m_start = m_scanned = newline + 1;
        m_onLine(line);
    }
    m_scanned = m_buffer.size();
    // What is left after the last line break came with this read, so dropping the lines
    // before it costs no more than the read itself.
    m_buffer.erase(0, m_start);
    m_scanned -= m_start;
    m_start = 0;
}

void writeLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace kelo::host

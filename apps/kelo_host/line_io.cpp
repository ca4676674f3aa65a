/*
 * Cuts the bytes that arrive on a descriptor into lines, keeping an unfinished line in m_buffer
 * until the rest of it comes, and writes lines to stdout.
 */
#include "line_io.h"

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
    char chunk[4096];
    const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
    if (count < 0)
        return;
    if (count == 0) {
        // At its end a descriptor stays readable, so the notifier would otherwise fire again and
        // again.
        m_notifier.setEnabled(false);
        // A last line without a line break still counts.
        if (!m_buffer.empty())
            m_onLine(std::exchange(m_buffer, {}));
        m_onEnd();
        return;
    }
    m_buffer.append(chunk, static_cast<std::size_t>(count));
    for (auto newline = m_buffer.find('\n'); newline != std::string::npos; newline = m_buffer.find('\n')) {
        // Copied and removed before the callback runs, so m_buffer already holds only what
        // follows.
        const std::string line = m_buffer.substr(0, newline);
        m_buffer.erase(0, newline + 1);
        m_onLine(line);
    }
}

void writeLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace kelo::host

#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <string>

namespace kelo::host {

// Reads lines from a file descriptor (stdin) on the event loop, without a thread. Each
// byte is looked at once, however long its line: a line is searched for its end only
// from where the last search stopped.
class LineReader : public QObject {
public:
    LineReader(int fd, std::function<void(const std::string&)> onLine, std::function<void()> onEnd);

private:
    void readAvailable();

    int m_fd;
    QSocketNotifier m_notifier;
    std::string m_buffer;
    // m_buffer before m_start has gone out as lines; from m_start to m_scanned holds no
    // line break.
    std::size_t m_start = 0;
    std::size_t m_scanned = 0;
    std::function<void(const std::string&)> m_onLine;
    std::function<void()> m_onEnd;
};

// One line to stdout, flushed at once: whoever reads the other end waits for it.
void writeLine(const std::string& line);

} // namespace kelo::host

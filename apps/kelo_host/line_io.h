#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <string>

namespace kelo::host {

// Reads lines from a file descriptor (stdin) on the event loop, without a thread.
class LineReader : public QObject {
public:
    LineReader(int fd, std::function<void(const std::string&)> onLine, std::function<void()> onEnd);

private:
    void readAvailable();

    int m_fd;
    QSocketNotifier m_notifier;
    std::string m_buffer;
    std::function<void(const std::string&)> m_onLine;
    std::function<void()> m_onEnd;
};

// One line to stdout, flushed at once: whoever reads the other end waits for it.
void writeLine(const std::string& line);

} // namespace kelo::host

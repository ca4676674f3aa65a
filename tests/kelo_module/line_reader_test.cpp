/*
 * Checks that LineReader cuts a byte stream into whole lines whatever the sizes of the writes. A
 * second thread puts each case's pieces into a pipe while an event loop on the test's own thread
 * runs the reader, and closing the write end is what ends that loop. The collected lines are then
 * compared with those the case expects.
 */
#include "line_io.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelo::host {
namespace {

// Everything a LineReader hands out for what a writer puts into a pipe, piece by piece,
// before it closes its end.
std::vector<std::string> linesRead(const std::vector<std::string>& pieces) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    std::vector<std::string> lines;
    QEventLoop loop;
    LineReader reader(
        ends[0], [&](const std::string& line) { lines.push_back(line); }, [&] { loop.quit(); });
    // A pipe holds far less than the long line: the writer waits for the reader.
    std::thread writer([&] {
        for (const std::string& piece : pieces) {
            // A write may take only part of a piece when the pipe is nearly full, so the next one
            // goes on from the count already sent.
            for (std::size_t sent = 0; sent < piece.size();) {
                const ssize_t count = ::write(ends[1], piece.data() + sent, piece.size() - sent);
                if (count <= 0)
                    break;
                sent += static_cast<std::size_t>(count);
            }
        }
        ::close(ends[1]);
    });
    // The loop has to run before the join: joined first, the writer would block on a full pipe
    // that nobody empties.
    loop.exec();
    writer.join();
    ::close(ends[0]);
    return lines;
}

TEST(LineReaderTest, LinesComeOutWholeHoweverTheyArriveAndHoweverLong) {
    // 20 << 20 is 20,971,520 characters, which the last case cuts into 5120 pieces of 4096 with no
    // remainder.
    const std::string longLine(20 << 20, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"several lines in one piece", {"routes\ntexts\nquit\n"}, {"routes", "texts", "quit"}},
        {"a line split across pieces",
         {"wait-te", "xt 500 He", "llo\nrou", "tes\n"},
         {"wait-text 500 Hello", "routes"}},
        {"empty lines stay", {"\n\nroutes\n"}, {"", "", "routes"}},
        {"the last line without a line break comes at the end", {"routes\nquit"}, {"routes", "quit"}},
        {"a long line between short ones",
         {"routes\nsend getResult ", longLine, "\ntexts\n"},
         {"routes", "send getResult " + longLine, "texts"}},
        {"a long line in many small pieces",
         std::vector<std::string>(longLine.size() / 4096, std::string(4096, 'x')),
         {longLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = linesRead(c.pieces);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].size(), c.lines[i].size()) << "line " << i;
            // Compared as a bool, since EXPECT_EQ would print both strings on a mismatch, and they
            // can be 20 MiB each.
            EXPECT_TRUE(lines[i] == c.lines[i]) << "line " << i;
        }
    }
}

} // namespace
} // namespace kelo::host

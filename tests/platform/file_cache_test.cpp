#include "platform/qt/qt_file_cache.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace kelo::platform {

// Failure messages show entries readably.
void PrintTo(const CachedFile& file, std::ostream* out);
void PrintTo(const CachedFile& file, std::ostream* out) {
    *out << toString(file);
}

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

const std::string clipUrl = "https://cdn.example.com/videos/squat.mp4";
// SHA-256 of clipUrl, worked out independently of the code under test.
const QString clipEntry = "858d7100e1c84462fb7d73ca611b5991c6f2260c7c0236cba05b227e317bc5eb";

HttpResponse ok(std::string body) {
    return {200, {}, std::move(body)};
}

std::string readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return "<unreadable>";
    }
    return file.readAll().toStdString();
}

class FileCacheTest : public ::testing::Test {
protected:
    QString cacheDir() const { return QDir(root.path()).filePath("media"); }

    std::unique_ptr<QtFileCache> makeCache(std::int64_t maxBytes = 1 << 20) {
        return std::make_unique<QtFileCache>(http, cacheDir(), maxBytes);
    }

    QStringList filesIn(const QString& dir) const {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QStringList cacheFiles() const { return filesIn(cacheDir()); }

    // Stores url with a body of `size` bytes through the fake network.
    CachedFile store(QtFileCache& cache, const std::string& url, std::size_t size) {
        http->respondOnce("GET", url, ok(std::string(size, 'x')));
        return runTask(cache.getFile(url));
    }

    QTemporaryDir root;
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
};

TEST_F(FileCacheTest, StoresADownloadUnderTheHashOfItsUrlAndServesItFromThenOn) {
    auto cache = makeCache();
    http->respond("GET", clipUrl, ok("video bytes"));

    EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt);
    const CachedFile file = runTask(cache->getFile(clipUrl));

    EXPECT_EQ(file.url, clipUrl);
    EXPECT_EQ(file.path, QDir(cacheDir()).filePath(clipEntry).toStdString());
    EXPECT_EQ(file.sizeBytes, 11);
    EXPECT_EQ(readFile(file.path), "video bytes");
    EXPECT_EQ(runTask(cache->lookup(clipUrl)), file);
    EXPECT_EQ(runTask(cache->getFile(clipUrl)), file);

    ASSERT_EQ(http->requests().size(), 1U);
    // The media host gets a bare GET: nothing of the service's credentials travels along.
    EXPECT_EQ(http->lastRequest().method, "GET");
    EXPECT_EQ(http->lastRequest().url, clipUrl);
    EXPECT_THAT(http->lastRequest().headers, IsEmpty());
    EXPECT_THAT(cacheFiles(), ElementsAre(clipEntry));
}

TEST_F(FileCacheTest, NeverLetsTheUrlChooseThePath) {
    auto cache = makeCache();
    const std::vector<std::string> urls = {
        "http://h/../../outside.mp4",
        "http://x/../../etc/passwd",
        "http://h/a/%2e%2e/%2e%2e/%2e%2e/outside.mp4",
        "https://h/clip.mp4?save-as=/tmp/outside.mp4",
        "https://h/" + std::string(400, 'a') + ".mp4",
        "https://h/..%2F..%2Foutside.mp4",
    };
    static const QRegularExpression entryName("^[0-9a-f]{64}$");
    for (const std::string& url : urls) {
        const CachedFile file = store(*cache, url, 3);
        const QFileInfo info(QString::fromStdString(file.path));
        EXPECT_EQ(info.absolutePath(), QDir(cacheDir()).absolutePath()) << url;
        EXPECT_TRUE(entryName.match(info.fileName()).hasMatch()) << url;
    }
    EXPECT_EQ(cacheFiles().size(), static_cast<qsizetype>(urls.size()));
    // Nothing appeared next to the cache directory either.
    EXPECT_THAT(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("media"));
}

TEST_F(FileCacheTest, RefusesToFetchAnythingButHttpAndHttps) {
    auto cache = makeCache();
    const std::vector<std::string> urls = {
        "file:///etc/passwd",
        "ftp://h/clip.mp4",
        "qrc:/assets/clip.mp4",
        "data:video/mp4;base64,AAAA",
        "/etc/passwd",
        "../clip.mp4",
        "",
        "https://",
        "javascript:alert(1)",
        "https:///no-host/clip.mp4",
    };
    for (const std::string& url : urls) {
        try {
            runTask(cache->getFile(url));
            ADD_FAILURE() << "fetched " << url;
        } catch (const FileCacheError& error) {
            EXPECT_THAT(error.what(), HasSubstr("http")) << url;
            EXPECT_THAT(error.what(), Not(HasSubstr("passwd"))) << url;
        }
        EXPECT_EQ(runTask(cache->lookup(url)), std::nullopt) << url;
    }
    EXPECT_THAT(http->requests(), IsEmpty());
    EXPECT_THAT(cacheFiles(), IsEmpty());
}

TEST_F(FileCacheTest, AFailedDownloadLeavesNoEntryAndTheNextAttemptFetchesAgain) {
    const std::vector<FakeHttpClient::Answer> failures = {
        HttpTransportError("connection reset"),
        HttpResponse{404, {}, "not found"},
        HttpResponse{500, {}, "half a vid"},
        HttpResponse{206, {}, "partial"},
        HttpResponse{304, {}, ""},
    };
    for (const auto& failure : failures) {
        auto cache = makeCache();
        std::visit([&](const auto& answer) { http->respondOnce("GET", clipUrl, answer); }, failure);

        EXPECT_THROW(runTask(cache->getFile(clipUrl)), FileCacheError);
        EXPECT_THAT(cacheFiles(), IsEmpty());
        EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt);
        EXPECT_EQ(cache->totalBytes(), 0);

        http->respondOnce("GET", clipUrl, ok("video"));
        EXPECT_EQ(readFile(runTask(cache->getFile(clipUrl)).path), "video");
        QFile::remove(QDir(cacheDir()).filePath(clipEntry));
    }
    EXPECT_EQ(http->requests().size(), 2 * failures.size());
}

TEST_F(FileCacheTest, CallersAskingAtOnceShareOneDownloadAndItsOutcome) {
    struct Case {
        HttpResponse answer;
        bool succeeds;
    };
    for (const Case& c : {Case{ok("video"), true}, Case{{503, {}, "busy"}, false}}) {
        auto cache = makeCache();
        const std::size_t firstRequest = http->requests().size();
        http->holdNext(1);
        auto first = cache->getFile(clipUrl);
        auto second = cache->getFile(clipUrl);
        auto third = cache->getFile(clipUrl);

        ASSERT_EQ(http->requests().size(), firstRequest + 1);
        EXPECT_FALSE(first.isReady());
        EXPECT_FALSE(third.isReady());

        http->respondOnce("GET", clipUrl, c.answer);
        http->release(firstRequest);
        if (c.succeeds) {
            const CachedFile file = runTask(std::move(first));
            EXPECT_EQ(runTask(std::move(second)), file);
            EXPECT_EQ(runTask(std::move(third)), file);
            QFile::remove(QString::fromStdString(file.path));
        } else {
            EXPECT_THROW(runTask(std::move(first)), FileCacheError);
            EXPECT_THROW(runTask(std::move(second)), FileCacheError);
            EXPECT_THROW(runTask(std::move(third)), FileCacheError);
        }
    }
}

TEST_F(FileCacheTest, EvictsTheLeastRecentlyUsedEntriesToStayWithinTheCap) {
    auto cache = makeCache(100);
    const CachedFile a = store(*cache, "https://h/a.mp4", 40);
    const CachedFile b = store(*cache, "https://h/b.mp4", 40);
    ASSERT_TRUE(runTask(cache->lookup(a.url))); // a is now used more recently than b

    const CachedFile c = store(*cache, "https://h/c.mp4", 40);

    EXPECT_EQ(runTask(cache->lookup(b.url)), std::nullopt);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(b.path)));
    EXPECT_TRUE(runTask(cache->lookup(a.url)));
    EXPECT_TRUE(runTask(cache->lookup(c.url)));
    EXPECT_EQ(cache->totalBytes(), 80);

    // An entry bigger than everything evicted would free is refused outright, and what is
    // stored stays.
    http->respondOnce("GET", "https://h/huge.mp4", ok(std::string(101, 'x')));
    EXPECT_THROW(runTask(cache->getFile("https://h/huge.mp4")), FileCacheError);
    EXPECT_THAT(cacheFiles(), UnorderedElementsAre(QFileInfo(QString::fromStdString(a.path)).fileName(),
                                                   QFileInfo(QString::fromStdString(c.path)).fileName()));
}

TEST_F(FileCacheTest, EntriesAndTheirUseOrderSurviveARestart) {
    std::string olderPath;
    {
        auto cache = makeCache(100);
        const CachedFile newer = store(*cache, "https://h/newer.mp4", 40);
        const CachedFile older = store(*cache, "https://h/older.mp4", 40);
        olderPath = older.path;
        const auto now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(older.path, now - std::chrono::hours(2));
        std::filesystem::last_write_time(newer.path, now - std::chrono::hours(1));
    }
    // What a write cut short by a crash leaves, and a file that is none of the cache's business.
    const QString leftover = clipEntry + ".Ab12Cd";
    QFile(QDir(cacheDir()).filePath(leftover)).open(QIODevice::WriteOnly);
    QFile(QDir(cacheDir()).filePath("notes.txt")).open(QIODevice::WriteOnly);

    auto cache = makeCache(100);
    EXPECT_EQ(cache->totalBytes(), 80);
    EXPECT_FALSE(QFile::exists(QDir(cacheDir()).filePath(leftover)));
    EXPECT_TRUE(QFile::exists(QDir(cacheDir()).filePath("notes.txt")));

    store(*cache, "https://h/third.mp4", 40);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(olderPath)));
    const auto requestsBefore = http->requests().size();
    EXPECT_TRUE(runTask(cache->lookup("https://h/newer.mp4")));
    EXPECT_EQ(http->requests().size(), requestsBefore);
}

TEST_F(FileCacheTest, AnEntryRemovedBehindItsBackIsAMissAndIsFetchedAgain) {
    auto cache = makeCache();
    const CachedFile file = store(*cache, clipUrl, 5);
    QFile::remove(QString::fromStdString(file.path));

    EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt);
    EXPECT_EQ(cache->totalBytes(), 0);
    EXPECT_EQ(store(*cache, clipUrl, 5), file);
    EXPECT_EQ(http->requests().size(), 2U);
}

TEST_F(FileCacheTest, ADownloadOutlivesTheCacheThatStartedIt) {
    auto cache = makeCache();
    http->holdNext(1);
    auto pending = cache->getFile(clipUrl);
    cache.reset();

    http->respondOnce("GET", clipUrl, ok("video"));
    http->release(0);
    EXPECT_EQ(readFile(runTask(std::move(pending)).path), "video");
}

TEST_F(FileCacheTest, AnUnusableDirectoryFailsDownloadsNotTheCache) {
    // A plain file where the directory should be.
    QFile(cacheDir()).open(QIODevice::WriteOnly);
    auto cache = makeCache();
    http->respond("GET", clipUrl, ok("video"));

    EXPECT_THROW(runTask(cache->getFile(clipUrl)), FileCacheError);
    EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt);
    EXPECT_THAT(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("media"));
}

} // namespace
} // namespace kelo::platform

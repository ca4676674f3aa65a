/*
 * Runs a QtFileCache on a temporary directory, with FakeHttpClient supplying the downloads, and
 * checks both its answers and the files it leaves on disk. getFile() returns the stored copy or
 * downloads one, lookup() only reports what is stored, and evict() removes a copy. The caches made
 * in one test share directory and client, so making a second one plays a restart that has to find
 * its entries again from the files. A rejected download must leave no file, no entry and no
 * counted bytes.
 */
#include "platform/qt/qt_file_cache.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
// Where the header is missing, the FileSizeLimit class and the full-disk test are left out of the
// build together.
#define KELO_HAS_FILE_SIZE_LIMIT 1
#endif

namespace kelo::platform {

// Failure messages show entries readably.
void PrintTo(const CachedFile& file, std::ostream* out);
// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into the unnamed
// namespace below, so the function has to stay outside it.
void PrintTo(const CachedFile& file, std::ostream* out) {
    *out << toString(file);
}

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// clipEntry is the hash of exactly this text, so the two have to change together.
const std::string clipUrl = "https://cdn.example.com/videos/squat.mp4";
// SHA-256 of clipUrl, worked out independently of the code under test.
const QString clipEntry = "858d7100e1c84462fb7d73ca611b5991c6f2260c7c0236cba05b227e317bc5eb";

// A clip as a media host serves it.
HttpResponse ok(std::string body) {
    // The length is taken before body is moved into the response; afterwards its size could no
    // longer be relied on.
    HttpHeaders headers = {{"Content-Type", "video/mp4"}, {"Content-Length", std::to_string(body.size())}};
    return {200, std::move(headers), std::move(body)};
}

#ifdef KELO_HAS_FILE_SIZE_LIMIT
// While it lives, no file this process writes grows past `bytes`: a full disk as a writer
// sees it (the kernel refuses the bytes with EFBIG instead of ENOSPC, on the same path).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The refused write is to fail, not to end the process.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &m_saved) == 0) {
            rlimit limit = m_saved;
            // Only the soft limit is lowered. The hard one stays, since an unprivileged process
            // could not raise it again in lift().
            limit.rlim_cur = bytes;
            m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return m_active; }
    // May run twice, by hand and from the destructor; m_active and SIG_ERR mark what needs no
    // restoring. The limit goes back first, because with the old signal handler in place a write
    // beyond the limit could end the process.
    void lift() {
        if (m_active) {
            setrlimit(RLIMIT_FSIZE, &m_saved);
            m_active = false;
        }
        if (m_savedHandler != SIG_ERR) {
            std::signal(SIGXFSZ, m_savedHandler);
            m_savedHandler = SIG_ERR;
        }
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_ERR;
    bool m_active = false;
};
#endif

std::string readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // A visible marker instead of an empty string, which a test could mistake for an empty
        // file.
        return "<unreadable>";
    }
    return file.readAll().toStdString();
}

class FileCacheTest : public ::testing::Test {
protected:
    // The fixture does not create this directory, so a test can put something else in its place,
    // and anything written beside it shows up in root.
    QString cacheDir() const { return QDir(root.path()).filePath("media"); }

    // A further call gives a fresh cache over the same files and the same client, which is how the
    // tests restart it. The default cap, 1 << 20 bytes, is 1 MiB.
    std::unique_ptr<QtFileCache> makeCache(std::int64_t maxBytes = 1 << 20) {
        return std::make_unique<QtFileCache>(http, cacheDir(), maxBytes);
    }

    QStringList filesIn(const QString& dir) const {
        // Hidden files are listed too, so a leftover temporary file cannot escape the checks. A
        // directory that does not exist gives an empty list.
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QStringList cacheFiles() const { return filesIn(cacheDir()); }

    // Stores url with a body of `size` bytes through the fake network.
    CachedFile store(QtFileCache& cache, const std::string& url, std::size_t size) {
        // The answer serves one request only. url must not be cached yet, or no request is sent
        // and the answer waits for a later one.
        http->respondOnce("GET", url, ok(std::string(size, 'x')));
        return runTask(cache.getFile(url));
    }

    QTemporaryDir root;
    // Shared by the caches of one test, so requests() counts across restarts.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
};

TEST_F(FileCacheTest, StoresADownloadUnderTheHashOfItsUrlAndServesItFromThenOn) {
    auto cache = makeCache();
    http->respond("GET", clipUrl, ok("video bytes"));

    // A lookup before the download is a miss and sends nothing, as the single request counted
    // below confirms.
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
    // Dot segments, encoded separators, a path in the query and a name of more than 400
    // characters, longer than common file systems allow, must all come out as plain hash names.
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
        // Directory and name are checked apart: each file lies directly in the cache directory,
        // and its name is 64 lower-case hex digits, the length of a SHA-256.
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
            // The message has to name what is accepted without repeating the address it refused.
            EXPECT_THAT(error.what(), HasSubstr("http")) << url;
            EXPECT_THAT(error.what(), Not(HasSubstr("passwd"))) << url;
        }
        EXPECT_EQ(runTask(cache->lookup(url)), std::nullopt) << url;
    }
    EXPECT_THAT(http->requests(), IsEmpty());
    EXPECT_THAT(cacheFiles(), IsEmpty());
}

TEST_F(FileCacheTest, AFailedDownloadLeavesNoEntryAndTheNextAttemptFetchesAgain) {
    // 206 and 304 are not errors in HTTP, but neither carries the whole file, so they must be
    // refused like the rest.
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
        // Removes the good copy so that the next round's cache starts with a miss again; each
        // round then costs two requests.
        QFile::remove(QDir(cacheDir()).filePath(clipEntry));
    }
    EXPECT_EQ(http->requests().size(), 2 * failures.size());
}

TEST_F(FileCacheTest, KeepsNothingOfAnAnswerThatIsNotAWholeMediaFile) {
    // The address carries a token, which no error text may repeat.
    const std::string url = "https://cdn.example.com/videos/squat.mp4?token=s3cret";
    struct Case {
        const char* what;
        HttpResponse answer;
    };
    // Each answer is wrong in one respect. The sign-in page is 20 bytes long as announced, so only
    // its type gives it away, while "half a clip" has the right type but 11 bytes instead of 1000.
    const std::vector<Case> cases = {
        {"a captive portal's sign-in page",
         {200,
          {{"Content-Type", "text/html; charset=utf-8"}, {"Content-Length", "20"}},
          "<html>Sign in</html>"}},
        {"no Content-Type", {200, {{"Content-Length", "5"}}, "video"}},
        {"a blank Content-Type", {200, {{"Content-Type", " ; charset=binary"}}, "video"}},
        {"an image", {200, {{"Content-Type", "image/png"}}, "png bytes"}},
        {"a type that only starts like video", {200, {{"Content-Type", "videos/mp4"}}, "video"}},
        {"a bare family without a subtype", {200, {{"Content-Type", "video/"}}, "video"}},
        {"a body cut short",
         {200, {{"Content-Type", "video/mp4"}, {"Content-Length", "1000"}}, "half a clip"}},
        {"a body longer than announced",
         {200, {{"Content-Type", "video/mp4"}, {"Content-Length", "3"}}, "video"}},
        {"an unreadable length",
         {200, {{"Content-Type", "video/mp4"}, {"Content-Length", "5 bytes"}}, "video"}},
        {"a negative length", {200, {{"Content-Type", "video/mp4"}, {"Content-Length", "-5"}}, "video"}},
        {"an empty body", {200, {{"Content-Type", "video/mp4"}, {"Content-Length", "0"}}, ""}},
        {"an empty body of no announced length", {200, {{"Content-Type", "video/mp4"}}, ""}},
    };
    // One cache serves all cases, so a trace left by one answer would show in the next. The
    // request count at the end proves that each attempt was downloaded anew.
    auto cache = makeCache();
    for (const Case& c : cases) {
        http->respondOnce("GET", url, c.answer);
        try {
            runTask(cache->getFile(url));
            ADD_FAILURE() << "stored " << c.what;
        } catch (const FileCacheError& error) {
            EXPECT_THAT(error.what(), Not(HasSubstr("s3cret"))) << c.what;
            EXPECT_THAT(error.what(), Not(HasSubstr("cdn.example.com"))) << c.what;
        }
        EXPECT_THAT(cacheFiles(), IsEmpty()) << c.what;
        EXPECT_EQ(runTask(cache->lookup(url)), std::nullopt) << c.what;
        EXPECT_EQ(cache->totalBytes(), 0) << c.what;
    }
    EXPECT_EQ(http->requests().size(), cases.size());
}

TEST_F(FileCacheTest, StoresEveryMediaTypeHoweverItIsSpelled) {
    // Header names and types match whatever their case, and parameters and blanks around the type
    // do not count, so " video/webm ;codecs=..." is still video/webm.
    const std::vector<HttpHeaders> answers = {
        {{"Content-Type", "video/mp4"}},
        {{"Content-Type", "VIDEO/MP4"}},
        {{"content-type", "video/mp4; charset=binary"}},
        {{"Content-Type", " video/webm ;codecs=\"vp9, opus\""}},
        {{"Content-Type", "audio/mpeg"}, {"Content-Length", "5"}},
        {{"Content-Type", "application/mp4"}},
        {{"Content-Type", "Application/Octet-Stream"}},
    };
    auto cache = makeCache();
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const std::string url = "https://h/media-" + std::to_string(i);
        http->respondOnce("GET", url, HttpResponse{200, answers[i], "media"});
        // The catch turns a refusal into a failure that names the type, and lets the loop go on to
        // the others.
        try {
            const CachedFile file = runTask(cache->getFile(url));
            EXPECT_EQ(readFile(file.path), "media") << answers[i].front().second;
            EXPECT_EQ(runTask(cache->lookup(url)), file) << answers[i].front().second;
        } catch (const FileCacheError& error) {
            ADD_FAILURE() << answers[i].front().second << " refused: " << error.what();
        }
    }
    EXPECT_EQ(cache->totalBytes(), static_cast<std::int64_t>(5 * answers.size()));
}

#ifdef KELO_HAS_FILE_SIZE_LIMIT
TEST_F(FileCacheTest, ADiskThatTakesTooFewOfTheBytesKeepsNothing) {
    // room is the number of bytes a file may reach, size the length of the body. In each case room
    // is smaller, so the file cannot be written whole.
    struct Case {
        rlim_t room;
        std::size_t size;
    };
    // Small bodies sit in the writer's buffer until commit; a large one is written at once.
    for (const Case& c : {Case{0, 100}, Case{40, 100}, Case{4096, 256 * 1024}}) {
        auto cache = makeCache();
        http->respondOnce("GET", clipUrl, ok(std::string(c.size, 'x')));
        bool refused = false;
        {
            // Lives only around the download, because the limit holds for the whole process. The
            // outcome is noted in refused and checked after the block, when files can grow again.
            FileSizeLimit fullDisk(c.room);
            ASSERT_TRUE(fullDisk.active());
            try {
                runTask(cache->getFile(clipUrl));
            } catch (const FileCacheError&) {
                refused = true;
            }
        }
        EXPECT_TRUE(refused) << c.room << " of " << c.size;
        EXPECT_THAT(cacheFiles(), IsEmpty()) << c.room << " of " << c.size;
        EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt) << c.room << " of " << c.size;
        EXPECT_EQ(cache->totalBytes(), 0) << c.room << " of " << c.size;
        EXPECT_EQ(runTask(makeCache()->lookup(clipUrl)), std::nullopt) << "after a restart";

        // With room again, the next showing fetches the clip whole.
        http->respondOnce("GET", clipUrl, ok(std::string(c.size, 'y')));
        EXPECT_EQ(runTask(cache->getFile(clipUrl)).sizeBytes, static_cast<std::int64_t>(c.size));
        QFile::remove(QDir(cacheDir()).filePath(clipEntry));
    }
}
#endif

TEST_F(FileCacheTest, AnEmptyEntryFileFoundAtStartUpIsDeletedAndFetchedAgain) {
    // This valid entry must survive the clean-up: the total of 40 bytes below shows that only the
    // empty file went.
    store(*makeCache(), "https://h/other.mp4", 40);
    // What a commit that reported success on a full disk leaves behind.
    const QString emptyEntry = QDir(cacheDir()).filePath(clipEntry);
    // Opening for writing creates the file, and the temporary QFile closes it at once, still
    // empty.
    ASSERT_TRUE(QFile(emptyEntry).open(QIODevice::WriteOnly));

    auto cache = makeCache();
    EXPECT_FALSE(QFile::exists(emptyEntry));
    EXPECT_EQ(cache->totalBytes(), 40);
    EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt);

    http->respondOnce("GET", clipUrl, ok("video"));
    EXPECT_EQ(readFile(runTask(cache->getFile(clipUrl)).path), "video");
    EXPECT_EQ(http->requests().size(), 2U);
}

TEST_F(FileCacheTest, ACopyThatChangedSizeBehindItsBackIsDroppedForGood) {
    const CachedFile file = store(*makeCache(), clipUrl, 50);
    {
        auto cache = makeCache();
        // Shortened after the cache has read the directory, so the 20 bytes no longer match the 50
        // it knows.
        QFile::resize(QString::fromStdString(file.path), 20);
        EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt);
        EXPECT_EQ(cache->totalBytes(), 0);
    }
    // Forgetting the entry is not enough: a file left under a valid name could be taken up again
    // by the next cache, now with 20 as its size.
    EXPECT_THAT(cacheFiles(), IsEmpty());
    EXPECT_EQ(runTask(makeCache()->lookup(clipUrl)), std::nullopt) << "served cut short after a restart";
}

TEST_F(FileCacheTest, AnEvictedCopyIsGoneAndTheNextGetFileFetchesItAgain) {
    auto cache = makeCache();
    const CachedFile kept = store(*cache, "https://h/kept.mp4", 7);
    http->respondOnce("GET", clipUrl, ok("garbled"));
    const CachedFile garbled = runTask(cache->getFile(clipUrl));

    cache->evict(clipUrl);
    cache->evict("https://h/never-stored.mp4");

    EXPECT_FALSE(QFile::exists(QString::fromStdString(garbled.path)));
    EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt);
    EXPECT_EQ(runTask(cache->lookup(kept.url)), kept);
    EXPECT_EQ(cache->totalBytes(), 7);

    http->respondOnce("GET", clipUrl, ok("playable"));
    EXPECT_EQ(readFile(runTask(cache->getFile(clipUrl)).path), "playable");
    EXPECT_EQ(http->requests().size(), 3U);
    // 7 bytes of kept.mp4 plus 8 of "playable"; the 7 bytes of the evicted copy are no longer in
    // the sum.
    EXPECT_EQ(cache->totalBytes(), 7 + 8);
    // Only what is on disk is counted, after a restart too.
    EXPECT_EQ(makeCache()->totalBytes(), 7 + 8);
}

TEST_F(FileCacheTest, EvictingWhileADownloadIsUnderWayLetsItFinishAndStore) {
    auto cache = makeCache();
    http->holdNext(1);
    auto pending = cache->getFile(clipUrl);
    // Nothing is stored yet, so there is nothing to remove, and the download under way must be
    // neither stopped nor forgotten.
    cache->evict(clipUrl);
    // Asked again meanwhile: still that one download.
    auto joining = cache->getFile(clipUrl);
    ASSERT_EQ(http->requests().size(), 1U);

    http->respondOnce("GET", clipUrl, ok("video"));
    http->release(0);
    const CachedFile file = runTask(std::move(pending));
    EXPECT_EQ(runTask(std::move(joining)), file);
    EXPECT_EQ(readFile(file.path), "video");
    EXPECT_EQ(runTask(cache->lookup(clipUrl)), file);
    EXPECT_EQ(cache->totalBytes(), 5);
}

TEST_F(FileCacheTest, CallersAskingAtOnceShareOneDownloadAndItsOutcome) {
    struct Case {
        HttpResponse answer;
        bool succeeds;
    };
    for (const Case& c : {Case{ok("video"), true}, Case{{503, {}, "busy"}, false}}) {
        auto cache = makeCache();
        // The client keeps the requests of the earlier round, so this round's request gets the
        // index that equals the list's present size: 0 first, then 1.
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
            // Without this the failing round would find the clip on disk and send no request.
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

    // Another 40 bytes would make 120 with a cap of 100, so one entry has to go. It is b, although
    // a was stored earlier, because the lookup counted as a use.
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
        // newer is stored first but gets the later file time below, so the order after the restart
        // has to come from the file times and not from the order of storing.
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

    // 80 + 40 exceeds 100, so the entry with the oldest file time is evicted.
    store(*cache, "https://h/third.mp4", 40);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(olderPath)));
    const auto requestsBefore = http->requests().size();
    EXPECT_TRUE(runTask(cache->lookup("https://h/newer.mp4")));
    EXPECT_EQ(http->requests().size(), requestsBefore);
}

TEST_F(FileCacheTest, AnEntryRemovedBehindItsBackIsAMissAndIsFetchedAgain) {
    auto cache = makeCache();
    const CachedFile file = store(*cache, clipUrl, 5);
    // Deleted without telling the cache, which only finds out, and takes the 5 bytes off its
    // total, when the lookup looks for the file.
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
    // The download is suspended at the held request here, so when it resumes it may use only what
    // it holds itself, nothing of the destroyed cache.
    cache.reset();

    http->respondOnce("GET", clipUrl, ok("video"));
    http->release(0);
    EXPECT_EQ(readFile(runTask(std::move(pending)).path), "video");
}

TEST_F(FileCacheTest, AnUnusableDirectoryFailsDownloadsNotTheCache) {
    // A plain file where the directory should be.
    QFile(cacheDir()).open(QIODevice::WriteOnly);
    // Construction must succeed although the directory cannot be used; getFile() reports the
    // failure, and lookup() treats it as a miss.
    auto cache = makeCache();
    http->respond("GET", clipUrl, ok("video"));

    EXPECT_THROW(runTask(cache->getFile(clipUrl)), FileCacheError);
    EXPECT_EQ(runTask(cache->lookup(clipUrl)), std::nullopt);
    EXPECT_THAT(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("media"));
}

} // namespace
} // namespace kelo::platform

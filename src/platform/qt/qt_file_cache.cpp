#include "platform/qt/qt_file_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <coroutine>
#include <exception>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace kelo::platform {

namespace {

struct Entry {
    std::int64_t sizeBytes = 0;
    std::uint64_t lastUse = 0; // larger is more recent
};

// One download and everyone waiting for it.
struct Download {
    bool done = false;
    std::optional<CachedFile> file;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

class DownloadAwaiter {
public:
    explicit DownloadAwaiter(std::shared_ptr<Download> download)
        : m_download(std::move(download)) {}
    bool await_ready() const noexcept { return m_download->done; }
    void await_suspend(std::coroutine_handle<> waiter) { m_download->waiters.push_back(waiter); }
    CachedFile await_resume() const {
        if (m_download->error) {
            std::rethrow_exception(m_download->error);
        }
        return *m_download->file;
    }

private:
    std::shared_ptr<Download> m_download;
};

bool isEntryName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
    return pattern.match(name).hasMatch();
}

// What an interrupted write leaves behind: the entry name with a suffix.
bool isLeftoverName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}\\..+$"));
    return pattern.match(name).hasMatch();
}

bool isFetchable(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() &&
           (parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// "Video/MP4; codecs=avc1" names the same type as "video/mp4".
std::string mediaTypeOf(const std::string& contentType) {
    std::string type = contentType.substr(0, contentType.find(';'));
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    type.erase(type.begin(), std::find_if_not(type.begin(), type.end(), isSpace));
    type.erase(std::find_if_not(type.rbegin(), type.rend(), isSpace).base(), type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

bool isMediaType(const std::string& type) {
    // Object stores label most uploads application/octet-stream. Bytes of that type that are
    // no clip after all are caught when they fail to play, and evicted then.
    if (type == "application/mp4" || type == "application/octet-stream") {
        return true;
    }
    for (const std::string_view family : {std::string_view("video/"), std::string_view("audio/")}) {
        if (type.starts_with(family) && type.size() > family.size()) {
            return true;
        }
    }
    return false;
}

// A stored copy is served for good, so an answer that is not a whole media file must never
// become one: a captive portal answers 200 with its sign-in page, and a connection cut
// short can look like a complete answer.
void requireWholeMedia(const HttpResponse& response) {
    const std::string type = mediaTypeOf(response.header("Content-Type"));
    if (type.empty()) {
        throw FileCacheError("Download names no Content-Type, so it is not known to be media");
    }
    if (!isMediaType(type)) {
        throw FileCacheError("Download is " + type + ", not a media file");
    }
    const std::string length = response.header("Content-Length");
    if (length.empty()) {
        return;
    }
    std::int64_t announced = -1;
    const char* const end = length.data() + length.size();
    const auto [parsedTo, error] = std::from_chars(length.data(), end, announced);
    if (error != std::errc() || parsedTo != end || announced < 0) {
        throw FileCacheError("Download announced an unreadable Content-Length");
    }
    if (announced != static_cast<std::int64_t>(response.body.size())) {
        throw FileCacheError("Download brought " + std::to_string(response.body.size()) + " of the " +
                             std::to_string(announced) + " bytes it announced");
    }
}

} // namespace

struct QtFileCache::State {
    std::shared_ptr<HttpClient> http;
    QString directory; // absolute
    std::int64_t maxBytes = 0;
    std::map<QString, Entry> entries; // by entry name
    std::int64_t totalBytes = 0;
    std::uint64_t useCounter = 0;
    std::map<std::string, std::shared_ptr<Download>> downloads; // in flight, by URL

    QString pathOf(const QString& name) const { return directory + QLatin1Char('/') + name; }

    CachedFile fileOf(const std::string& url, const QString& name, const Entry& entry) const {
        return {url, pathOf(name).toStdString(), entry.sizeBytes};
    }

    void loadIndex() {
        QDir dir(directory);
        // Oldest first, so that use order continues from the modification times.
        const QFileInfoList files =
            dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
        for (const QFileInfo& info : files) {
            if (isEntryName(info.fileName()) && info.size() == 0) {
                // What a write the full disk swallowed leaves under an entry's name; it
                // would play as nothing for good.
                QFile::remove(info.absoluteFilePath());
            } else if (isEntryName(info.fileName())) {
                entries[info.fileName()] = {info.size(), ++useCounter};
                totalBytes += info.size();
            } else if (isLeftoverName(info.fileName())) {
                QFile::remove(info.absoluteFilePath());
            }
        }
        evictUntilFits(0);
    }

    void touch(const QString& name, Entry& entry) {
        entry.lastUse = ++useCounter;
        std::error_code ignored; // use order is a hint; a file we cannot touch keeps its old place
        std::filesystem::last_write_time(nativePath(pathOf(name)),
                                         std::filesystem::file_time_type::clock::now(), ignored);
    }

    void forget(const QString& name) {
        const auto found = entries.find(name);
        if (found != entries.end()) {
            totalBytes -= found->second.sizeBytes;
            entries.erase(found);
        }
    }

    // Makes room for `incoming` more bytes by deleting least recently used entries.
    void evictUntilFits(std::int64_t incoming) {
        while (!entries.empty() && totalBytes + incoming > maxBytes) {
            const auto oldest =
                std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                    return a.second.lastUse < b.second.lastUse;
                });
            QFile::remove(pathOf(oldest->first));
            totalBytes -= oldest->second.sizeBytes;
            entries.erase(oldest);
        }
    }

    std::optional<CachedFile> find(const std::string& url) {
        const QString name = entryName(url);
        const auto found = entries.find(name);
        if (found == entries.end()) {
            return std::nullopt;
        }
        // Someone else (the system reclaiming cache space, a user) may have removed it. A file
        // whose size changed is no longer the copy stored, and goes too.
        const QFileInfo info(pathOf(name));
        if (!info.isFile() || info.size() != found->second.sizeBytes) {
            QFile::remove(pathOf(name));
            forget(name);
            return std::nullopt;
        }
        touch(name, found->second);
        return fileOf(url, name, found->second);
    }

    CachedFile store(const std::string& url, const std::string& body) {
        const auto size = static_cast<std::int64_t>(body.size());
        // Nothing plays from an empty file, and on disk it looks like a write that was lost.
        if (size == 0) {
            throw FileCacheError("Download is empty");
        }
        if (size > maxBytes) {
            throw FileCacheError("Download is larger than the whole file cache");
        }
        const QString name = entryName(url);
        forget(name); // a replaced entry's bytes go with it
        evictUntilFits(size);

        if (!QDir().mkpath(directory)) {
            throw FileCacheError("File cache directory cannot be created");
        }
        const QString path = pathOf(name);
        QSaveFile file(path);
        // Qt 6.4's commit() can report success when the bytes it still buffered did not fit
        // on the disk, so they are pushed out first, where that failure shows.
        if (!file.open(QIODevice::WriteOnly) || file.write(body.data(), static_cast<qint64>(size)) != size ||
            !file.flush() || !file.commit()) {
            // QSaveFile drops its temporary file; the entry never appears.
            throw FileCacheError("File cache cannot write: " + file.errorString().toStdString());
        }
        // Should a write still go missing without a word, the file on disk tells.
        if (QFileInfo(path).size() != size) {
            QFile::remove(path);
            throw FileCacheError("File cache disk kept only part of the download");
        }
        Entry& entry = entries[name];
        entry.sizeBytes = size;
        entry.lastUse = ++useCounter;
        totalBytes += size;
        return fileOf(url, name, entry);
    }
};

namespace {

QCoro::Task<CachedFile> fetchAndStore(std::shared_ptr<QtFileCache::State> state, std::string url) {
    // A named request: GCC 12 destroys a braced temporary inside co_await twice.
    HttpRequest request{"GET", url, {}, {}};
    HttpResponse response;
    try {
        response = co_await state->http->send(std::move(request));
    } catch (const HttpTransportError& error) {
        throw FileCacheError(std::string("Download failed: ") + error.what());
    }
    if (response.status != 200) {
        throw FileCacheError("Download answered HTTP " + std::to_string(response.status));
    }
    requireWholeMedia(response);
    co_return state->store(url, response.body);
}

// Runs one download to its end and hands the outcome to every waiter, whether or not the
// cache that started it still exists.
QCoro::Task<> runDownload(std::shared_ptr<QtFileCache::State> state, std::string url,
                          std::shared_ptr<Download> download) {
    try {
        download->file = co_await fetchAndStore(state, url);
    } catch (...) {
        download->error = std::current_exception();
    }
    download->done = true;
    const auto current = state->downloads.find(url);
    if (current != state->downloads.end() && current->second == download) {
        state->downloads.erase(current);
    }
    const auto waiters = std::move(download->waiters);
    for (const auto waiter : waiters) {
        waiter.resume();
    }
}

QCoro::Task<CachedFile> getFileFrom(std::shared_ptr<QtFileCache::State> state, std::string url) {
    if (!isFetchable(url)) {
        throw FileCacheError("Only http and https URLs are downloaded into the file cache");
    }
    if (auto stored = state->find(url)) {
        co_return *stored;
    }
    std::shared_ptr<Download> download;
    if (const auto running = state->downloads.find(url); running != state->downloads.end()) {
        download = running->second;
    } else {
        download = std::make_shared<Download>();
        state->downloads.emplace(url, download);
        // Eager: it runs up to its first suspension now and finishes on its own.
        (void)runDownload(state, url, download);
    }
    co_return co_await DownloadAwaiter(download);
}

} // namespace

QtFileCache::QtFileCache(std::shared_ptr<HttpClient> http, QString directory, std::int64_t maxBytes)
    : m_state(std::make_shared<State>()) {
    m_state->http = std::move(http);
    m_state->directory = QDir(directory).absolutePath();
    m_state->maxBytes = maxBytes;
    QDir().mkpath(m_state->directory);
    m_state->loadIndex();
}

QtFileCache::~QtFileCache() = default;

QCoro::Task<std::optional<CachedFile>> QtFileCache::lookup(std::string url) {
    co_return m_state->find(url);
}

QCoro::Task<CachedFile> QtFileCache::getFile(std::string url) {
    return getFileFrom(m_state, std::move(url));
}

void QtFileCache::evict(const std::string& url) {
    // The file goes even when the index has already let it go: whatever lies under the
    // entry's name is the copy that did not play. A download under way is left alone.
    const QString name = entryName(url);
    QFile::remove(m_state->pathOf(name));
    m_state->forget(name);
}

std::int64_t QtFileCache::totalBytes() const {
    return m_state->totalBytes;
}

QString QtFileCache::entryName(const std::string& url) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(url), QCryptographicHash::Sha256).toHex());
}

} // namespace kelo::platform

#include "platform/qt/qt_file_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <coroutine>
#include <exception>
#include <filesystem>
#include <map>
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
            if (isEntryName(info.fileName())) {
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
        // Someone else (the system reclaiming cache space, a user) may have removed it.
        const QFileInfo info(pathOf(name));
        if (!info.isFile() || info.size() != found->second.sizeBytes) {
            forget(name);
            return std::nullopt;
        }
        touch(name, found->second);
        return fileOf(url, name, found->second);
    }

    CachedFile store(const std::string& url, const std::string& body) {
        const auto size = static_cast<std::int64_t>(body.size());
        if (size > maxBytes) {
            throw FileCacheError("Download is larger than the whole file cache");
        }
        const QString name = entryName(url);
        forget(name); // a replaced entry's bytes go with it
        evictUntilFits(size);

        if (!QDir().mkpath(directory)) {
            throw FileCacheError("File cache directory cannot be created");
        }
        QSaveFile file(pathOf(name));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(body.data(), static_cast<qint64>(body.size())) != static_cast<qint64>(body.size()) ||
            !file.commit()) {
            // QSaveFile drops its temporary file; the entry never appears.
            throw FileCacheError("File cache cannot write: " + file.errorString().toStdString());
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

std::int64_t QtFileCache::totalBytes() const {
    return m_state->totalBytes;
}

QString QtFileCache::entryName(const std::string& url) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(url), QCryptographicHash::Sha256).toHex());
}

} // namespace kelo::platform

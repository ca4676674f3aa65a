#pragma once

#include "platform/file_cache.h"
#include "platform/http_client.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace kelo::platform {

// FileCache in one directory of its own. Each entry is a file named by the SHA-256 (in hex)
// of its URL, so no part of an address ever reaches a file name. Files are written to a
// temporary name and renamed into place, so an entry is either complete or absent, even
// after a crash. The entries together stay within maxBytes: storing a new one first evicts
// the least recently used. Use order survives restarts as the files' modification times.
//
// Downloads are plain GETs without headers (the service's API key must not travel to
// wherever the media are hosted). Only http and https URLs are fetched. The whole body is
// held in memory once, which suits the short clips and recordings the module keeps.
//
// A stored copy is served for good, so only what is whole and looks playable is kept: a
// non-empty body of a media type (video/*, audio/*, application/mp4, or the
// application/octet-stream object stores use), exactly as long as any Content-Length
// announced, and exactly that long on disk once written. Anything else, such as a captive
// portal's sign-in page or a write the full disk swallowed, is refused and not stored. An
// empty entry file found at start-up is deleted; a copy that stores well but does not play
// is the caller's to evict.
//
// A download in flight owns what it needs, so the cache may be dropped before it ends;
// the file is still stored.
class QtFileCache final : public FileCache {
public:
    // A directory that cannot be created makes every download fail, not the constructor:
    // without a cache the module still streams.
    QtFileCache(std::shared_ptr<HttpClient> http, QString directory, std::int64_t maxBytes);
    ~QtFileCache() override;
    QtFileCache(const QtFileCache&) = delete;
    QtFileCache& operator=(const QtFileCache&) = delete;

    QCoro::Task<std::optional<CachedFile>> lookup(std::string url) override;
    QCoro::Task<CachedFile> getFile(std::string url) override;
    void evict(const std::string& url) override;

    std::int64_t totalBytes() const;

    // The file name an entry for url gets: 64 lower-case hex digits.
    static QString entryName(const std::string& url);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace kelo::platform

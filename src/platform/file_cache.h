#pragma once

#include <QCoro/QCoroTask>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelo::platform {

// A downloaded file kept on the device: where it came from, where it lies and how big it is.
struct CachedFile {
    std::string url;
    std::string path; // absolute local path, UTF-8
    std::int64_t sizeBytes = 0;

    friend bool operator==(const CachedFile&, const CachedFile&) = default;
};

std::string toString(const CachedFile& file);

// A download the cache refused or could not complete: an address that is not http(s), an
// answer other than 200, no answer at all, an answer that is not a whole media file (a sign-in
// page, an empty or cut-short body), a file bigger than the whole cache, or a cache directory
// or disk that cannot take it. The text never repeats the address, which may carry
// credentials or tokens.
class FileCacheError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Downloaded files kept between showings, keyed by their URL. Which entries stay and for
// how long is the cache's own business: callers only learn whether a copy is there now.
class FileCache {
public:
    virtual ~FileCache() = default;

    // The stored copy of url, or nothing. Never fetches; a hit counts as a use, so the
    // entry moves to the back of the eviction queue.
    virtual QCoro::Task<std::optional<CachedFile>> lookup(std::string url) = 0;

    // The stored copy of url, fetched and stored first on a miss. Callers asking for the
    // same URL while it downloads share that one download and its outcome. Throws
    // FileCacheError; a failed download leaves nothing behind.
    virtual QCoro::Task<CachedFile> getFile(std::string url) = 0;

    // Drops the stored copy of url, if any, so that the next getFile fetches it again: for a
    // copy that turns out not to play. A download of url already under way is not disturbed
    // and may still store its result.
    virtual void evict(const std::string& url) = 0;
};

} // namespace kelo::platform

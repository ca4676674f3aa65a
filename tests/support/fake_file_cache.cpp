/*
 * getFile records the URL, parks its coroutine in m_waiting while the URL is held, then throws or
 * stores the URL. release ends the hold and resumes the parked coroutines.
 */
#include "support/fake_file_cache.h"

namespace kelo::platform {

namespace {

struct HeldAwaiter {
    std::multimap<std::string, std::coroutine_handle<>>* waiting;
    std::string url;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { waiting->emplace(url, handle); }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<std::optional<CachedFile>> FakeFileCache::lookup(std::string url) {
    if (!m_stored.contains(url))
        co_return std::nullopt;
    co_return CachedFile{url, localPath(url), 1};
}

QCoro::Task<CachedFile> FakeFileCache::getFile(std::string url) {
    m_requested.push_back(url);
    if (m_held.contains(url)) {
        HeldAwaiter held{&m_waiting, url};
        co_await held;
    }
    // Tested after the wait, so a fail(url) made during the hold still makes the parked download
    // throw.
    if (m_failing.contains(url))
        throw FileCacheError("Download failed");
    m_stored.insert(url);
    co_return CachedFile{url, localPath(url), 1};
}

void FakeFileCache::evict(const std::string& url) {
    m_stored.erase(url);
    m_evicted.push_back(url);
}

void FakeFileCache::release(const std::string& url) {
    m_held.erase(url);
    auto [begin, end] = m_waiting.equal_range(url);
    std::vector<std::coroutine_handle<>> handles;
    for (auto it = begin; it != end; ++it)
        handles.push_back(it->second);
    // Unlinked before any resume, since resumed code may ask for the same URL again and change the
    // map under these iterators.
    m_waiting.erase(begin, end);
    for (auto handle : handles)
        handle.resume();
}

} // namespace kelo::platform

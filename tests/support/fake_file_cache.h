#pragma once

#include "platform/file_cache.h"

#include <coroutine>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelo::platform {

// A file cache that fetches nothing: getFile stores every URL at once under
// localPath(url), except the URLs told to fail, which throw FileCacheError, and those held,
// which wait until release(). It keeps the order of what was asked for and evicted.
class FakeFileCache final : public FileCache {
public:
    static std::string localPath(const std::string& url) { return "/cache/" + url; }

    QCoro::Task<std::optional<CachedFile>> lookup(std::string url) override;
    QCoro::Task<CachedFile> getFile(std::string url) override;
    void evict(const std::string& url) override;

    void fail(const std::string& url) { m_failing.insert(url); }
    void hold(const std::string& url) { m_held.insert(url); }
    // Lets the held downloads of url finish (or fail, when it is failing).
    void release(const std::string& url);
    void store(const std::string& url) { m_stored.insert(url); }

    const std::vector<std::string>& requested() const { return m_requested; }
    const std::vector<std::string>& evicted() const { return m_evicted; }

private:
    std::set<std::string> m_stored;
    std::set<std::string> m_failing;
    std::set<std::string> m_held;
    std::multimap<std::string, std::coroutine_handle<>> m_waiting;
    std::vector<std::string> m_requested;
    std::vector<std::string> m_evicted;
};

} // namespace kelo::platform

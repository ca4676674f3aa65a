// What the fuzz targets that read through a canned service answer share: the answer, the
// abort that libFuzzer reports, and running a read to its end with its failure judged.
#pragma once

#include "platform/http_client.h"

#include <QCoro/QCoroTask>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace kelo::fuzz {

// Answers every request at once, so each operation runs to its end inside one call.
class CannedHttpClient final : public platform::HttpClient {
public:
    platform::HttpResponse response;

    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest) override { co_return response; }
};

[[noreturn]] inline void fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Failure texts reach error states and logs.
inline void requireUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::exception&) {
        fail("failure text is not UTF-8", text);
    }
}

// Called inside a handler: reports the failure being handled and aborts.
[[noreturn]] inline void failUndocumented() {
    try {
        throw;
    } catch (const std::exception& error) {
        fail("undocumented failure", error.what());
    } catch (...) {
        fail("undocumented failure", "not even a std::exception");
    }
}

namespace detail {
template <typename T, typename Documented>
QCoro::Task<> runJudged(QCoro::Task<T> task, Documented documented, std::shared_ptr<bool> finished) {
    try {
        co_await std::move(task);
    } catch (...) {
        if (!documented())
            failUndocumented();
    }
    *finished = true;
}
} // namespace detail

// Runs a read on a canned answer to its end. `documented` is called inside the handler of
// any failure: it rethrows (`throw;`) to look at it, checks a failure it knows and says
// whether it knew it; any other failure aborts.
template <typename T, typename Documented>
void check(QCoro::Task<T> task, Documented documented) {
    auto finished = std::make_shared<bool>(false);
    (void)detail::runJudged(std::move(task), documented, finished);
    if (!*finished)
        fail("read did not finish", "a canned answer never suspends");
}

} // namespace kelo::fuzz

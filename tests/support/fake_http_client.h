#pragma once

#include "platform/http_client.h"

#include <coroutine>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelo::platform {

// Scripted HttpClient for tests. Each request is recorded, then answered from the script:
// first a one-shot answer for its method and exact URL, then the standing answer for them,
// then the next answer of the general queue. A request nothing answers fails the running
// test and throws (naming method and URL) instead of waiting for an answer that never comes.
//
// Held requests are recorded but wait until released, so a test can look at work in
// flight and decide the order answers arrive in. The answer is picked on release, so it
// may be scripted after the request is seen. Requests still held when the fake is
// destroyed are abandoned, never resumed.
class FakeHttpClient final : public HttpClient {
public:
    using Answer = std::variant<HttpResponse, HttpTransportError>;

    FakeHttpClient() = default;
    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    // Standing answer for every request with this method and URL; replaces an earlier one.
    void respond(const std::string& method, const std::string& url, HttpResponse response);
    void respond(const std::string& method, const std::string& url, HttpTransportError failure);
    // Answers the next request with this method and URL only, before any standing answer.
    void respondOnce(const std::string& method, const std::string& url, HttpResponse response);
    void respondOnce(const std::string& method, const std::string& url, HttpTransportError failure);
    // Answers the next request that no method-and-URL answer covers, whatever it is.
    void enqueue(HttpResponse response);
    void enqueue(HttpTransportError failure);

    // The next `count` requests to arrive are held.
    void holdNext(std::size_t count = 1);
    // While on, every arriving request is held.
    void holdAll(bool on);
    std::size_t heldCount() const { return m_held.size(); }
    // Whether requests()[index] is still waiting.
    bool isHeld(std::size_t requestIndex) const;
    // Lets requests()[index] take its answer now; the coroutines waiting on it run before
    // this returns. Throws std::out_of_range when that request is not held.
    void release(std::size_t requestIndex);
    // Releases every held request, oldest first, including ones held by that very work.
    void releaseAll();

    // Every request received, in arrival order, held ones included.
    const std::vector<HttpRequest>& requests() const { return m_requests; }
    // The most recent request; throws std::out_of_range when there is none.
    const HttpRequest& lastRequest() const;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

private:
    struct Gate;
    class GateAwaiter;

    Answer answerFor(const HttpRequest& request);

    using Route = std::pair<std::string, std::string>;
    std::map<Route, std::deque<Answer>> m_onceAnswers;
    std::map<Route, Answer> m_standingAnswers;
    std::deque<Answer> m_queue;
    std::vector<HttpRequest> m_requests;
    std::size_t m_holdNext = 0;
    bool m_holdAll = false;
    std::vector<std::pair<std::size_t, std::shared_ptr<Gate>>> m_held;
};

} // namespace kelo::platform

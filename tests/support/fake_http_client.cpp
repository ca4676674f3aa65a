/*
 * Answers HTTP requests from scripted responses or failures instead of a network, and can park a
 * request until the test lets it go. send records the request, waits on a Gate when holding is on,
 * and only then asks answerFor for the answer. The script must therefore be in place when a held
 * request resumes, not when it is sent.
 */
#include "support/fake_http_client.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace kelo::platform {

// Shared between m_held and the suspended send, so it outlives its removal from the list.
struct FakeHttpClient::Gate {
    std::coroutine_handle<> waiting;
    bool open = false;
};

class FakeHttpClient::GateAwaiter {
public:
    explicit GateAwaiter(std::shared_ptr<Gate> gate)
        : m_gate(std::move(gate)) {}

    bool await_ready() const noexcept { return m_gate->open; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_gate->waiting = waiting; }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<Gate> m_gate;
};

void FakeHttpClient::respond(const std::string& method, const std::string& url, HttpResponse response) {
    m_standingAnswers.insert_or_assign(Route{method, url}, Answer{std::move(response)});
}

void FakeHttpClient::respond(const std::string& method, const std::string& url, HttpTransportError failure) {
    m_standingAnswers.insert_or_assign(Route{method, url}, Answer{std::move(failure)});
}

void FakeHttpClient::respondOnce(const std::string& method, const std::string& url, HttpResponse response) {
    m_onceAnswers[Route{method, url}].emplace_back(std::move(response));
}

void FakeHttpClient::respondOnce(const std::string& method, const std::string& url,
                                 HttpTransportError failure) {
    m_onceAnswers[Route{method, url}].emplace_back(std::move(failure));
}

void FakeHttpClient::enqueue(HttpResponse response) {
    m_queue.emplace_back(std::move(response));
}

void FakeHttpClient::enqueue(HttpTransportError failure) {
    m_queue.emplace_back(std::move(failure));
}

void FakeHttpClient::holdNext(std::size_t count) {
    // Calls add up: holdNext(1) made twice holds two requests.
    m_holdNext += count;
}

void FakeHttpClient::holdAll(bool on) {
    m_holdAll = on;
}

bool FakeHttpClient::isHeld(std::size_t requestIndex) const {
    return std::any_of(m_held.begin(), m_held.end(),
                       [requestIndex](const auto& held) { return held.first == requestIndex; });
}

void FakeHttpClient::release(std::size_t requestIndex) {
    const auto found = std::find_if(m_held.begin(), m_held.end(),
                                    [requestIndex](const auto& held) { return held.first == requestIndex; });
    if (found == m_held.end()) {
        throw std::out_of_range("FakeHttpClient: request " + std::to_string(requestIndex) + " is not held");
    }
    // Off the list before resuming: the resumed work may send, hold or release again.
    const std::shared_ptr<Gate> gate = found->second;
    // erase invalidates found and drops the list's share of the gate, hence the copy taken above.
    m_held.erase(found);
    gate->open = true;
    if (gate->waiting) {
        gate->waiting.resume();
    }
}

void FakeHttpClient::releaseAll() {
    // Reads the front afresh each round, because a resumed request may release others or add new
    // ones; those added are released too.
    while (!m_held.empty()) {
        release(m_held.front().first);
    }
}

const HttpRequest& FakeHttpClient::lastRequest() const {
    if (m_requests.empty()) {
        throw std::out_of_range("FakeHttpClient: no request was sent");
    }
    return m_requests.back();
}

FakeHttpClient::Answer FakeHttpClient::answerFor(const HttpRequest& request) {
    const Route route{request.method, request.url};
    // The order decides: one-time answers for the route, then its standing answer, then the queue.
    // With a one-time 500 and a standing 200, the first request gets 500 and later ones 200. The
    // queue serves only routes with neither.
    if (const auto once = m_onceAnswers.find(route); once != m_onceAnswers.end() && !once->second.empty()) {
        Answer answer = std::move(once->second.front());
        once->second.pop_front();
        return answer;
    }
    if (const auto standing = m_standingAnswers.find(route); standing != m_standingAnswers.end()) {
        return standing->second;
    }
    if (!m_queue.empty()) {
        Answer answer = std::move(m_queue.front());
        m_queue.pop_front();
        return answer;
    }
    const std::string message =
        "FakeHttpClient: no answer scripted for " + request.method + " " + request.url;
    // Code under test may swallow the exception below, so the test is failed directly too.
    ADD_FAILURE() << message;
    throw std::logic_error(message);
}

QCoro::Task<HttpResponse> FakeHttpClient::send(HttpRequest request) {
    m_requests.push_back(request);

    if (m_holdAll || m_holdNext > 0) {
        // holdAll does not use up the count, so an earlier holdNext(2) still holds two requests
        // after holdAll(false).
        if (!m_holdAll) {
            --m_holdNext;
        }
        auto gate = std::make_shared<Gate>();
        // The index is the request's place in m_requests, counted from 0.
        m_held.emplace_back(m_requests.size() - 1, gate);
        co_await GateAwaiter{gate};
    }

    // Chosen after the wait, so held requests take one-time and queued answers in release order,
    // and a respond made meanwhile still applies.
    Answer answer = answerFor(request);
    if (auto* failure = std::get_if<HttpTransportError>(&answer)) {
        throw *failure;
    }
    co_return std::get<HttpResponse>(std::move(answer));
}

} // namespace kelo::platform

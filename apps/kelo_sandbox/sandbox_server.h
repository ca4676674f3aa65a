#pragma once

#include "kelo_sandbox/content.h"
#include "kelo_sandbox/sandbox_options.h"

#include <memory>
#include <string>

namespace kelo::sandbox {

// The sandbox REST service: every endpoint the module calls, answered from the demo
// content and the users' in-memory state, plus the media folder and the /_sandbox/
// control endpoints for tests.
class SandboxServer {
public:
    SandboxServer(SandboxOptions options, Content content);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Binds the address and port of the options; with port 0 the system picks a free one.
    // False with `error` set when the address cannot be bound.
    bool bind(std::string* error);
    // Answers requests until stop(); call after bind().
    void serve();
    // bind() and serve() on a thread of its own, returning once requests are accepted.
    bool start(std::string* error);
    // Safe from any thread, also when serving never started.
    void stop();

    int port() const;
    // scheme://host:port that media addresses are written with.
    std::string baseUrl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kelo::sandbox

/*
 * Starts the sandbox: parses the options, loads the content, binds the server, announces its
 * address and serves. Each step needs the one before it, and a failure ends the process with exit
 * code 2 for bad options or 1 for content or binding.
 */
#include "kelo_sandbox/content.h"
#include "kelo_sandbox/sandbox_options.h"
#include "kelo_sandbox/sandbox_server.h"

#include <csignal>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

using namespace kelo::sandbox;

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // No options without an error still means a message to print, so that case goes to stdout and
    // exits with 0.
    if (!parsed.options) {
        (parsed.isError ? std::cerr : std::cout) << parsed.message;
        return parsed.isError ? 2 : 0;
    }

    std::optional<Content> content;
    try {
        content = Content::load(parsed.options->dataDir);
    } catch (const ContentError& error) {
        std::cerr << "kelo_sandbox: " << error.what() << '\n';
        return 1;
    }

    // Signals are taken by one waiting thread rather than a handler, so stopping the
    // server runs as ordinary code. Blocked before any thread starts, so all inherit it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SandboxServer server(*parsed.options, std::move(*content));
    std::string error;
    if (!server.bind(&error)) {
        std::cerr << "kelo_sandbox: " << error << '\n';
        return 1;
    }
    std::thread([&server, stopSignals] {
        int signal = 0;
        // sigwait needs these signals blocked, as done above; otherwise their default action would
        // end the process.
        sigwait(&stopSignals, &signal);
        server.stop();
    }).detach();

    // std::endl flushes, so a program reading this through a pipe gets the address before serve()
    // is entered.
    std::cout << "listening " << server.baseUrl() << std::endl;
    server.serve();
    return 0;
}

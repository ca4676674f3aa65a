#pragma once

#include "kelo_sandbox/fault_rule.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelo::sandbox {

struct SandboxOptions {
    std::string host = "127.0.0.1";
    int port = 8787; // 0: any free port
    std::string apiKey = defaultApiKey();
    std::filesystem::path dataDir = defaultDataDir();
    std::filesystem::path mediaDir = defaultMediaDir();
    // Overrides the scheme://host:port written into media addresses, for clients that
    // reach the service under another name (an emulator, a port forward).
    std::string publicUrl;
    std::chrono::milliseconds latency{0};
    // Both set: serve https with this PEM certificate (chain) and private key.
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsKey;
    std::vector<FaultRule> faults;

    // The one place the sandbox's default key is written down; the README names it.
    static std::string defaultApiKey();
    // The folders beside this program's sources, fixed when it was built.
    static std::filesystem::path defaultDataDir();
    static std::filesystem::path defaultMediaDir();
};

struct ParsedOptions {
    std::optional<SandboxOptions> options; // none: stop, printing `message`
    std::string message;                   // the error, or the usage text for --help
    bool isError = false;
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);

std::string usageText();

} // namespace kelo::sandbox

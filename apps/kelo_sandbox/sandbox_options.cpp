/*
 * Turns command-line arguments into a SandboxOptions value, or into a message to print. Arguments
 * are read left to right as name and value pairs over the built-in defaults, and the first problem
 * ends the parsing with its message followed by the usage text. Checks that concern two options
 * together wait until all the arguments are read.
 */
#include "kelo_sandbox/sandbox_options.h"

#include <charconv>
#include <string_view>

namespace kelo::sandbox {

namespace {

// Succeeds when the whole text is one integer that fits. Empty text, "80a", a leading '+' or blank
// and an overflowing number all give no value. A minus sign is accepted, so callers check the
// range themselves.
std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Leaves the options empty, so a caller cannot go on with a half-read set.
ParsedOptions failure(std::string message) {
    return {.options = std::nullopt, .message = std::move(message) + "\n\n" + usageText(), .isError = true};
}

} // namespace

std::string SandboxOptions::defaultApiKey() {
    return "kelo-sandbox-key";
}

std::filesystem::path SandboxOptions::defaultDataDir() {
    return KELO_SANDBOX_DATA_DIR;
}

std::filesystem::path SandboxOptions::defaultMediaDir() {
    return KELO_SANDBOX_MEDIA_DIR;
}

std::string usageText() {
    return "usage: kelo_sandbox [options]\n"
           "  --host ADDRESS          address to bind (default 127.0.0.1)\n"
           "  --port N                port to bind, 0 for any free port (default 8787)\n"
           "  --api-key KEY           the key clients must send as \"Apikey KEY\" (default in the README)\n"
           "  --data DIR              folder of the JSON content (default: the sources' data/)\n"
           "  --media DIR             folder served under /media/ (default: the sources' media/)\n"
           "  --public-url URL        scheme://host:port written into media addresses\n"
           "  --latency MS            wait MS milliseconds before answering each request\n"
           "  --fail [METHOD ]PATTERN=FAULT\n"
           "                          answer matching requests with FAULT: an HTTP status, or\n"
           "                          malformed, cut-short, wrong-type or silent (repeatable;\n"
           "                          PATTERN is a path prefix or a glob with * and ?)\n"
           "  --tls-cert FILE         serve https with this PEM certificate (needs --tls-key)\n"
           "  --tls-key FILE          the certificate's PEM private key\n"
           "  --help                  show this text\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    SandboxOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Tested before a value is demanded, since help takes none. It counts only where an option
        // name is expected: in "--host --help" the second word becomes the host.
        if (name == "--help" || name == "-h")
            return {.options = std::nullopt, .message = usageText(), .isError = false};
        // The last argument has no value after it. A name with dashes is reported as lacking one,
        // other text as unknown.
        if (i + 1 >= arguments.size())
            return failure(name.starts_with("--") ? name + " needs a value" : "unknown argument " + name);
        // Steps over the value, so the loop's own increment lands on the next option name. A
        // repeated option overwrites the earlier value, except --fail, which adds to a list.
        const std::string& value = arguments[++i];
        if (name == "--host") {
            options.host = value;
        } else if (name == "--port") {
            const auto port = wholeNumber(value);
            // The range is checked while the number is still a long long, so the cast to int below
            // cannot lose anything.
            if (!port || *port < 0 || *port > 65535)
                return failure("--port takes a number from 0 to 65535");
            options.port = static_cast<int>(*port);
        } else if (name == "--api-key") {
            options.apiKey = value;
        } else if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--media") {
            options.mediaDir = value;
        } else if (name == "--public-url") {
            if (!value.starts_with("http://") && !value.starts_with("https://"))
                return failure("--public-url takes an http or https address");
            options.publicUrl = value.ends_with('/') ? value.substr(0, value.size() - 1) : value;
        } else if (name == "--latency") {
            const auto milliseconds = wholeNumber(value);
            if (!milliseconds || *milliseconds < 0 || *milliseconds > 600000)
                return failure("--latency takes milliseconds from 0 to 600000");
            options.latency = std::chrono::milliseconds(*milliseconds);
        } else if (name == "--fail") {
            std::string problem;
            auto rule = FaultRule::parse(value, &problem);
            if (!rule)
                return failure("--fail " + value + ": " + problem);
            // Kept in command-line order.
            options.faults.push_back(std::move(*rule));
        } else if (name == "--tls-cert") {
            options.tlsCertificate = value;
        } else if (name == "--tls-key") {
            options.tlsKey = value;
        } else {
            return failure("unknown option " + name);
        }
    }
    // Checked after the loop, since the two options may come in either order.
    if (options.tlsCertificate.empty() != options.tlsKey.empty())
        return failure("--tls-cert and --tls-key go together");
    return {.options = std::move(options), .message = {}, .isError = false};
}

} // namespace kelo::sandbox

/*
 * Turns the tail of a media request path into a real file and picks the content type it is sent
 * with. The name is first checked as plain text, then resolved on disk, and a failed step gives no
 * value rather than an exception. The content type depends on the extension alone, so the file's
 * bytes are not looked at.
 */
#include "kelo_sandbox/media_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

namespace kelo::sandbox {

std::optional<std::filesystem::path> resolveMediaFile(const std::filesystem::path& mediaDir,
                                                      std::string_view relative) {
    if (relative.empty() || relative.front() == '/')
        return std::nullopt;
    if (std::any_of(relative.begin(), relative.end(),
                    [](char c) { return c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    std::size_t start = 0;
    // The <= gives a name ending in a slash one last, empty segment, so "a/" is refused, while
    // "a/b" yields "a" and "b" and stops with start at 4.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view segment = relative.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return std::nullopt;
        start = end + 1;
    }

    // The text checks above already keep the name inside; the real-path check also
    // catches a symbolic link inside the folder that points out of it.
    std::error_code error;
    const auto root = std::filesystem::canonical(mediaDir, error);
    if (error)
        return std::nullopt;
    const auto file = std::filesystem::canonical(root / std::filesystem::path(relative), error);
    if (error || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    // Compares whole path components, so a root of /srv/media does not accept /srv/media2/x.png as
    // a plain text prefix would.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end())
        return std::nullopt;
    return file;
}

std::string mediaContentType(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".mp4", "video/mp4"},   {".png", "image/png"},  {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"}, {".mp3", "audio/mpeg"}, {".svg", "image/svg+xml"},
    };
    std::string extension = file.extension().string();
    // Lower-cased because the table holds lower-case keys: ".PNG" finds ".png".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = types.find(extension);
    return found == types.end() ? "application/octet-stream" : found->second;
}

} // namespace kelo::sandbox

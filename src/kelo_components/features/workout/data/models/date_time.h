#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kelo::workout {

// A date-time read from ISO-8601 text. Text with a zone ("Z", "+02:00") is a UTC moment;
// text without one is kept as the wall-clock reading it states, not shifted by the
// machine's time zone, so the same text reads and compares the same on every device.
struct DateTime {
    // For UTC values the moment itself; for zone-less values the wall-clock reading counted as if it were
    // UTC.
    std::chrono::sys_time<std::chrono::microseconds> time{};
    bool isUtc = true;

    // None unless the text is "YYYY-MM-DD" (or "YYYYMMDD"), optionally followed by "T" or a
    // blank, "hh", ":mm", ":ss" (colons optional), a fraction after "." or ",", and a zone
    // "Z" or "+hh[:mm]"/"-hh[:mm]". Impossible dates such as February 30 are refused.
    static std::optional<DateTime> parse(std::string_view text);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// "2024-01-05T10:00:00.000Z"; microseconds are written only when present, "Z" only for UTC.
std::string toIsoString(const DateTime& dateTime);
std::string toString(const DateTime& dateTime);

// A required ISO-8601 string field; any other value, or text that is no date-time, throws JsonShapeError.
DateTime requiredDateTime(const nlohmann::json& object, std::string_view key, std::string_view record);

} // namespace kelo::workout

template <>
struct std::hash<kelo::workout::DateTime> {
    std::size_t operator()(const kelo::workout::DateTime& dateTime) const noexcept;
};

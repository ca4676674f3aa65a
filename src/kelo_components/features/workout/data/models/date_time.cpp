/*
 * Reads ISO-8601 text into a microsecond time point and writes it back in one normal form.
 * `DateTime::parse` moves a `Scanner` strictly forward through date, time and zone, and refuses
 * the text at the first part that does not fit. A zone offset is subtracted, so zoned values are
 * stored as UTC moments, while values without one keep their clock reading and are marked by
 * `isUtc`. `requiredDateTime` turns a refusal into an exception.
 */
#include "kelo_components/features/workout/data/models/date_time.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

#include <array>
#include <cstdio>

namespace kelo::workout {

namespace chrono = std::chrono;

namespace {

// A forward-only cursor over the text. The accept methods move only on a match, so optional parts
// can be tried in turn; `digits` may stop partway, after which the caller must give up. It holds a
// view, so the text must outlive it.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool accept(char c) {
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    bool acceptAny(std::string_view chars) {
        if (atEnd() || chars.find(text_[pos_]) == std::string_view::npos)
            return false;
        ++pos_;
        return true;
    }
    bool digitNext() const { return !atEnd() && text_[pos_] >= '0' && text_[pos_] <= '9'; }

    std::optional<int> digits(std::size_t count) {
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!digitNext())
                return std::nullopt;
            value = value * 10 + (text_[pos_++] - '0');
        }
        return value;
    }

    // Sub-second digits beyond microseconds are dropped, not rounded.
    std::optional<int> fractionMicroseconds() {
        if (!digitNext())
            return std::nullopt;
        int micros = 0;
        // The first digit counts 100000 microseconds, so ".5" gives 500000. After six digits
        // integer division brings the scale to 0, and further digits are read but add nothing.
        int scale = 100000;
        while (digitNext()) {
            micros += (text_[pos_++] - '0') * scale;
            scale /= 10;
        }
        return micros;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<DateTime> DateTime::parse(std::string_view text) {
    Scanner in(text);
    const auto yearValue = in.digits(4);
    if (!yearValue)
        return std::nullopt;
    // The first dash decides the form: "2024-01-05" and "20240105" pass, "2024-0105" does not.
    const bool extendedDate = in.accept('-');
    const auto monthValue = in.digits(2);
    if (!monthValue || (extendedDate && !in.accept('-')))
        return std::nullopt;
    const auto dayValue = in.digits(2);
    if (!dayValue)
        return std::nullopt;
    const chrono::year_month_day date{chrono::year{*yearValue},
                                      chrono::month{static_cast<unsigned>(*monthValue)},
                                      chrono::day{static_cast<unsigned>(*dayValue)}};
    if (!date.ok())
        return std::nullopt;

    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int micros = 0;
    bool utc = false;
    int offsetMinutes = 0;
    if (!in.atEnd()) {
        if (!in.acceptAny("Tt "))
            return std::nullopt;
        const auto h = in.digits(2);
        if (!h)
            return std::nullopt;
        hours = *h;
        const bool colon = in.accept(':');
        // The time may end after the hour, so "T10" means 10:00. A colon commits to minutes, so
        // "T10:" is refused.
        if (colon || in.digitNext()) {
            const auto m = in.digits(2);
            if (!m)
                return std::nullopt;
            minutes = *m;
            const bool secondColon = in.accept(':');
            if (secondColon || in.digitNext()) {
                const auto s = in.digits(2);
                if (!s)
                    return std::nullopt;
                seconds = *s;
                if (in.acceptAny(".,")) {
                    const auto f = in.fractionMicroseconds();
                    if (!f)
                        return std::nullopt;
                    micros = *f;
                }
            }
        }
        // Two digits can reach 99, so the ranges are checked here. Hour 24 and second 60 are
        // refused too.
        if (hours > 23 || minutes > 59 || seconds > 59)
            return std::nullopt;

        if (in.acceptAny("Zz")) {
            utc = true;
        } else if (const bool plus = in.accept('+'); plus || in.accept('-')) {
            const auto oh = in.digits(2);
            if (!oh)
                return std::nullopt;
            int om = 0;
            if (in.accept(':') || in.digitNext()) {
                const auto m = in.digits(2);
                if (!m)
                    return std::nullopt;
                om = *m;
            }
            if (*oh > 23 || om > 59)
                return std::nullopt;
            utc = true;
            // "+05:30" gives 330 and "-02:00" gives -120.
            offsetMinutes = (plus ? 1 : -1) * (*oh * 60 + om);
        }
        // Leftover text refuses the whole value, as in "10:00Zx".
        if (!in.atEnd())
            return std::nullopt;
    }

    const auto wallClock = chrono::sys_days(date) + chrono::hours(hours) + chrono::minutes(minutes) +
                           chrono::seconds(seconds) + chrono::microseconds(micros);
    // 10:00+02:00 is stored as 08:00 UTC and equals the same moment written with "Z"; the offset
    // itself is not kept. Without a zone the offset is 0 and the reading stays as written.
    return DateTime{
        .time = chrono::time_point_cast<chrono::microseconds>(wallClock - chrono::minutes(offsetMinutes)),
        .isUtc = utc};
}

std::string toIsoString(const DateTime& dateTime) {
    // Rounds down, not towards zero, so times before 1970 still leave a positive time of day: one
    // hour before the epoch becomes the previous day at 23:00.
    const auto dayPoint = chrono::floor<chrono::days>(dateTime.time);
    const chrono::year_month_day date{dayPoint};
    const chrono::hh_mm_ss<chrono::microseconds> clock{dateTime.time - dayPoint};
    const auto micros = clock.subseconds().count();

    std::array<char, 64> buffer{};
    const int yearNumber = static_cast<int>(date.year());
    // Offsets can carry 0000-01-01 into year -1; such years take the expanded signed form.
    int length = (yearNumber < 0 || yearNumber > 9999)
                     ? std::snprintf(buffer.data(), buffer.size(), "%+07d", yearNumber)
                     : std::snprintf(buffer.data(), buffer.size(), "%04d", yearNumber);
    length += std::snprintf(buffer.data() + length, buffer.size() - static_cast<std::size_t>(length),
                            "-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<unsigned>(date.month()),
                            static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                            static_cast<int>(clock.minutes().count()),
                            static_cast<int>(clock.seconds().count()), static_cast<int>(micros / 1000));
    std::string text(buffer.data(), static_cast<std::size_t>(length));
    // The first three digits are already written, so 123456 microseconds gives ".123" and then
    // "456". Whole milliseconds add nothing.
    if (micros % 1000 != 0) {
        std::array<char, 4> rest{};
        std::snprintf(rest.data(), rest.size(), "%03d", static_cast<int>(micros % 1000));
        text += rest.data();
    }
    if (dateTime.isUtc)
        text += 'Z';
    return text;
}

std::string toString(const DateTime& dateTime) {
    return toIsoString(dateTime);
}

DateTime requiredDateTime(const nlohmann::json& object, std::string_view key, std::string_view record) {
    const auto text = json::required<std::string>(object, key, record);
    if (auto dateTime = DateTime::parse(text))
        return *dateTime;
    // The message quotes the refused text, and the error names the record and key it came from.
    throw json::JsonShapeError(record, key, "\"" + text + "\" is not an ISO-8601 date-time");
}

} // namespace kelo::workout

std::size_t
std::hash<kelo::workout::DateTime>::operator()(const kelo::workout::DateTime& dateTime) const noexcept {
    // Includes the zone flag, because equal clock readings with and without a zone are different
    // values.
    return kelo::hashValues(dateTime.time.time_since_epoch().count(), dateTime.isUtc);
}

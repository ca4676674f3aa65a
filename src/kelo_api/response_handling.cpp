/*
 * Turns raw HTTP answers into JSON values or into errors that quote the body. The content type's
 * charset decides how bytes become text: JSON is parsed directly when it is UTF-8 or unlabelled,
 * while error texts fall back to Latin-1. Single records go through parseBody and resultMember as
 * a whole document; lists go through ResultListReader, which follows parser events and hands over
 * one element at a time. Its finish must run after a successful parse, because shape errors and
 * failed elements are only raised there.
 */
#include "kelo_api/response_handling.h"

#include "kelo_api/models/json.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <exception>
#include <optional>
#include <vector>

namespace kelo::api {

namespace {

// Folds only A to Z, so the result does not depend on the process locale.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    // Both searches succeed here, as at least one character is not blank; for " a " first and last
    // are 1 and the length is 1.
    return text.substr(first, last - first + 1);
}

// The charset parameter of a content type such as `application/json; charset="utf-8"`;
// empty when there is none.
std::string charsetOf(const platform::HttpResponse& response) {
    // The views below point into this string, so it has to stay a named local for the whole
    // function.
    const std::string contentType = response.header("content-type");
    std::string_view rest(contentType);
    auto semicolon = rest.find(';');
    while (semicolon != std::string_view::npos) {
        rest = rest.substr(semicolon + 1);
        semicolon = rest.find(';');
        // After the last semicolon the position is npos, and substr then takes everything that is
        // left. The first charset parameter wins.
        const std::string_view parameter = trimmed(rest.substr(0, semicolon));
        const auto equals = parameter.find('=');
        if (equals == std::string_view::npos ||
            !equalsIgnoringCase(trimmed(parameter.substr(0, equals)), "charset"))
            continue;
        const std::string_view value = trimmed(parameter.substr(equals + 1));
        // The length test matters for a lone quote character, which is both front and back; it is
        // kept as a plain value.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            std::string unquoted;
            for (std::size_t i = 1; i + 1 < value.size(); ++i) {
                // A backslash makes the next character literal, so "u\tf" gives utf. The bound
                // stops it from consuming the closing quote: a backslash right before that quote
                // is kept as itself.
                if (value[i] == '\\' && i + 2 < value.size())
                    ++i;
                unquoted += value[i];
            }
            return unquoted;
        }
        return std::string(value);
    }
    return {};
}

bool namesUtf8(std::string_view charset) {
    return equalsIgnoringCase(charset, "utf-8") || equalsIgnoringCase(charset, "utf8");
}

// Each Latin-1 byte equals its code point, so bytes from 0x80 up need exactly two UTF-8 bytes. For
// example 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// None when the charset is one this machine cannot decode. The process locale is no
// charset a service can mean, so it counts as unknown too.
std::optional<std::string> decodeAs(const std::string& charset, std::string_view bytes) {
    QStringDecoder decoder(charset.c_str());
    // The order matters: an invalid decoder has a null name, which must not reach string_view.
    if (!decoder.isValid() || std::string_view(decoder.name()) == "Locale")
        return std::nullopt;
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return text.toStdString();
}

// JSON is UTF-8 unless the service names a charset it knows to be otherwise, so the
// common answer is parsed straight from the bytes it came in; none means exactly that.
std::optional<std::string> jsonTextIfNotUtf8(const platform::HttpResponse& response) {
    const std::string charset = charsetOf(response);
    if (charset.empty() || namesUtf8(charset))
        return std::nullopt;
    return decodeAs(charset, response.body);
}

// Follows the parser through a body, building only the elements of the top-level
// "result" array, one at a time. Values anywhere else are passed over unbuilt: their
// content cannot change the outcome, only their being well-formed JSON can.
class ResultListReader final : public nlohmann::json::json_sax_t {
public:
    ResultListReader(const std::function<void(const nlohmann::json&)>& take,
                     const std::function<void()>& restart)
        : m_take(take)
        , m_restart(restart) {}

    bool null() override { return arrive(nullptr); }
    bool boolean(bool value) override { return arrive(value); }
    bool number_integer(number_integer_t value) override { return arrive(value); }
    bool number_unsigned(number_unsigned_t value) override { return arrive(value); }
    bool number_float(number_float_t value, const string_t&) override { return arrive(value); }
    bool string(string_t& value) override { return arrive(std::move(value)); }
    // Required by the interface; JSON text itself has no binary values.
    bool binary(binary_t& value) override { return arrive(nlohmann::json::binary(std::move(value))); }
    // A container arrives as an empty value of its type and is filled by the events that follow,
    // up to the matching end event.
    bool start_object(std::size_t) override { return arrive(nlohmann::json::value_t::object); }
    bool start_array(std::size_t) override { return arrive(nlohmann::json::value_t::array); }
    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }
    // Returning false makes sax_parse report failure instead of throwing, and readResultList turns
    // that into a JsonShapeError.
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override {
        return false;
    }

    bool key(string_t& name) override {
        // Depth 1 is the inside of the top-level object. A repeated "result" forgets the failure
        // of the earlier list and has the caller drop its records, so only the last one counts.
        if (m_depth == 1) {
            m_nextIsResult = name == "result";
            if (m_nextIsResult) {
                m_resultSeen = true;
                m_failure = nullptr;
                m_restart();
            }
        } else if (!m_open.empty()) {
            // Inside an element being built, the member is created now and filled by the next
            // value. A duplicate key finds the same member again, so its last value wins.
            m_slot = &(*m_open.back())[std::move(name)];
        }
        return true;
    }

    // Throws unless the body was an object whose last "result" was an array of records
    // that all converted.
    void finish() const {
        constexpr std::string_view what = "answer";
        if (!m_topIsObject)
            throw json::JsonShapeError(what, "", "expected an object");
        if (!m_resultSeen)
            throw json::JsonShapeError(what, "result", "missing");
        if (!m_resultIsArray)
            throw json::JsonShapeError(what, "result", "expected an array");
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    // Routes a value by the number of containers open around it. In {"result":[{"a":[1]}]} the
    // outer object arrives at depth 0, the list at 1, the record at 2, and the inner array and the
    // 1 at depths 3 and 4, where they are placed into the record. Returning false stops the parse.
    bool arrive(nlohmann::json value) {
        const bool opens = value.is_structured();
        if (m_depth == 0) {
            // Anything but an object fails whatever follows, so there is no need to read on.
            if (!value.is_object())
                return false;
            m_topIsObject = true;
        } else if (m_depth == 1) {
            if (m_nextIsResult) {
                m_resultIsArray = value.is_array();
                m_inResult = m_resultIsArray;
                m_nextIsResult = false;
            }
        } else if (m_inResult && m_depth == 2) {
            // A container element is delivered by leave once it closes; a scalar is complete
            // already. m_element stays at one address, so m_open may point to it.
            m_element = std::move(value);
            if (opens)
                m_open.push_back(&m_element);
            else
                deliver();
        } else if (!m_open.empty()) {
            nlohmann::json* placed = place(std::move(value));
            if (opens)
                m_open.push_back(placed);
        }
        // Counted for skipped containers as well, otherwise the matching leave would bring the
        // depth out of step.
        if (opens)
            ++m_depth;
        return true;
    }

    bool leave() {
        --m_depth;
        // An open element always has its containers on m_open, so emptying the stack means the
        // element itself has just closed. With nothing open, coming back to depth 1 means a
        // top-level member has ended, which also ends the result list.
        if (!m_open.empty()) {
            m_open.pop_back();
            if (m_open.empty())
                deliver();
        } else if (m_depth == 1) {
            m_inResult = false;
        }
        return true;
    }

    // Returns where the value now lives so that a container can be pushed on m_open. Appending may
    // move earlier siblings, but those are closed by then and no longer on the stack.
    nlohmann::json* place(nlohmann::json value) {
        nlohmann::json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *m_slot = std::move(value);
        return m_slot;
    }

    // Once an element has failed, the rest of its list only needs to be well-formed.
    void deliver() {
        if (!m_failure) {
            try {
                m_take(m_element);
            } catch (...) {
                // Kept rather than thrown through the parser, because a later "result" may still
                // replace this list and malformed text further on must still fail the parse.
                m_failure = std::current_exception();
            }
        }
        // Frees the element before the next one is built.
        m_element = nullptr;
    }

    // References, not copies: both functions must outlive the reader.
    const std::function<void(const nlohmann::json&)>& m_take;
    const std::function<void()>& m_restart;
    std::size_t m_depth = 0;
    bool m_topIsObject = false;
    bool m_resultSeen = false;
    bool m_resultIsArray = false;
    bool m_nextIsResult = false;
    bool m_inResult = false;
    std::exception_ptr m_failure;
    nlohmann::json m_element;
    std::vector<nlohmann::json*> m_open; // containers of m_element still being filled
    nlohmann::json* m_slot = nullptr;    // the member the next value of an object goes to
};

std::string quoted(std::string_view label, std::string_view middle, const platform::HttpResponse& response) {
    std::string text(label);
    text += middle;
    text += '"';
    text += responseText(response);
    text += '"';
    return text;
}

} // namespace

std::string responseText(const platform::HttpResponse& response) {
    const std::string charset = charsetOf(response);
    if (!charset.empty()) {
        // UTF-8 goes through the decoder too, unlike in jsonTextIfNotUtf8: here malformed bytes
        // should become U+FFFD, whereas the JSON parser has to see them to reject them.
        if (auto text = decodeAs(charset, response.body))
            return std::move(*text);
    }
    return latin1ToUtf8(response.body);
}

ApiClientError statusError(std::string_view label, const platform::HttpResponse& response) {
    return ApiClientError(quoted(
        label,
        " returned status " + std::to_string(response.status) + " with the following response: ", response));
}

ApiClientError invalidResponseError(std::string_view label, const platform::HttpResponse& response) {
    return ApiClientError(quoted(label, " returned invalid response ", response));
}

void requireOk(std::string_view label, const platform::HttpResponse& response) {
    // Other success codes such as 201 or 204 fail as well.
    if (response.status != 200)
        throw statusError(label, response);
}

// An empty body is a parse failure here, so a caller that accepts one has to test for it first, as
// restGet does.
nlohmann::json parseBody(const platform::HttpResponse& response) {
    const std::optional<std::string> decoded = jsonTextIfNotUtf8(response);
    return nlohmann::json::parse(decoded ? *decoded : response.body);
}

nlohmann::json resultMember(const platform::HttpResponse& response) {
    nlohmann::json document = parseBody(response);

    constexpr std::string_view what = "answer";
    if (!document.is_object())
        throw json::typeMismatch(what, "", "an object", document);
    const auto result = document.find("result");
    if (result == document.end())
        throw json::JsonShapeError(what, "result", "missing");
    // Moves the member out of the local document, which is discarded anyway, instead of copying
    // the whole tree.
    return std::move(*result);
}

void readResultList(const platform::HttpResponse& response,
                    const std::function<void(const nlohmann::json&)>& take,
                    const std::function<void()>& restart) {
    ResultListReader reader(take, restart);
    const std::optional<std::string> decoded = jsonTextIfNotUtf8(response);
    // False covers malformed text, trailing content and a top level that is not an object, so
    // finish only sees bodies read to the end.
    if (!nlohmann::json::sax_parse(decoded ? *decoded : response.body, &reader))
        throw json::JsonShapeError("answer", "", "not a complete JSON object");
    reader.finish();
}

std::string requestBody(const nlohmann::ordered_json& body) {
    // Compact output without indentation; false leaves non-ASCII text as UTF-8 instead of escaping
    // it.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace kelo::api

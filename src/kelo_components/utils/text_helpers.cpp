/*
 * Formats display strings and splits exercise lines into styled pieces. Case changes go through
 * QString, since bytes of UTF-8 cannot be mapped one by one; title case applies that conversion
 * word by word. An exercise line is cut at its first side marker, and the resulting parts become
 * pieces in their original order.
 */
#include "kelo_components/utils/text_helpers.h"

#include <QString>

namespace kelo::utils {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStdString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

void addSidePieces(std::vector<TextPiece>& pieces, std::string_view side) {
    pieces.push_back({" " + std::string(side), TextStyleRole::Side});
    pieces.push_back({" Side", TextStyleRole::Normal});
}

} // namespace

std::vector<std::string> controlledSplit(std::string_view text) {
    const auto marker = text.find(sideMarker);
    if (marker == std::string_view::npos) {
        return {std::string(text)};
    }
    // There are three parts whenever a marker is found; the outer two may be empty.
    return {std::string(text.substr(0, marker)), std::string(sideMarker),
            std::string(text.substr(marker + sideMarker.size()))};
}

std::string toCapitalized(std::string_view text) {
    const QString unicode = toQString(text);
    if (unicode.isEmpty()) {
        return {};
    }
    // The first character may be a surrogate pair; splitting it would corrupt it.
    const qsizetype firstLength = unicode.front().isHighSurrogate() && unicode.size() > 1 ? 2 : 1;
    // Joined from two new strings because upper-casing can change the length: "ß" becomes "SS".
    return toStdString(unicode.left(firstLength).toUpper() + unicode.mid(firstLength).toLower());
}

std::string toTitleCase(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t wordStart = 0;
    while (wordStart <= text.size()) {
        auto blank = text.find(' ', wordStart);
        if (blank == std::string_view::npos) {
            blank = text.size();
        }
        result += toCapitalized(text.substr(wordStart, blank - wordStart));
        if (blank == text.size()) {
            break;
        }
        result += ' ';
        // Skips the whole run of blanks after one has been written. With only blanks left the loop
        // ends, so "ab  " gives "Ab ".
        wordStart = text.find_first_not_of(' ', blank);
        if (wordStart == std::string_view::npos) {
            break;
        }
    }
    return result;
}

std::string toMinutesFormat(int seconds) {
    int minutes = seconds / 60;
    int remainder = seconds % 60;
    // Division truncates towards zero, so -65 first gives -1 and -5; the correction makes it -2
    // and 55, printed as "-2:55".
    if (remainder < 0) {
        remainder += 60;
        minutes -= 1;
    }
    return std::to_string(minutes) + ':' + (remainder < 10 ? "0" : "") + std::to_string(remainder);
}

// With a marker in the text, `isBilateral` has no effect.
std::vector<TextPiece> generateListText(std::string_view side, bool isBilateral, std::string_view text) {
    std::vector<TextPiece> pieces;
    if (text.find(sideMarker) == std::string_view::npos) {
        pieces.push_back({std::string(text), TextStyleRole::Normal});
        if (isBilateral) {
            addSidePieces(pieces, side);
        }
        return pieces;
    }
    for (const std::string& part : controlledSplit(text)) {
        // A marker at the start or end leaves an empty part, which must not become a piece.
        if (part.empty()) {
            continue;
        }
        if (part.find(sideMarker) != std::string::npos) {
            addSidePieces(pieces, side);
        } else {
            pieces.push_back({part, TextStyleRole::Normal});
        }
    }
    return pieces;
}

std::string addBreakLinesToList(const std::vector<std::string>& entries) {
    if (entries.empty()) {
        return "None";
    }
    // Starting with the first entry puts line breaks only between entries.
    std::string result = entries.front();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        result += '\n';
        result += entries[i];
    }
    return result;
}

} // namespace kelo::utils

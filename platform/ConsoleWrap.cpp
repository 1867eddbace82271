// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleWrap.h"

#include <algorithm>
#include <cstddef>

namespace woordreeks {
namespace {

constexpr int NarrowestWrapped = 10;
constexpr std::size_t ContinuationIndent = 2;

// Characters, not bytes: a UTF-8 continuation byte adds none.
std::size_t Columns(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A word of prose: letters and digits (any character beyond ASCII counts as
// a letter), an apostrophe only between two of them, and only opening
// punctuation before it and closing punctuation after it.
bool IsPlainWord(std::string_view word) {
    std::size_t first = word.find_first_not_of("(\"");
    std::size_t last = word.find_last_not_of("),.;:!?\"");
    if (first == std::string_view::npos || last == std::string_view::npos || last < first) {
        return false;
    }
    const std::string_view core = word.substr(first, last - first + 1);
    for (std::size_t i = 0; i < core.size(); ++i) {
        if (IsLetter(core[i])) {
            continue;
        }
        if (core[i] == '\'' && i > 0 && i + 1 < core.size() && IsLetter(core[i - 1]) &&
            IsLetter(core[i + 1])) {
            continue;
        }
        return false;
    }
    return true;
}

// A piece that may not be broken, and the blanks before it.
struct Piece {
    std::string_view blanks;
    std::string_view text;
};

// The text cut at every blank where a line may break. An apostrophe between
// two letters is part of a word; any other quote mark opens or closes a
// quotation, inside which nothing breaks.
std::vector<Piece> Pieces(std::string_view text) {
    std::vector<Piece> pieces;
    char quote = 0;
    std::size_t pieceStart = 0;
    std::size_t blanksStart = 0;  // of the piece being gathered
    // The last word of that piece; blanks that lead the line are no word.
    std::size_t wordStart = std::min(text.find_first_not_of(' '), text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const bool insideWord = c == '\'' && i > 0 && i + 1 < text.size() &&
                                    IsLetter(text[i - 1]) && IsLetter(text[i + 1]);
            if (!insideWord && (quote == 0 || quote == c)) {
                quote = quote == 0 ? c : 0;
            }
            continue;
        }
        if (c != ' ' || quote != 0 || i == 0 || text[i - 1] == ' ') {
            continue;
        }
        // The end of a word, outside quotes: a break here needs plain words
        // on both sides.
        std::size_t next = text.find_first_not_of(' ', i);
        if (next == std::string_view::npos) {
            break;
        }
        const std::size_t nextEnd = std::min(text.find(' ', next), text.size());
        if (IsPlainWord(text.substr(wordStart, i - wordStart)) &&
            IsPlainWord(text.substr(next, nextEnd - next))) {
            pieces.push_back({text.substr(blanksStart, pieceStart - blanksStart),
                              text.substr(pieceStart, i - pieceStart)});
            blanksStart = i;
            pieceStart = next;
        }
        wordStart = next;
        i = next - 1;
    }
    pieces.push_back({text.substr(blanksStart, pieceStart - blanksStart), text.substr(pieceStart)});
    return pieces;
}

}  // namespace

std::vector<std::string> WrapForConsole(std::string_view utf8, int columns) {
    if (columns < NarrowestWrapped) {
        return {std::string(utf8)};
    }
    const std::size_t width = static_cast<std::size_t>(columns) - 1;
    const std::size_t leading = std::min(utf8.find_first_not_of(' '), utf8.size());
    const std::string indent(leading + ContinuationIndent, ' ');
    std::vector<std::string> lines;
    std::string line;
    std::size_t used = 0;
    bool full = false;  // the line holds a piece wider than a line
    for (const Piece& piece : Pieces(utf8)) {
        const std::size_t size = Columns(piece.text);
        if (lines.empty() && line.empty()) {
            line.append(piece.blanks).append(piece.text);
            used = Columns(line);
        } else if (!full && used + Columns(piece.blanks) + size <= width) {
            line.append(piece.blanks).append(piece.text);
            used += Columns(piece.blanks) + size;
        } else {
            lines.push_back(std::move(line));
            line = indent + std::string(piece.text);
            used = indent.size() + size;
        }
        full = used > width;
    }
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace woordreeks

// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/MessageFormat.h"

#include <charconv>
#include <optional>

namespace woordreeks {
namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The position of the brace that closes the one at open, or npos.
std::size_t ClosingBrace(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The case named key among cases ("key {message} key {message} ..."), or
// nullopt when there is none or the cases do not parse.
std::optional<std::string_view> FindCase(std::string_view cases, std::string_view key) {
    std::size_t at = 0;
    while (true) {
        const std::size_t keyStart = cases.find_first_not_of(Blanks, at);
        if (keyStart == std::string_view::npos) {
            return std::nullopt;
        }
        const std::size_t open = cases.find('{', keyStart);
        const std::size_t close = open == std::string_view::npos ? open : ClosingBrace(cases, open);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        if (Trimmed(cases.substr(keyStart, open - keyStart)) == key) {
            return cases.substr(open + 1, close - open - 1);
        }
        at = close + 1;
    }
}

class Formatter {
  public:
    explicit Formatter(std::initializer_list<MessageArg> args) : args_(args) {}

    void Format(std::string_view pattern, std::optional<std::string_view> number) {
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (c == '#' && number) {
                out_ += *number;
                continue;
            }
            const std::size_t close = c == '{' ? ClosingBrace(pattern, i) : std::string_view::npos;
            if (close == std::string_view::npos) {
                out_ += c;
                continue;
            }
            const std::string_view placeholder = pattern.substr(i, close - i + 1);
            if (!Placeholder(placeholder.substr(1, placeholder.size() - 2))) {
                out_ += placeholder;
            }
            i = close;
        }
    }

    std::string Take() { return std::move(out_); }

  private:
    const std::string* Value(std::string_view name) const {
        for (const MessageArg& arg : args_) {
            if (arg.name == name) {
                return &arg.value;
            }
        }
        return nullptr;
    }

    // Fills in "name" or "name, type, cases"; false when it cannot.
    bool Placeholder(std::string_view inside) {
        const std::size_t comma = inside.find(',');
        const std::string* value = Value(Trimmed(inside.substr(0, comma)));
        if (value == nullptr) {
            return false;
        }
        if (comma == std::string_view::npos) {
            out_ += *value;
            return true;
        }
        const std::size_t secondComma = inside.find(',', comma + 1);
        if (secondComma == std::string_view::npos) {
            return false;
        }
        const std::string_view type = Trimmed(inside.substr(comma + 1, secondComma - comma - 1));
        const std::string_view cases = inside.substr(secondComma + 1);
        std::optional<std::string_view> chosen;
        if (type == "select") {
            chosen = FindCase(cases, *value);
            if (!chosen) {
                chosen = FindCase(cases, "other");
            }
            if (chosen) {
                Format(*chosen, std::nullopt);
            }
        } else if (type == "plural") {
            long long n = 0;
            const auto [end, error] =
                std::from_chars(value->data(), value->data() + value->size(), n);
            if (error != std::errc() || end != value->data() + value->size()) {
                return false;
            }
            chosen = FindCase(cases, "=" + *value);
            if (!chosen && n == 1) {
                chosen = FindCase(cases, "one");
            }
            if (!chosen) {
                chosen = FindCase(cases, "other");
            }
            if (chosen) {
                Format(*chosen, *value);
            }
        }
        return chosen.has_value();
    }

    std::initializer_list<MessageArg> args_;
    std::string out_;
};

}  // namespace

std::string FormatMessage(std::string_view pattern, std::initializer_list<MessageArg> args) {
    Formatter formatter(args);
    formatter.Format(pattern, std::nullopt);
    return formatter.Take();
}

}  // namespace woordreeks

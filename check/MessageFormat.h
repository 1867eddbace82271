// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace woordreeks {

// One named argument of a message.
struct MessageArg {
    MessageArg(std::string_view argName, std::string_view text) : name(argName), value(text) {}
    MessageArg(std::string_view argName, const std::string& text) : name(argName), value(text) {}
    MessageArg(std::string_view argName, const char* text) : name(argName), value(text) {}
    // A number, or a bool as "true" or "false" for a select.
    template <std::integral T>
    MessageArg(std::string_view argName, T number) : name(argName) {
        if constexpr (std::same_as<T, bool>) {
            value = number ? "true" : "false";
        } else {
            value = std::to_string(number);
        }
    }

    std::string_view name;
    std::string value;
};

// Fills in a message pattern, a subset of ICU's MessageFormat:
//   {name}                                   the argument's value
//   {name, plural, =0 {...} one {...} other {...}}
//                                            by the argument's number: the
//                                            case =N for exactly N, else one
//                                            for 1, else other; # in the
//                                            case stands for the number
//   {name, select, key {...} other {...}}    the case named by the value,
//                                            else other
// Cases may hold arguments of their own. Nothing is quoted: a pattern holds
// no literal brace. An argument that is missing, or a pattern that does not
// parse, comes out as the text it stands in, so that the fault shows.
std::string FormatMessage(std::string_view pattern, std::initializer_list<MessageArg> args);

}  // namespace woordreeks

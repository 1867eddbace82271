// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OptionReader.h"

#include <optional>

namespace woordreeks::cli {
namespace {

// The options every program takes, ahead of its own.
constexpr Option Help{"--help", "-h"};
constexpr Option Version{"--version"};

bool Names(const Option& option, std::string_view name) {
    return name == option.name || (!option.alias.empty() && name == option.alias);
}

const Option* Find(std::span<const Option> table, std::string_view name) {
    for (const Option* builtIn : {&Help, &Version}) {
        if (Names(*builtIn, name)) {
            return builtIn;
        }
    }
    for (const Option& option : table) {
        if (Names(option, name)) {
            return &option;
        }
    }
    return nullptr;
}

CommandLine Decided(Request request, std::string problem = {}) {
    CommandLine read;
    read.request = request;
    read.problem = std::move(problem);
    return read;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

CommandLine ReadCommandLine(std::span<const Option> table,
                            const std::vector<std::string>& arguments) {
    CommandLine read;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            read.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = argument;
        std::optional<std::string> value;
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string::npos) {
            name = std::string_view(argument).substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const Option* option = Find(table, name);
        if (option == nullptr || (value && option->takesValue && !option->valueAfterEquals)) {
            return Decided(Request::Misuse, "unrecognized option " + Quoted(argument));
        }
        if (!option->takesValue && value) {
            return Decided(Request::Misuse,
                           "option " + Quoted(name) + " doesn't allow an argument");
        }
        if (option == &Help) {
            return Decided(Request::Help);
        }
        if (option == &Version) {
            return Decided(Request::Version);
        }
        if (option->takesValue && !value) {
            if (i + 1 == arguments.size()) {
                return Decided(Request::Misuse, "option " + Quoted(name) + " requires an argument");
            }
            value = arguments[++i];
        }
        read.options.push_back({option->name, value.value_or(std::string())});
    }
    return read;
}

}  // namespace woordreeks::cli

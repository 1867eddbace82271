// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Replies.h"

#ifndef WOORDREEKS_VERSION
#error "WOORDREEKS_VERSION must be defined by the build"
#endif

namespace woordreeks::cli {

std::string_view ProjectVersion() {
    return WOORDREEKS_VERSION;
}

Reply HelpReply(const ProgramText& program) {
    Reply reply;
    reply.lines.assign(program.usage.begin(), program.usage.end());
    reply.lines.insert(reply.lines.end(), program.description.begin(), program.description.end());
    return reply;
}

Reply VersionReply(std::string_view name) {
    Reply reply;
    reply.lines.push_back(std::string(name) + " " + std::string(ProjectVersion()));
    return reply;
}

Reply MisuseReply(const ProgramText& program, std::string_view problem) {
    Reply reply;
    reply.toStandardError = true;
    reply.status = MisuseStatus;
    reply.lines.push_back(std::string(program.name) + ": " + std::string(problem));
    reply.lines.insert(reply.lines.end(), program.usage.begin(), program.usage.end());
    return reply;
}

std::optional<Reply> StandardReply(const ProgramText& program, const CommandLine& read) {
    switch (read.request) {
        case Request::Help:
            return HelpReply(program);
        case Request::Version:
            return VersionReply(program.name);
        case Request::Misuse:
            return MisuseReply(program, read.problem);
        case Request::Run:
            break;
    }
    return std::nullopt;
}

}  // namespace woordreeks::cli

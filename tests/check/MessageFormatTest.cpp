// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/MessageFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace woordreeks {
namespace {

TEST(MessageFormatTest, FillsInArgumentsAndChoosesCases) {
    const char* const lines = "{n, plural, =0 {is empty} one {has # line} other {has # lines}}";
    const char* const pick = "{holds, select, small {small letters} blank {a blank} other {both}}";
    // One set of arguments for every row.
    auto format = [](const std::string& pattern, long n, const char* holds) {
        return FormatMessage(
            pattern,
            {{"n", n}, {"holds", holds}, {"word", "'HOND'"}, {"yes", true}, {"brace", "{n}"}});
    };
    const struct {
        const char* name;
        std::string pattern;
        long n;
        const char* holds;
        std::string result;
    } rows[] = {
        {"plain text", "no arguments", 0, "", "no arguments"},
        {"an argument", "write it as {word}", 0, "", "write it as 'HOND'"},
        {"an argument twice", "{word} and {word}", 0, "", "'HOND' and 'HOND'"},
        {"blanks around a name", "{ word }", 0, "", "'HOND'"},
        {"a number", "{n} more lines", 12, "", "12 more lines"},
        {"plural, exact case", lines, 0, "", "is empty"},
        {"plural, one", lines, 1, "", "has 1 line"},
        {"plural, other", lines, 2, "", "has 2 lines"},
        {"plural, a negative number is other", lines, -1, "", "has -1 lines"},
        {"plural without an exact case for 0", "{n, plural, one {# line} other {# lines}}", 0, "",
         "0 lines"},
        {"select, a case", pick, 0, "small", "small letters"},
        {"select, another case", pick, 0, "blank", "a blank"},
        {"select, other", pick, 0, "anything", "both"},
        {"select on a bool", "{yes, select, true {ja} other {nee}}", 0, "", "ja"},
        {"an empty case", "A{yes, select, false {B} other {}}C", 0, "", "AC"},
        {"an argument inside a case", "{n, plural, one {{word} is missing} other {none}}", 1, "",
         "'HOND' is missing"},
        {"a plural inside a select",
         "{holds, select, small {{n, plural, one {#} other {#s}}} other {}}", 3, "small", "3s"},
        {"# outside a plural is text", "# {n}", 5, "", "# 5"},
        {"a value is never read as a pattern", "{brace}", 5, "", "{n}"},
        {"a missing argument shows", "write {nothing} here", 0, "", "write {nothing} here"},
        {"an unknown type shows", "{n, number}", 0, "", "{n, number}"},
        {"a plural of no number shows", "{word, plural, other {x}}", 0, "",
         "{word, plural, other {x}}"},
        {"a select without its case shows", "{holds, select, small {x}}", 0, "blank",
         "{holds, select, small {x}}"},
        {"an unclosed brace is text", "a {word", 0, "", "a {word"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(format(row.pattern, row.n, row.holds), row.result);
    }
}

}  // namespace
}  // namespace woordreeks

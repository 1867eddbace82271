// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/FolderCheck.h"
#include "check/MessageFormat.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace woordreeks {

// A text that goes into a finding's arguments: a row of check/Findings.def.
enum class Phrase {
#define WOORDREEKS_PHRASE(name, text) name,
#include "check/Findings.def"
};

// The phrase filled in with args.
std::string PhraseText(Phrase phrase, std::initializer_list<MessageArg> args = {});

// "key word 12 (series 4, word 2)", the way the lab guide counts.
std::string KeyWordPlace(int index);

inline constexpr std::nullopt_t NoLine = std::nullopt;

// The findings of one file, in the order they were found.
class Findings {
  public:
    // folder: where the files are, as the check was given it; the fixes that
    // are commands name it, so that they work from any folder.
    explicit Findings(std::string folder = ".") : folder_(std::move(folder)) {}

    const std::string& Folder() const noexcept { return folder_; }

    // Adds a finding of kind, its severity from the table and its text and
    // fix filled in with args.
    void Add(FindingKind kind, std::string_view file, std::optional<std::int64_t> line,
             std::initializer_list<MessageArg> args = {});

    std::vector<Finding>& List() { return list_; }

  private:
    std::string folder_;
    std::vector<Finding> list_;
};

// Lists the line findings of one group (the same mistake on many lines) for
// the first MostLinesListed lines only, then one finding of the kind `more`
// that counts the others: one table with a wrong column should not bury the
// other findings.
class CappedFindings {
  public:
    static constexpr std::int64_t MostLinesListed = 10;

    CappedFindings(Findings& out, std::string_view file, FindingKind more)
        : out_(out), file_(file), more_(more) {}

    const std::string& Folder() const noexcept { return out_.Folder(); }

    // Counts one more line of the group; whether its finding is still listed.
    bool ListNext() { return ++seen_ <= MostLinesListed; }

    void Add(FindingKind kind, std::int64_t line, std::initializer_list<MessageArg> args) {
        out_.Add(kind, file_, line, args);
    }

    // Adds the finding that counts the lines not listed, if there were any.
    void Close();

  private:
    Findings& out_;
    std::string_view file_;
    FindingKind more_;
    std::int64_t seen_ = 0;
};

}  // namespace woordreeks

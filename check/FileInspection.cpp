// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileInspection.h"

#include "check/SystemFixes.h"
#include "core/SheetFiles.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"
#include "platform/OfficeLockFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace woordreeks {
namespace {

// Who made a LibreOffice lock file, as it says: its user, the computer, and
// the date and time.
struct LockOwner {
    std::string user;
    std::string host;
    std::string since;
};

// A field of the lock file as the lab may read it: printable ASCII, any other
// byte a '?', at most a line's worth.
std::string Printable(std::string_view field) {
    constexpr std::size_t MostShown = 40;
    std::string shown;
    for (char c : field.substr(0, MostShown)) {
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return shown;
}

// The lock file holds one record: the user's full name, the system's user
// name, the computer, the date and time, and the user's profile, each ended by
// a comma but the last, which ends in a semicolon; a backslash stands before
// any comma, semicolon or backslash inside a field. Nothing when it cannot be
// read or says less.
std::optional<LockOwner> ReadLockOwner(const std::string& path) {
    std::array<char, 1024> bytes{};
    std::size_t size = 0;
    try {
        InspectedFile lockFile(path);
        while (size < bytes.size()) {
            const std::size_t got = lockFile.ReadSome(std::span<char>(bytes).subspan(size));
            if (got == 0) {
                break;
            }
            size += got;
        }
    } catch (const IoError&) {
        return std::nullopt;
    }
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size && fields.size() <= 4; ++i) {
        const char c = bytes[i];
        if (c == '\\' && i + 1 < size) {
            fields.back() += bytes[++i];
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == ';') {
            break;
        } else {
            fields.back() += c;
        }
    }
    if (fields.size() < 4) {
        return std::nullopt;
    }
    const std::string& user = fields[0].empty() ? fields[1] : fields[0];
    return LockOwner{Printable(user), Printable(fields[2]), Printable(fields[3])};
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lowered;
}

// A name as the check compares it: in small letters, blanks around it gone.
std::string Trimmed(std::string_view name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return Lowered(name.substr(first, name.find_last_not_of(' ') - first + 1));
}

// A name as the lab may read it: between single quotes, a control byte as
// '?'. Names are UTF-8, as the system gives them.
std::string QuotedName(std::string_view name) {
    std::string shown = "'";
    for (char c : name) {
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return shown + "'";
}

// The names in the folder that look like name mistyped or saved under
// another name: the same letters in other capitals or with blanks around
// them (corword.TXT), one more extension (corword.txt.txt, which Windows
// shows as corword.txt), or the name's stem with another extension or none
// (corword.csv, corword), or a copy's (corword (1).txt). At most a few, in
// order.
std::vector<std::string> NearNames(const std::vector<std::string>& entries,
                                   const std::string& name) {
    const std::string stem = name.substr(0, name.rfind('.'));
    std::vector<std::string> near;
    for (const std::string& entry : entries) {
        const std::string text = Trimmed(entry);
        if (entry == name || text.empty()) {
            continue;
        }
        const bool stemThen =
            text.starts_with(stem) &&
            (text.size() == stem.size() ||
             std::string_view(". (-~").find(text[stem.size()]) != std::string_view::npos);
        if (text.starts_with(name) || stemThen) {
            near.push_back(entry);
        }
    }
    std::sort(near.begin(), near.end());
    constexpr std::size_t MostNamed = 3;
    if (near.size() > MostNamed) {
        near.resize(MostNamed);
    }
    return near;
}

// The near names as the finding names them, each with why it is not name.
std::string NearNamesText(const std::vector<std::string>& near, const std::string& name) {
    std::string text;
    for (std::size_t i = 0; i < near.size(); ++i) {
        if (i > 0) {
            text += i + 1 == near.size() ? " and " : ", ";
        }
        const std::string trimmed = Trimmed(near[i]);
        const std::string quoted = QuotedName(near[i]);
        if (trimmed == name + ".txt") {
            text += PhraseText(Phrase::NearNameTwice, {{"near", quoted}});
        } else if (trimmed == name) {
            text += PhraseText(Phrase::NearNameCase, {{"near", quoted}});
        } else {
            text += quoted;
        }
    }
    return text;
}

}  // namespace

const CheckedFile& AnswerKeyFile() {
    static const CheckedFile file{SheetFiles().answerKey, Phrase::PutKeyInPlace, false, false};
    return file;
}

const CheckedFile& ParticipantRecordFile() {
    static const CheckedFile file{SheetFiles().participantRecord, Phrase::PutRecordInPlace, true,
                                  false};
    return file;
}

const CheckedFile& ResultsTableFile() {
    static const CheckedFile file{SheetFiles().resultsTable, Phrase::PutTableInPlace, true, false};
    return file;
}

const CheckedFile& KeptWordsFile() {
    static const CheckedFile file{SheetFiles().answerFile, Phrase::PutAnswerFileInPlace, true,
                                  true};
    return file;
}

namespace {

// The finding of a file the save's open would not find, with the names like
// it among entries.
void AddMissingAmong(const std::vector<std::string>& entries, const CheckedFile& file,
                     const std::string& message, Findings& out) {
    const std::string& name = file.name;
    const std::vector<std::string> near = NearNames(entries, name);
    const std::string nearText = NearNamesText(near, name);
    const std::string nearName = near.size() == 1 ? QuotedName(near[0]) : "";
    if (file.optional) {
        if (near.empty()) {
            out.Add(FindingKind::AnswerFileAbsent, name, NoLine);
        } else {
            out.Add(FindingKind::AnswerFileNearName, name, NoLine,
                    {{"near", nearText},
                     {"count", static_cast<std::int64_t>(near.size())},
                     {"nearName", nearName}});
        }
        return;
    }
    out.Add(FindingKind::FileMissing, name, NoLine,
            {{"message", message},
             {"putInPlace", PhraseText(file.putInPlace)},
             {"file", name},
             {"near", nearText},
             {"count", static_cast<std::int64_t>(near.size())},
             {"nearName", nearName}});
}

// The finding of a name that the save's open would not find, or would find
// to lead to nothing.
void AddMissing(const std::string& folder, const CheckedFile& file, const std::string& message,
                Findings& out) {
    const std::string& name = file.name;
    std::vector<std::string> entries;
    std::optional<std::string> listingFailed;
    try {
        entries = FolderEntries(folder);
    } catch (const IoError& error) {
        listingFailed = error.what();
    }
    if (std::find(entries.begin(), entries.end(), name) != entries.end()) {
        // The name is there, as a link to nothing.
        out.Add(FindingKind::LinkToNothing, name, NoLine,
                {{"message", message}, {"putInPlace", PhraseText(file.putInPlace)}});
        return;
    }
    AddMissingAmong(entries, file, message, out);
    // Said after the file's own finding, which stands without it.
    if (listingFailed) {
        out.Add(FindingKind::FolderNotListed, name, NoLine,
                {{"message", *listingFailed}, {"file", name}});
    }
}

}  // namespace

std::unique_ptr<InspectedFile> OpenForInspection(const std::string& folder, const CheckedFile& file,
                                                 Findings& out) {
    const std::string& name = file.name;
    std::unique_ptr<InspectedFile> inspected;
    try {
        inspected = std::make_unique<InspectedFile>(folder + "/" + name);
    } catch (const IoError& error) {
        const std::string message = error.what();
        switch (error.Code()) {
            case io_code::FileNotFound:
                AddMissing(folder, file, message, out);
                break;
            case io_code::PathNotFound:
                out.Add(FindingKind::NameLeadsNowhere, name, NoLine, {{"message", message}});
                break;
            case io_code::SharingViolation:
                // Held by a program that lets nobody read it, not even an inspection.
                out.Add(FindingKind::FileLocked, name, NoLine);
                break;
            case io_code::AccessDenied:
                out.Add(FindingKind::MayNotRead, name, NoLine,
                        {{"message", message},
                         {"rightsFix", RightsFix(folder, name, file.appendedTo)}});
                break;
            default:
                out.Add(FindingKind::CannotOpen, name, NoLine, {{"message", message}});
                break;
        }
        return nullptr;
    }
    switch (inspected->Kind()) {
        case FileKind::Regular:
            return inspected;
        case FileKind::Folder:
            out.Add(FindingKind::IsAFolder, name, NoLine,
                    {{"putInPlace", PhraseText(file.putInPlace)}});
            break;
        case FileKind::Other:
            out.Add(FindingKind::NotARegularFile, name, NoLine,
                    {{"putInPlace", PhraseText(file.putInPlace)}});
            break;
    }
    return nullptr;
}

void AddReadFailed(const CheckedFile& file, const IoError& error, Findings& out) {
    out.Add(FindingKind::ReadFailed, file.name, NoLine, {{"message", error.what()}});
}

void CheckHeld(const std::string& folder, const CheckedFile& file, const InspectedFile& inspected,
               LockUse use, Findings& out) {
    const std::string path = folder + "/" + file.name;
    // The save's open asks the same; the spreadsheet's own lock, if it holds
    // one as well, says nothing more.
    std::optional<OfficeLock> lock;
    try {
        lock = ProbeOfficeLockFile(path);
    } catch (const IoError& error) {
        out.Add(FindingKind::LockFileNotProbed, file.name, NoLine,
                {{"lockFiles", OfficeLockFileOf(file.name, OfficeProgram::LibreOffice) + ", " +
                                   OfficeLockFileOf(file.name, OfficeProgram::Excel)},
                 {"message", error.what()}});
    }
    if (lock) {
        const bool excel = lock->program == OfficeProgram::Excel;
        const std::string lockName = OfficeLockFileOf(file.name, lock->program);
        // Excel's owner file names its user in a form of its own: only the
        // name of the file is given.
        const std::optional<LockOwner> owner = excel ? std::nullopt : ReadLockOwner(lock->path);
        out.Add(FindingKind::HeldBySpreadsheet, file.name, NoLine,
                {{"program", excel ? "excel" : "libreoffice"},
                 {"lockFile", lockName},
                 {"hasOwner", owner.has_value()},
                 {"user", owner ? owner->user : ""},
                 {"host", owner ? owner->host : ""},
                 {"since", owner ? owner->since : ""},
                 {"removeFix", RemoveLockFileFix(folder, lockName)}});
        return;
    }
    if (inspected.LockedAgainst(use)) {
        out.Add(FindingKind::FileLocked, file.name, NoLine);
    }
}

void CheckAppendable(const std::string& folder, const CheckedFile& file,
                     const InspectedFile& inspected, Findings& out) {
    if (!MayWrite(folder + "/" + file.name)) {
        out.Add(FindingKind::MayNotWrite, file.name, NoLine,
                {{"writableFix", WritableFix(folder, file.name)}});
    }
    CheckHeld(folder, file, inspected, LockUse::Appending, out);
}

}  // namespace woordreeks

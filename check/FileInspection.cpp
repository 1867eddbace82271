// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileInspection.h"

#include "check/SystemMends.h"
#include "core/SheetFiles.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"
#include "platform/OfficeLockFile.h"

#include <array>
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

}  // namespace

const CheckedFile& AnswerKeyFile() {
    static const CheckedFile file{SheetFiles().answerKey, Phrase::PutKeyInPlace, false};
    return file;
}

const CheckedFile& ParticipantRecordFile() {
    static const CheckedFile file{SheetFiles().participantRecord, Phrase::PutRecordInPlace, true};
    return file;
}

const CheckedFile& ResultsTableFile() {
    static const CheckedFile file{SheetFiles().resultsTable, Phrase::PutTableInPlace, true};
    return file;
}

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
                out.Add(FindingKind::FileMissing, name, NoLine,
                        {{"message", message},
                         {"putInPlace", PhraseText(file.putInPlace)},
                         {"file", name}});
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
                        {{"message", message}, {"rightsMend", MendRights(name, file.appendedTo)}});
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
    if (HasOfficeLockFile(path)) {
        const std::string lockName = OfficeLockFileOf(file.name);
        const std::optional<LockOwner> owner = ReadLockOwner(OfficeLockFileOf(path));
        out.Add(FindingKind::HeldBySpreadsheet, file.name, NoLine,
                {{"lockFile", lockName},
                 {"hasOwner", owner.has_value()},
                 {"user", owner ? owner->user : ""},
                 {"host", owner ? owner->host : ""},
                 {"since", owner ? owner->since : ""},
                 {"removeMend", MendRemoveLockFile(lockName)}});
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
                {{"writableMend", MendWritable(file.name)}});
    }
    CheckHeld(folder, file, inspected, LockUse::Appending, out);
}

}  // namespace woordreeks

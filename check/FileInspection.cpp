// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileInspection.h"

#include "check/SystemMends.h"
#include "core/SheetFiles.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

namespace woordreeks {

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

void CheckAppendable(const std::string& folder, const CheckedFile& file,
                     const InspectedFile& inspected, Findings& out) {
    if (!MayWrite(folder + "/" + file.name)) {
        out.Add(FindingKind::MayNotWrite, file.name, NoLine,
                {{"writableMend", MendWritable(file.name)}});
    }
    if (inspected.LockedAgainst(LockUse::Appending)) {
        out.Add(FindingKind::FileLocked, file.name, NoLine);
    }
}

}  // namespace woordreeks

// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of an inspection that read the way the program reads; the open,
// the lock probe and the stats by path are each backend's own.

#include "platform/Inspection.h"

#include "platform/FileBackend.h"

namespace woordreeks {

InspectedFile::InspectedFile(const std::string& path) : path_(path) {
    const backend::InspectionOpen opened = backend::OpenForInspection(path);
    file_ = opened.file;
    kind_ = opened.kind;
    size_ = opened.size;
}

InspectedFile::~InspectedFile() {
    if (file_ != NoFile) {
        backend::CloseQuietly(file_);  // read only: a failing close loses nothing
    }
}

std::size_t InspectedFile::ReadSome(std::span<char> buf) {
    return file_ == NoFile ? 0 : backend::Read(file_, buf);
}

void InspectedFile::Rewind() {
    if (file_ != NoFile) {
        backend::Rewind(file_);
    }
}

}  // namespace woordreeks

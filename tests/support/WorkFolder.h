// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SheetFiles.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace woordreeks::testing {

// FolderSnapshot of dir in Qt's types, to show that nothing was created,
// changed or removed.
QMap<QString, QByteArray> DirContents(const QString& dir);

// The three files of a save, in dir, for the program object to save into.
SheetFiles WorkFiles(const QString& dir);

// Writes the three files a save works on into dir, with contents that a stray
// write would change: a key without a final line end, a record file ending
// in Ctrl-Z. False when a file cannot be written.
bool SeedWorkFiles(const QString& dir);

}  // namespace woordreeks::testing

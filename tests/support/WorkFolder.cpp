// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkFolder.h"

#include "support/FolderSnapshot.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>

#include <filesystem>

namespace woordreeks::testing {

QMap<QString, QByteArray> DirContents(const QString& dir) {
    QMap<QString, QByteArray> contents;
    for (const auto& [name, bytes] : FolderSnapshot(std::filesystem::path(dir.toStdU16String()))) {
        contents.insert(QString::fromStdString(name), QByteArray::fromStdString(bytes));
    }
    return contents;
}

SheetFiles WorkFiles(const QString& dir) {
    // The file layer takes its names in UTF-8.
    return SheetFiles::In(dir.toStdString());
}

bool SeedWorkFiles(const QString& dir) {
    const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("corword.txt"), QByteArray("HUIS\r\nBOOM\r\nFIETS")},
        {QStringLiteral("vketres.txt"), QByteArray("P017\r\n23\r\n\x1a")},
        {QStringLiteral("ketres.txt"), QByteArray("P016,22,52,47,38,14,12,12,\r\n")},
    };
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(dir).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return false;
        }
    }
    return true;
}

}  // namespace woordreeks::testing

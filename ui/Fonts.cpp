// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QString>
#include <QStringList>

namespace woordreeks {

namespace {

QFont FaceWithFallback(const QString& face, const QString& fallback, int pixelHeight, bool bold) {
    QFont font;
    font.setFamilies({face, fallback});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(false);
    // Drawn without anti-aliasing, Qt's Windows font engine leaves out every
    // capital I of Liberation Sans at 11 pixels ("HANDLE D NG" in the help
    // list); smoothed, every letter shows. Elsewhere smoothing is the default.
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

QFont SansFont(int pixelHeight, bool bold) {
    return FaceWithFallback(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                            pixelHeight, bold);
}

QFont SerifFont(int pixelHeight, bool bold) {
    return FaceWithFallback(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                            pixelHeight, bold);
}

}  // namespace woordreeks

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

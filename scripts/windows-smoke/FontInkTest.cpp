// SPDX-License-Identifier: GPL-3.0-or-later
// Every capital, digit and sign the windows show, drawn alone in each face
// and size they use, leaves ink: a face that maps a letter to an empty glyph
// (one set-up lost every capital I, "HANDLE D NG") fails here by name.

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTest>

#include "ui/Fonts.h"

namespace {

bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class FontInkTest : public QObject {
    Q_OBJECT

  private slots:
    void everyCharacterLeavesInk_data() {
        QTest::addColumn<bool>("serif");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::newRow("sans 11") << false << 11 << false;
        QTest::newRow("sans 13") << false << 13 << false;
        QTest::newRow("sans 15") << false << 15 << false;
        QTest::newRow("sans 16 bold") << false << 16 << true;
        QTest::newRow("serif 13 bold") << true << 13 << true;
    }

    void everyCharacterLeavesInk() {
        QFETCH(bool, serif);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QFont font =
            serif ? woordreeks::SerifFont(pixels, bold) : woordreeks::SansFont(pixels, bold);
        const QString characters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:.,");
        QString blank;
        for (const QChar c : characters) {
            QImage image(pixels * 3, pixels * 3, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter, QString(c));
            painter.end();
            if (!HasInk(image)) {
                blank += c;
            }
        }
        QVERIFY2(blank.isEmpty(),
                 qPrintable(QStringLiteral("%1 (got %2) draws nothing for \"%3\"")
                                .arg(font.families().value(0), QFontInfo(font).family(), blank)));
    }
};

QTEST_MAIN(FontInkTest)
#include "FontInkTest.moc"

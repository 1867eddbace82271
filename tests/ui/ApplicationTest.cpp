// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GuiTestMain.h"
#include "ui/ApplicationTitle.h"
#include "ui/Fonts.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QObject>
#include <QTest>

namespace woordreeks::testing {

class ApplicationTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void titleFromProgramFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("installed program") << "/usr/bin/woordreeks"
                                           << "woordreeks";
        QTest::newRow("truncated at the first dot, rest lower case") << "C:/Lab/WOORD.reeks.exe"
                                                                     << "Woord";
        QTest::newRow("first letter keeps its case") << "ProgrammaXYZ.exe"
                                                     << "Programmaxyz";
        QTest::newRow("lower first letter stays lower") << "/opt/lab/tEST.exe"
                                                        << "test";
        QTest::newRow("no dot in the name") << "/opt/lab/WoordReeks"
                                            << "Woordreeks";
        QTest::newRow("dot in a folder does not truncate") << "/home/lab.v2/Reeks"
                                                           << "Reeks";
        QTest::newRow("name that starts with a dot") << "/opt/lab/.Reeks"
                                                     << "";
        QTest::newRow("one letter") << "/bin/W"
                                    << "W";
        QTest::newRow("letters beyond ASCII") << "/opt/ÉCOLE.bin"
                                              << "École";
        QTest::newRow("empty name") << ""
                                    << "";
        QTest::newRow("folder only") << "/usr/bin/"
                                     << "";
    }

    void titleFromProgramFile() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitleFor(path), title);
    }

    void runningProgramTakesItsOwnTitle() {
        // The test binary's name stands in for the program's: a renamed
        // program gets its own title.
        QCOMPARE(ApplicationTitle(), QStringLiteral("ui_application_test"));
        QCOMPARE(QCoreApplication::applicationName(), ApplicationTitle());
        // A display name of its own would be appended to every window caption
        // under X; the end-to-end test checks the captions themselves.
        QCOMPARE(QGuiApplication::applicationDisplayName(), ApplicationTitle());
    }

    void facesFallBackToFixedCloseFaces_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<int>("pixelHeight");
        QTest::addColumn<bool>("bold");
        const QStringList sans{"MS Sans Serif", "Liberation Sans"};
        const QStringList serif{"Times New Roman", "Liberation Serif"};
        QTest::newRow("window font") << SansFont(11) << sans << 11 << false;
        QTest::newRow("instructions title") << SansFont(16, true) << sans << 16 << true;
        QTest::newRow("sheet title") << SerifFont(13, true) << serif << 13 << true;
        QTest::newRow("serif regular") << SerifFont(15) << serif << 15 << false;
    }

    void facesFallBackToFixedCloseFaces() {
        QFETCH(QFont, font);
        QFETCH(QStringList, faces);
        QFETCH(int, pixelHeight);
        QFETCH(bool, bold);
        const QFontInfo resolved(font);
        // Without the fixed fallback fontconfig picks its own default face
        // (DejaVu Sans on Debian), which is far wider.
        QVERIFY2(faces.contains(resolved.family()), qPrintable(resolved.family()));
        QCOMPARE(resolved.pixelSize(), pixelHeight);
        QCOMPARE(resolved.bold(), bold);
        QVERIFY(!resolved.italic());
    }
};

}  // namespace woordreeks::testing

WOORDREEKS_GUI_TEST_MAIN(woordreeks::testing::ApplicationTest)

#include "ApplicationTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// One maximised window with every face the program's windows use, at every
// size they use, each line naming the face it asked for and the one it got,
// on texts full of capitals: a screenshot of it shows whether a face drops
// letters (with one set-up a list lost every capital I).

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

#include "ui/Fonts.h"

namespace {

struct Sample {
    bool serif;
    int pixels;
    bool bold;
};

constexpr Sample Samples[] = {
    {false, 11, false}, {false, 13, false}, {false, 15, false}, {false, 16, false},
    {false, 16, true},  {true, 13, false},  {true, 13, true},
};

QString Describe(const QFont& font, const Sample& sample) {
    const QFontInfo got(font);
    return QStringLiteral("%1 %2px%3 -> %4: ")
        .arg(font.families().value(0))
        .arg(sample.pixels)
        .arg(sample.bold ? QStringLiteral(" bold") : QString())
        .arg(got.family());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Woordreeks font probe"));
    auto* layout = new QVBoxLayout(&window);
    for (const Sample& sample : Samples) {
        const QFont font = sample.serif ? woordreeks::SerifFont(sample.pixels, sample.bold)
                                        : woordreeks::SansFont(sample.pixels, sample.bold);
        const QString name = Describe(font, sample);
        std::printf("%s\n", qPrintable(name));
        for (const char* text : {"HANDLE DING  INSTRUCTIES  ANTWOORDBLAD  OPSLAAN  OK  Klaar",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ  IIIII lllll 11111 |||||",
                                 "Klik op de knop hiernaast als je klaar bent: IJSBEER Ijs"}) {
            auto* label = new QLabel(name + QString::fromLatin1(text), &window);
            label->setFont(font);
            layout->addWidget(label);
        }
    }
    layout->addStretch();
    std::fflush(stdout);
    window.showMaximized();
    return QApplication::exec();
}

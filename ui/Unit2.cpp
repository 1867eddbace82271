#include "Unit2.h"

#include <QCloseEvent>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QScrollArea(parent) {}

void TForm2::Button3Click() {}

void TForm2::Button2Click() {}

void TForm2::FormClose() {}

void TForm2::closeEvent(QCloseEvent* event) {
    QScrollArea::closeEvent(event);
}

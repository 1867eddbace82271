#include "insopscherm.h"

#include <QCloseEvent>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), Label1(nullptr), ListBox1(nullptr), Button1(nullptr) {}

void TForm1::Button1Click() {}

void TForm1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
}

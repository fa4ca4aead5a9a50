// SPDX-License-Identifier: MIT
// Qt
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// Shows one window of fixed size, with a label and a line edit placed by pixel coordinates and no
// layout, then runs the event loop.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.setFixedSize(632, 152);
    auto *label = new QLabel(QStringLiteral("Filename:"), &window);
    label->move(88, 4);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(88, 20, 537, 21);
    window.show();
    return application.exec();
}

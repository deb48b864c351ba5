/*
 * Shows one centred label in a bare Qt application until its window is closed.
 */
#include <QApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QLabel label("飞鹊送货单打印软件");
    label.resize(430, 298);
    label.move(label.screen()->geometry().center() - label.rect().center());
    label.show();
    return application.exec();
}

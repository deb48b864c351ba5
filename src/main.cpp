#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QLabel label("飞鹊送货单打印软件");
    label.show();
    return application.exec();
}

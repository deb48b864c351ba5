#include "tabrel/install/command_line.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    if (isCommandLine(argc, argv))
        return runCommandLine(argc, argv);

    QApplication application(argc, argv);
    QLabel label("飞鹊送货单打印软件");
    label.show();
    return application.exec();
}

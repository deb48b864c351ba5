#include "tabrel/account_sets/f_generate_user.h"

#include "tabrel/install/installation.h"

#include <QRandomGenerator>

namespace {
constexpr int digits = 8;
}

QString f_generate_user()
{
    QString name = installation::centralSchema.value() + '_';
    for (int i = 0; i < digits; ++i)
        name += QString::number(QRandomGenerator::global()->bounded(10));
    return name;
}

QString accountSetPattern(const QString &prefix)
{
    return prefix + installation::centralSchema.value().replace("_", "\\_") + "\\_" + QString(digits, '_');
}

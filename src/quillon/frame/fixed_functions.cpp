#include "quillon/frame/fixed_functions.h"

namespace {

QList<std::function<QList<fixed_functions::Place>()>> &sources()
{
    static QList<std::function<QList<fixed_functions::Place>()>> all;
    return all;
}

} // namespace

bool fixed_functions::add(std::function<QList<Place>()> places)
{
    sources().append(std::move(places));
    return true;
}

QStringList fixed_functions::placesOf(qint64 funcid)
{
    QStringList found;
    for (const auto &source : sources()) {
        for (const Place &place : source()) {
            if (place.funcid == funcid && !found.contains(place.where))
                found << place.where;
        }
    }
    return found;
}

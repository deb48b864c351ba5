#pragma once

#include "platform/data/definition.h"

#include <QObject>
#include <QRect>

#include <optional>

class DataView;
class QMouseEvent;

// Lets the user drag one foreground object of a data view into place and, if allowed, size it by its right
// and lower edges. It belongs to the view, and does nothing while the view has no object of that name.
class ObjectDrag : public QObject
{
public:
    enum class Freedom { Move, MoveAndResize };

    ObjectDrag(DataView &view, const QString &name, Freedom freedom);

protected:
    bool eventFilter(QObject *, QEvent *event) override;

private:
    struct Grip {
        QPoint position; // pixels
        Qt::Edges edges; // none: the whole object
        Element before;
    };

    std::optional<Grip> gripAt(const QPoint &position) const;
    bool move(const QMouseEvent &event);
    void dragTo(const QPoint &position);

    DataView &m_view;
    QString m_name;
    Freedom m_freedom;
    std::optional<Grip> m_grip;
};

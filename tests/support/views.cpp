/*
 * Works data views as a user would, with rows and object names in place of coordinates. Clicks and
 * tips turn a cell's rectangle into pixels and send events there; painted words are read back from
 * a PDF that the widget is rendered into.
 */
#include "support/views.h"

#include "platform/core/units.h"
#include "support/pdf.h"
#include "support/widgets.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolTip>
#include <gtest/gtest.h>

#include <stdexcept>

namespace views {

Definition definition(const QString &json)
{
    QString error;
    const std::optional<Definition> definition = Definition::fromJson(json.toUtf8(), "test", &error);
    if (!definition)
        throw std::invalid_argument(error.toStdString());
    return *definition;
}

QPoint centreOf(const DataView &view, int row, const QString &object)
{
    const QRect cell = view.cellRect(row, object);
    // The failure is recorded without ending the test, so a caller still gets a point.
    EXPECT_FALSE(cell.isNull()) << "no " << object.toStdString() << " in row " << row;
    return units::toPixels(cell).center();
}

void click(DataView &view, int row, const QString &object, Qt::KeyboardModifiers modifiers)
{
    widgets::click(&view, centreOf(view, row, object), modifiers);
}

void doubleClick(DataView &view, int row, const QString &object)
{
    widgets::doubleClick(&view, centreOf(view, row, object));
}

void clickArrow(DataView &view, int row, const QString &column)
{
    const QRect cell = units::toPixels(view.cellRect(row, column));
    // Eight pixels in from the right edge: in a cell from 100 to 199, x is 191.
    widgets::click(&view, QPoint(cell.right() - 8, cell.center().y()));
}

DataView *openList(const DataView &view)
{
    // A dropped-down list is a direct child that is a window of its own; visibility tells it from
    // a closed one.
    for (DataView *list : view.findChildren<DataView *>(Qt::FindDirectChildrenOnly)) {
        if (list->isWindow() && list->isVisible())
            return list;
    }
    return nullptr;
}

QString paintedText(QWidget &widget, qreal scale)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath("painted.pdf");
    {
        // The block ends the painter and then the writer before the file is read; until then the
        // PDF is not complete.
        QPdfWriter writer(file);
        writer.setResolution(qRound(96 * scale));
        writer.setPageMargins({});
        // A pixel at 96 dpi is 0.75 point, so a widget of 400 by 200 gets a page of 300 by 150. At
        // scale 2 that page has 800 by 400 dots, which the painter's scale fills.
        writer.setPageSize(QPageSize(QSizeF(widget.size()) * 0.75, QPageSize::Point));
        QPainter painter(&writer);
        painter.scale(scale, scale);
        widget.render(&painter);
    }
    return pdf::read(file).value(0).text();
}

QString tipOf(DataView &view, int row, const QString &object)
{
    // An earlier tip must be gone first, or it would be taken for this object's.
    QToolTip::hideText();
    EXPECT_TRUE(widgets::waitUntil([] { return !QToolTip::isVisible(); }));
    const QPoint at = centreOf(view, row, object);
    QHelpEvent rest(QEvent::ToolTip, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace views

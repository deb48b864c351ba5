#pragma once

#include <QtGlobal>

class QWidget;

// Numbers for controls, for callers that keep a control by a number: 0 and negative numbers name none, a
// number is never given twice, and the number of a destroyed control names none from then on.
namespace handles {

// Gives the widget a number on the first call; 0 for null.
qint32 of(QWidget *widget);
QWidget *widget(qint32 handle);
bool isWindow(qint32 handle);
// Hides the control and destroys it as soon as no handler runs; its number names none at once. False when
// the number names none.
bool destroy(qint32 handle);
// For a control's own destructor: its number names none from now on.
void forget(QWidget *widget);

} // namespace handles

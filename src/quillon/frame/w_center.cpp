/*
 * Centres the dialog as it opens and only then triggers ue_postopen, so that a derived dialog's
 * override runs after the centring.
 */
#include "quillon/frame/w_center.h"

#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "quillon/util/window_functions.h"

REGISTER_WINDOW(w_center);

w_center::w_center() : Window(Kind::Modal)
{
    units::resize(this, 1312, 1228);
    setWindowTitle("Untitled");
    setBackground(colors::buttonFace);
}

void w_center::opened()
{
    wf_center();
    events::trigger(this, "ue_postopen");
}

bool w_center::keyPressed(const KeyPress &key)
{
    if (key.key != Qt::Key_Escape)
        return false;
    // Esc returns true even while ib_escexit is false and the dialog stays open; other keys return
    // false.
    if (ib_escexit)
        close();
    return true;
}

int w_center::wf_center()
{
    return f_setwincenter(*this);
}

bool w_center::wf_help(const QObject *obj, const QString &helpfile, quint32 dwdata)
{
    return obj && WindowFunctions::wf_htmlhelp(Window::of(obj), helpfile, QString::number(dwdata)) == 1;
}

#include "moc_w_center.cpp"

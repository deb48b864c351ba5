/*
 * Stands in for the main window: it registers itself in the context, holds the menu and the dock,
 * and lets tests dock windows as documents of a function.
 */
#include "support/test_frame.h"

#include "context/context.h"
#include "platform/ui/geometry.h"
#include "quillon/frame/function_launcher.h"
#include "support/widgets.h"

TestFrame *TestFrame::open()
{
    // The constructor is protected, so std::make_unique could not call it.
    return widgets::open(std::unique_ptr<TestFrame>(new TestFrame));
}

TestFrame::TestFrame() : dock(new DocumentDock(this))
{
    resize(1366, 640);
    setMenu(std::make_unique<m_frame>());
    static_cast<m_frame *>(menu())->resetOperationsWith(*dock);
    context().mainFrame = this;
}

TestFrame::~TestFrame()
{
    // A frame opened later may have taken the place; its entry must stay.
    if (context().mainFrame == this)
        context().mainFrame = nullptr;
}

int TestFrame::of_select_tools(qint64 funcid)
{
    return FunctionLauncher().prepare(funcid, FunctionLauncher::Parameter::WithId) ? 1 : -1;
}

void TestFrame::resized(int width, int height)
{
    units::place(dock, 0, 0, width, height);
}

Window *TestFrame::dockWindow(qint64 funcid, std::unique_ptr<Window> window, Parcel parameter)
{
    const QString id = QString::number(funcid);
    context().str_lastfunc = {.efid = id, .efname = "功能" + id};
    // The pointer turns null if the events run by settle() destroy the window.
    const QPointer<Window> document =
        dock->open(std::move(window), context().str_lastfunc.efname, {}, std::move(parameter));
    widgets::settle();
    return document;
}

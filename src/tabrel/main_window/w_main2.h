#pragma once

#include "context/main_frame.h"
#include "platform/ui/window.h"
#include "quillon/frame/function_launcher.h"
#include "tabrel/decoration/uo_dataview.h"

class u_cst_toolbarstrip;
class DocumentDock;
class u_statusbar;

// The main window of a run: the strip of everyday functions, the dock in which the navigation page and
// the function windows open, and the status bar. Closing it closes all other windows and ends the
// database connection.
class w_main2 : public Window, public MainFrame
{
    Q_OBJECT

public:
    w_main2();
    ~w_main2() override;

    u_cst_toolbarstrip *uo_1;
    DocumentDock *uo_powerdock;
    u_statusbar *uo_statusbar;
    FunctionLauncher launcher;

    Q_INVOKABLE virtual void ue_postopen();
    Q_INVOKABLE virtual void ribbonmenuclicked(const QString &as_command);
    Q_INVOKABLE void ue_functionschanged();
    // Shows the navigation page.
    void wf_home();

    void of_select_function(qint64 funcid) override;
    int of_select_tools(qint64 funcid) override;
    Window *frameWindow() override { return this; }
    Menu *mainMenu() override { return menu(); }
    QList<Window *> documents() const override;
    Window *of_getactivewindow() const override;
    void activateDocument(Window *document) override;

protected:
    void opened() override;
    void resized(int width, int height) override;
    bool closeQuery() override;
    void closed() override;
    void changeEvent(QEvent *event) override;

private:
    void fillStrip();
    void ue_buttonclicked(const QString &as_button);
    void openFromStrip(qint64 funcid);
    // The strip offers only the functions that the role holds and that are visible, as the navigation does.
    void offerStripFunctions();
    void showOffered(const QList<qint64> &offered);
    void fillStatusBar();
    void leaveContext();

    uo_dataview dw1;
    QPointer<Window> lw_module;
};

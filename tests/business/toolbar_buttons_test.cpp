#include "platform/ui/events.h"
#include "platform/ui/window_host.h"
#include "sordin/toolbar/qvx_nvo_toolbar_button.h"
#include "support/delivery_notes.h"
#include "support/main_window_test.h"
#include "support/scripted_printer.h"
#include "support/toolbar.h"
#include "support/widgets.h"

#include <QApplication>

namespace {

// Says no to every question, and closes every modal window and menu that comes up.
class ReluctantUser : public dialogs::Service
{
public:
    explicit ReluctantUser(dialogs::Service &outer) : m_outer(outer)
    {
        dialogs::setService(this);
        // A modal window or menu holds up the click that opened it, but its own event loop still
        // delivers this timeout. Each tick dismisses one thing, the popup first, so nested ones go
        // on later ticks.
        QObject::connect(&m_watch, &QTimer::timeout, [] {
            if (QWidget *menu = QApplication::activePopupWidget())
                menu->hide();
            else if (auto *modal = qobject_cast<Window *>(QApplication::activeModalWidget()))
                WindowHost::finish(*modal);
        });
        m_watch.start(20);
    }
    ~ReluctantUser() override { dialogs::setService(&m_outer); }

private:
    dialogs::Answer message(const dialogs::Message &message) override
    {
        if (message.buttons == dialogs::Buttons::Ok)
            return dialogs::Answer::Ok;
        return message.buttons == dialogs::Buttons::OkCancel ? dialogs::Answer::Cancel : dialogs::Answer::No;
    }
    std::optional<QString> chooseFile(FileMode, const dialogs::FileRequest &) override { return {}; }

    dialogs::Service &m_outer;
    QTimer m_watch;
};

class SeededToolbars : public MainWindowTest
{
protected:
    // Each button meets a window that has just opened, whatever the one before it did.
    void pressEveryButton(qint64 funcid)
    {
        // The real count is known only once a window is open, so it starts at 1 to let the first
        // pass run. With three toolbar objects, the window is launched three times.
        for (int position = 1, count = 1; position <= count; ++position) {
            Window &window = launch(funcid);
            auto *bar = window.findChild<qvx_vo_toolbar *>();
            ASSERT_TRUE(bar);
            count = bar->il_objnum();
            ASSERT_GT(count, 0);
            // The cast gives null for toolbar objects of another class, which are skipped like
            // hidden buttons.
            const auto *button = dynamic_cast<qvx_nvo_toolbar_button *>(bar->of_getobj(position));
            if (button && button->ib_visible)
                press(window, *bar, *button);
            closeFunctions();
        }
    }

    // A disabled button is enabled in another state of its window, so it needs a handler too.
    static void press(Window &window, qvx_vo_toolbar &bar, const qvx_nvo_toolbar_button &button)
    {
        const QString caption = button.is_text.trimmed();
        SCOPED_TRACE(qPrintable(caption + " " + button.is_event));
        EXPECT_TRUE(events::has(&bar, button.is_event)) << "the toolbar drops the event";
        EXPECT_TRUE(events::has(&window, button.is_event)) << "the window has no such event";
        if (button.ib_enabled)
            toolbar::click(bar, caption);
    }

    void closeFunctions()
    {
        // The list is taken before anything closes, and isOpen() passes over windows that an
        // earlier finish has already closed.
        for (const QList<Window *> open = windows::all(); Window * window : open) {
            if (!m_frameWindows.contains(window) && window->isOpen())
                WindowHost::finish(*window);
        }
        widgets::settle();
    }

    QList<Window *> m_frameWindows;
};

TEST_F(SeededToolbars, everyButtonReachesAHandler)
{
    delivery_notes::addMasterData(*this);
    run("update pub_t_func set runhow = 'N'"); // as tabs, or the modal ones would block
    const ScriptedPrinter printer;
    mainWindow();
    m_frameWindows = windows::all();
    const ReluctantUser user(dialogs);

    const auto functions = rows("select funcid, funcname from pub_t_func"
                                " where runwhat <> '' and funcid in (select funcid from pub_t_funcmeth)");
    // Without this, a query that finds nothing would let the test pass with no button pressed.
    ASSERT_GT(functions.size(), 10);
    for (const ValueList &function : functions) {
        SCOPED_TRACE(qPrintable(function[1].toText()));
        pressEveryButton(function[0].toInt());
    }
}

} // namespace

#pragma once

#include "context/context.h"
#include "platform/core/paths.h"
#include "quillon/lists/dw_keysearch.h"
#include "support/central_schema.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/widgets.h"
#include "tabrel/login/login_window.h"
#include "tabrel/startup/tabrel.h"

#include <gtest/gtest.h>

// The fixture of start-up tests: an installation of its own, to which nobody has signed in yet.
class LoginTest : public testing::Test
{
protected:
    LoginTest() { resetContext(); }
    ~LoginTest() override
    {
        widgets::destroyWindows();
        resetContext();
    }

    // Starts the program and takes each login window that opens in turn by the next of the steps.
    static bool start(const QList<std::function<void()>> &steps, bool upgrade = false,
                      const QString &mainWindow = "w_main2")
    {
        for (const auto &step : steps) {
            widgets::inNextModal([step](QWidget &window) {
                if (auto *login = dynamic_cast<LoginWindow *>(&window)) {
                    ASSERT_TRUE(widgets::waitUntil([&] { return login->dw_logon->rowCount() == 1; }));
                }
                step();
            });
        }
        tabrel program;
        program.upgradeAtStart = upgrade;
        return program.open(mainWindow);
    }
    // Steps: the password of the account, and the first of the operator's; the set highlighted; Esc.
    static void signIn() { widgets::type("683\n"); }
    static void goOn() { widgets::type("\n"); }
    static void giveUp() { widgets::press(Qt::Key_Escape); }

    TempProgramFolder folder;
    CentralSchema central;
    ScriptedDialogs dialogs;
    ScriptedDesktop desktop;
};

// Opens a modal window, lets the user act in it, and gives its result.
template <class W>
QString resultAfter(std::function<void(W &)> action)
{
    widgets::inNextModal<W>(std::move(action));
    return windows::open(std::make_unique<W>()).result.text();
}

// Types over what the current field holds.
inline void retype(const QString &text)
{
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type(text);
}

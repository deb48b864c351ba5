#pragma once

#include "context/context.h"
#include "platform/core/paths.h"
#include "support/central_schema.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/widgets.h"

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

/*
 * Replaces the dialog and desktop services with objects that record each call and reply as the
 * test has arranged. A constructor installs its object and remembers the one that was current, and
 * the destructor puts that one back, so instances may nest if they end in reverse order. A
 * question or file dialog with nothing queued adds a test failure and gets a declining reply, so
 * that the calling code can go on.
 */
#include "support/scripted.h"

#include "support/harness.h"

#include <gtest/gtest.h>

#include <utility>

using dialogs::Answer;
using dialogs::Buttons;

namespace {
ScriptedDialogs *currentDialogs = nullptr;
ScriptedDesktop *currentDesktop = nullptr;
} // namespace

ScriptedDialogs::ScriptedDialogs() : m_outer(std::exchange(currentDialogs, this))
{
    dialogs::setService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    EXPECT_EQ(m_answers.size(), 0) << "an expected question was never asked";
    EXPECT_EQ(m_files.size(), 0) << "an expected file dialog never opened";
    EXPECT_EQ(m_real, 0) << "an expected message never came";
    dialogs::setService(currentDialogs = m_outer);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList all;
    for (const dialogs::Message &shown : messages)
        all << shown.text;
    return all;
}

QStringList ScriptedDialogs::takeTexts()
{
    const QStringList all = texts();
    messages.clear();
    return all;
}

Answer ScriptedDialogs::message(const dialogs::Message &message)
{
    harness::expectNoLocks(message.text);
    messages << message;
    if (m_real > 0) {
        --m_real;
        // The service is taken away for this one call; otherwise dialogs::message() would come
        // back here instead of opening a box.
        dialogs::setService(nullptr);
        const Answer given = dialogs::message(message.title, message.text, message.icon, message.buttons,
                                              message.defaultButton);
        dialogs::setService(this);
        return given;
    }
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    if (!m_answers.isEmpty()) {
        // Taken from the queue before meanwhile() runs, so that a question asked inside it gets
        // the next answer: with Yes and No queued, the inner question takes No and the outer one
        // still returns Yes.
        const Queued queued = m_answers.takeFirst();
        if (queued.meanwhile)
            queued.meanwhile();
        return queued.answer;
    }
    ADD_FAILURE() << "no answer is queued for: " << qPrintable(message.text);
    return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<QString> ScriptedDialogs::chooseFile(FileMode, const dialogs::FileRequest &request)
{
    harness::expectNoLocks(request.title);
    fileRequests << request;
    if (!m_files.isEmpty())
        return m_files.takeFirst();
    ADD_FAILURE() << "no file is queued for: " << qPrintable(request.title);
    return std::nullopt;
}

ScriptedDesktop::ScriptedDesktop() : m_outer(std::exchange(currentDesktop, this))
{
    desktop::setService(this);
}

ScriptedDesktop::~ScriptedDesktop()
{
    desktop::setService(currentDesktop = m_outer);
}

bool ScriptedDesktop::start(const QString &program, const QStringList &arguments)
{
    started << QStringList(program) + arguments;
    return succeeds;
}

bool ScriptedDesktop::open(const QUrl &url)
{
    opened << url;
    return succeeds;
}

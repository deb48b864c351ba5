#pragma once

#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"

#include <functional>

// Stands in for message boxes and file dialogs while it lives. A message with only OK is acknowledged; a
// question or file dialog for which nothing is queued fails the test, and so does an answer left unused.
class ScriptedDialogs : public dialogs::Service
{
public:
    ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ~ScriptedDialogs() override;

    void answer(dialogs::Answer answer) { m_answers << Queued{answer, nullptr}; }
    // An answer given once `meanwhile` has run, as the user who waits at the question while another
    // program acts; what it asks takes the answers queued behind this one.
    void answer(dialogs::Answer answer, std::function<void()> meanwhile)
    {
        m_answers << Queued{answer, std::move(meanwhile)};
    }
    // For a question that an outcome found out only at that step may or may not bring: the answers not
    // taken by then are dropped.
    void dropUnusedAnswers() { m_answers.clear(); }
    // The next message is a real box, as a test needs where the box itself takes input; a test closes it
    // in widgets::inNextModal(). Its text is kept with the others.
    void showNextForReal() { ++m_real; }
    void pickFile(const QString &path) { m_files << path; }
    void cancelFile() { m_files << std::nullopt; }

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    // The texts shown so far, which are then forgotten.
    QStringList takeTexts();

    QList<dialogs::Message> messages;
    QList<dialogs::FileRequest> fileRequests;

private:
    dialogs::Answer message(const dialogs::Message &message) override;
    std::optional<QString> chooseFile(FileMode mode, const dialogs::FileRequest &request) override;

    struct Queued {
        dialogs::Answer answer;
        std::function<void()> meanwhile;
    };
    QList<Queued> m_answers;
    QList<std::optional<QString>> m_files;
    int m_real = 0;
    ScriptedDialogs *m_outer;
};

// Records the programs and addresses that would have been started while it lives.
class ScriptedDesktop : public desktop::Service
{
public:
    ScriptedDesktop();
    ScriptedDesktop(const ScriptedDesktop &) = delete;
    ~ScriptedDesktop() override;

    QList<QStringList> started; // each the program and its arguments
    QList<QUrl> opened;
    bool succeeds = true;

private:
    bool start(const QString &program, const QStringList &arguments) override;
    bool open(const QUrl &url) override;

    ScriptedDesktop *m_outer;
};

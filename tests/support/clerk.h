#pragma once

#include <QProcess>

// A user at another machine: a process of its own that has the delivery note window open, and carries out
// these orders in turn. Notes are as delivery_notes::fill() makes them.
//
//     new CUSTOMER LINES      starts a note
//     edit                    refreshes, and edits the note shown
//     set LINE COLUMN VALUE   line 0 is the head
//     save                    once
//     delete                  deletes the note shown, and answers its question yes
//     enter CUSTOMER LINES    starts a note, and saves until "保存成功" is shown
class Clerk
{
public:
    // The folder's settings name the server, or else it is the folder's private one.
    Clerk(const QString &programFolder, const QString &accountSet);
    ~Clerk() { kill(); }

    void order(const QStringList &orders);
    int unfinished() const { return m_unfinished; }
    // Runs the event loop until all orders are carried out, the opening of the window being the first.
    // False when the process has died, or has not moved for minutes.
    [[nodiscard]] bool finish();
    // order() and finish(); gives the messages shown meanwhile.
    QStringList perform(const QStringList &orders);
    // Returns just as the next save begins.
    [[nodiscard]] bool awaitSave();
    void kill(); // at once; what it had shown by then is still read

    QStringList messages;
    QStringList confirmed; // the customers of the notes for which "保存成功" was shown
    QString screen;        // after the last order: "编辑 customer remark quantity,quantity"

    // The other side, for main().
    static bool isThisProcess();
    static int work();

private:
    void read();
    bool await(const std::function<bool()> &condition);

    QProcess m_process;
    int m_unfinished = 1;
    int m_savesBegun = 0;
};

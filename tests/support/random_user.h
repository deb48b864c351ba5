#pragma once

#include "platform/ui/dialogs.h"

#include <QTemporaryDir>
#include <QWidget>

#include <random>

class Window;

// Presses keys and clicks at random, the same ones for the same seed. While it lives it also answers message
// boxes and file dialogs, and goes on inside whatever modal window or menu opens. A message with an SQL error
// in it fails the test. With $TABREL_TRACE set, each step is printed.
class RandomUser : private dialogs::Service
{
public:
    explicit RandomUser(quint32 seed);
    RandomUser(const RandomUser &) = delete;
    ~RandomUser() override;

    // What it types besides the hostile texts, so that some of its entries are accepted.
    QStringList words;
    // Questions to which it always says no.
    QStringList declined;

    // Takes that many steps, those in modal windows included. Before each of the others, `workplace` gives
    // the window that is to get most of them, or null to stop.
    void work(int steps, const std::function<Window *()> &workplace);

private:
    dialogs::Answer message(const dialogs::Message &message) override;
    std::optional<QString> chooseFile(FileMode mode, const dialogs::FileRequest &request) override;

    void serve(QWidget &blocker);
    void stepIn(QWidget &window);
    void stepInMenu();

    void pressKey(QWidget &window);
    void pressShortcut(QWidget &window);
    void clearField(QWidget &window);
    void typeWord(QWidget &window);
    void typeHostileText(QWidget &window);
    void clickButton(QWidget &window);
    void useMouse(QWidget &window);
    void turnWheel(QWidget &window);
    void closeWindow(QWidget &window);

    QPoint pointIn(QWidget &window);
    int below(qsizetype count);
    bool oneIn(int count) { return below(count) == 0; }
    template <class List>
    auto oneOf(const List &choices)
    {
        return choices[below(std::ssize(choices))];
    }

    std::mt19937 m_random;
    int m_stepsLeft = 0;
    bool m_wasTold = false; // a message has come since the last step
    QTemporaryDir m_files;
};

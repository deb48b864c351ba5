#pragma once

#include <QEvent>
#include <QSet>

// Which keys are down: the state behind input::isKeyDown(). For the ui layer only.
namespace keystate {

using Keys = QSet<Qt::Key>;

// Sees every event of the application.
void track(const QEvent &event);
Keys keysDown();
// For when releases may never arrive.
void forget();

// While it lives, the given keys count as down in addition.
class Replay
{
public:
    explicit Replay(Keys keys);
    Replay(const Replay &) = delete;
    ~Replay();

private:
    Keys m_before;
};

} // namespace keystate

#pragma once

#include "platform/ui/controls/control.h"

#include <QPixmap>
#include <QProgressBar>

// A progress bar, from 0 to 100 unless setRange() says otherwise. It repaints at once, so it also moves
// during a long handler.
class ProgressBar : public Control<QProgressBar>
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent);

    // Stops at either end of the range.
    void advance(int steps = 1);

protected:
    // The style draws the empty bar and the full one once for each size and look; a value is then the full
    // bar up to its point and the empty one after it. Drawn by the style at every step, the bar cost more
    // than most of the steps that it shows.
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPixmap drawn(int value) const;

    QPixmap m_empty, m_full;
};

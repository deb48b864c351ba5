#pragma once

#include "platform/ui/controls/control.h"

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
};

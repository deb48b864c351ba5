#include "platform/ui/controls/progress_bar.h"

ProgressBar::ProgressBar(QWidget *parent) : Control(parent)
{
    setTextVisible(false);
    setValue(0);
}

void ProgressBar::advance(int steps)
{
    setValue(int(std::clamp<qint64>(qint64(std::max(value(), minimum())) + steps, minimum(), maximum())));
}

#include "moc_progress_bar.cpp"

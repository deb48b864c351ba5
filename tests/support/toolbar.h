#pragma once

#include "sordin/toolbar/qvx_vo_toolbar.h"

// A window's toolbar as its user sees it.
namespace toolbar {

// "保存|删除||关闭": a separator is an empty place, and hidden items are left out.
QString captions(const qvx_vo_toolbar &bar);
bool isEnabled(const qvx_vo_toolbar &bar, const QString &caption);
// A real click, after which the button's event has run. It fails the test when there is no such button.
void click(qvx_vo_toolbar &bar, const QString &caption);

} // namespace toolbar

#pragma once

#include <QString>

class qvx_vo_toolbar;

// The fixed toolbar of the record edit window.
namespace edit_toolbar {

// Adds the buttons, each of which raises its event on the window.
void build(qvx_vo_toolbar &toolbar);
// Whether the button that raises the event is there and enabled.
bool offers(const qvx_vo_toolbar &toolbar, const QString &event);
void showEditing(qvx_vo_toolbar &toolbar);
void showBrowsing(qvx_vo_toolbar &toolbar, int row, int rowCount);

} // namespace edit_toolbar

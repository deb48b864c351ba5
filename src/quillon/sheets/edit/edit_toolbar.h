#pragma once

#include <QString>

class qvx_vo_toolbar;
namespace function_rights {
class Held;
}

// The fixed toolbar of the record edit window.
namespace edit_toolbar {

// Adds the buttons, each of which raises its event on the window.
void build(qvx_vo_toolbar &toolbar);
// Whether the role holds, on the list's function, a method that the form's command needs.
bool allows(const function_rights::Held &held, const QString &event);
// Hides the buttons of the commands that the role does not hold.
void withhold(qvx_vo_toolbar &toolbar, const function_rights::Held &held);
// Whether the button that raises the event is there, shown and enabled.
bool offers(const qvx_vo_toolbar &toolbar, const QString &event);
void showEditing(qvx_vo_toolbar &toolbar);
void showBrowsing(qvx_vo_toolbar &toolbar, int row, int rowCount);

} // namespace edit_toolbar

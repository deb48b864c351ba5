#pragma once

class qvx_vo_toolbar;

// The fixed toolbar of the record edit window.
namespace edit_toolbar {

// Adds the buttons, each of which raises its event on the window.
void build(qvx_vo_toolbar &toolbar);
void showEditing(qvx_vo_toolbar &toolbar);
void showBrowsing(qvx_vo_toolbar &toolbar, int row, int rowCount);

} // namespace edit_toolbar

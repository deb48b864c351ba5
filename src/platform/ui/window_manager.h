#pragma once

class QWindow;

// Requests to the window manager beyond those that Qt makes.
namespace window_manager {

// Asks that a window that is not yet shown be kept above the window it is transient for, as a modal one
// would be, although it takes no input from that window. Only X has such a request; elsewhere it does
// nothing.
void keepAboveParent(QWindow &window);

} // namespace window_manager

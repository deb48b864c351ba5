#pragma once

class QWindow;

// Requests to the window manager and the display beyond those that Qt makes.
namespace window_manager {

// Asks that a window that is not yet shown be kept above the window it is transient for, as a modal one
// would be, although it takes no input from that window. Only X has such a request; elsewhere it does
// nothing.
void keepAboveParent(QWindow &window);

// Returns once the display has carried out all that the program has asked of it so far, such as taking a
// closed window off the screen or drawing what was painted, without handling any event meanwhile. Only X
// queues such requests; elsewhere it returns at once.
void awaitDisplay();

} // namespace window_manager

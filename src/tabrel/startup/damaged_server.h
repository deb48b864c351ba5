#pragma once

// A private server that does not start because its data folder is damaged is told at the program's start,
// in the server's own words, with the way out: the folder is set aside, never deleted, a new one is made,
// and the newest backup of the whole installation is loaded into it, on the user's 是.
namespace damaged_server {

// False when the program cannot go on; the user has been told why.
bool startsOrIsMended();

} // namespace damaged_server

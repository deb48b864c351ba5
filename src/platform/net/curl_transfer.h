#pragma once

#include <QEventLoop>

#include <curl/curl.h>

// A libcurl transfer run while the program goes on handling its events, for the clients of this folder.
namespace curl_transfer {

// Before the first handle is made.
void initialise();
// Runs the easy handle's transfer to its end and gives its result. `events` says which of the program's
// events are handled meanwhile.
CURLcode perform(CURL *easy, QEventLoop::ProcessEventsFlags events = QEventLoop::AllEvents);

} // namespace curl_transfer

/*
 * Runs one libcurl transfer through a multi handle of its own, taking turns between network work
 * and the program's events until the transfer ends.
 */
#include "platform/net/curl_transfer.h"

#include <QCoreApplication>

#include <memory>

namespace curl_transfer {

void initialise()
{
    // A static is set up once, so further calls do nothing.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

CURLcode perform(CURL *easy, QEventLoop::ProcessEventsFlags events)
{
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    curl_multi_add_handle(multi.get(), easy);
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        if (running > 0) {
            // Waits at most 20 ms for the network, so events are handled often without a busy
            // loop.
            curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
            QCoreApplication::processEvents(events);
        }
    }
    // Stands if the loop breaks off before the transfer reports its end.
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    while (const CURLMsg *message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

} // namespace curl_transfer

#include "tabrel/messaging/n_ir_msgbox.h"

int n_ir_msgbox::internetdata(const QString &mobile, const http::Reply &reply)
{
    ++m_requests;
    if (reply.ok)
        return 1;
    if (m_failed.isEmpty())
        m_firstError = reply.errorText;
    m_failed << mobile;
    return -1;
}

#include "tabrel/messaging/n_ir_msgbox.h"

int n_ir_msgbox::internetdata(const QString &mobile, const http::Reply &reply)
{
    ++m_requests;
    if (reply.ok)
        return 1;
    if (reply.answerLost) {
        if (m_unknown.isEmpty())
            m_unknownReason = reply.errorText;
        m_unknown << mobile;
        return 0;
    }
    if (m_failed.isEmpty())
        m_firstError = reply.errorText;
    m_failed << mobile;
    return -1;
}

void n_ir_msgbox::notSent(const QStringList &mobiles, const QString &reason)
{
    m_unsent = mobiles;
    m_unsentReason = reason;
}

#pragma once

#include "platform/net/http_client.h"

#include <QStringList>

// Receives the gateway's replies of one sending. Their bodies are not read; what it keeps is which numbers
// did not reach the gateway, and why the first of them did not.
class n_ir_msgbox
{
public:
    int internetdata(const QString &mobile, const http::Reply &reply);

    int requests() const { return m_requests; }
    const QStringList &failedNumbers() const { return m_failed; }
    const QString &firstError() const { return m_firstError; }

private:
    int m_requests = 0;
    QStringList m_failed;
    QString m_firstError;
};

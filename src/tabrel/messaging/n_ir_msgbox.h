#pragma once

#include "platform/net/http_client.h"

#include <QStringList>

// Receives the gateway's replies of one sending. Their bodies are not read; what it keeps is which numbers
// did not reach the gateway, and why the first of them did not, which reached it without an answer coming
// back, so that nobody knows whether they went out, and which were not tried at all.
class n_ir_msgbox
{
public:
    int internetdata(const QString &mobile, const http::Reply &reply);
    void notSent(const QStringList &mobiles, const QString &reason);

    int requests() const { return m_requests; }
    const QStringList &failedNumbers() const { return m_failed; }
    const QString &firstError() const { return m_firstError; }
    const QStringList &unknownNumbers() const { return m_unknown; }
    const QString &unknownReason() const { return m_unknownReason; }
    const QStringList &unsentNumbers() const { return m_unsent; }
    const QString &unsentReason() const { return m_unsentReason; }

private:
    int m_requests = 0;
    QStringList m_failed;
    QString m_firstError;
    QStringList m_unknown;
    QString m_unknownReason;
    QStringList m_unsent;
    QString m_unsentReason;
};

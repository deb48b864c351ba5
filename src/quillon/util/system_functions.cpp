#include "quillon/util/system_functions.h"

#include "platform/report/printers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>

#include <arpa/inet.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr int echoTimeoutMs = 200;

struct Echo {
    icmphdr header;
    std::array<char, 20> payload;
};

Echo echoRequest()
{
    Echo echo{};
    echo.header.type = ICMP_ECHO;
    echo.header.un.echo.sequence = quint16(QRandomGenerator::global()->generate());
    echo.payload.fill(' ');

    quint32 sum = 0;
    for (quint16 word : std::bit_cast<std::array<quint16, sizeof(Echo) / 2>>(echo))
        sum += word;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    echo.header.checksum = quint16(~sum);
    return echo;
}

bool awaitEchoReply(int socket, bool raw, const Echo &request)
{
    const QDeadlineTimer deadline(echoTimeoutMs);
    pollfd waiting{socket, POLLIN, 0};
    while (!deadline.hasExpired() && poll(&waiting, 1, int(deadline.remainingTime())) > 0) {
        std::array<char, 256> packet;
        const ssize_t size = recv(socket, packet.data(), packet.size(), 0);
        if (size < 0)
            return false;
        if (isEchoReply(QByteArrayView(packet.data(), size), raw, request.header.un.echo.sequence))
            return true;
    }
    return false;
}

} // namespace

QString SystemFunctions::uf_directory_gettemp()
{
    return QDir::tempPath() + '/';
}

QString SystemFunctions::uf_directory_getwindows()
{
    return "/usr";
}

QString SystemFunctions::uf_directory_getsystem()
{
    return "/usr/bin";
}

QString SystemFunctions::uf_application_getlocation()
{
    return QCoreApplication::applicationDirPath() + '/';
}

QString SystemFunctions::uf_application_getfilename()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

bool SystemFunctions::uf_application_isrunning()
{
    static QLockFile lock(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/tabrel.lock");
    if (lock.isLocked())
        return false;
    lock.setStaleLockTime(0); // only the end of its process frees it
    return !lock.tryLock() && lock.error() == QLockFile::LockFailedError;
}

std::optional<QString> SystemFunctions::uf_system_getlogonname()
{
    const passwd *user = getpwuid(geteuid());
    return user ? std::optional(QString::fromLocal8Bit(user->pw_name)) : std::nullopt;
}

bool SystemFunctions::uf_system_setdatetime(const QDateTime &adt_systemdatetime)
{
    if (!adt_systemdatetime.isValid())
        return false;
    const timespec moment{adt_systemdatetime.toSecsSinceEpoch(), 0};
    return clock_settime(CLOCK_REALTIME, &moment) == 0;
}

bool SystemFunctions::uf_network_ping(const QString &as_ipaddr)
{
    sockaddr_in host{.sin_family = AF_INET};
    if (inet_pton(AF_INET, as_ipaddr.toLatin1().constData(), &host.sin_addr) != 1 ||
        host.sin_addr.s_addr == INADDR_NONE)
        return false;

    // Ordinary users may have the first kind, the superuser always has the second.
    for (const int kind : {SOCK_DGRAM, SOCK_RAW}) {
        const int channel = socket(AF_INET, kind | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (channel < 0)
            continue;
        const auto closing = qScopeGuard([channel] { close(channel); });
        const Echo request = echoRequest();
        return connect(channel, reinterpret_cast<const sockaddr *>(&host), sizeof host) == 0 &&
               send(channel, &request, sizeof request, 0) > 0 &&
               awaitEchoReply(channel, kind == SOCK_RAW, request);
    }
    return false;
}

bool SystemFunctions::uf_printer_setpapersize(quint16 ai_width, quint16 ai_height, quint16 ai_orient)
{
    using Orientation = PrintSettings::Orientation;
    return ai_orient <= int(Orientation::Portrait) &&
           printers::setPaper(
               {PrintSettings::customPaper, QSizeF(ai_width, ai_height) / 10, Orientation(ai_orient)});
}

bool isEchoReply(QByteArrayView packet, bool withIpHeader, quint16 sequence)
{
    const qsizetype start = withIpHeader && !packet.isEmpty() ? (quint8(packet.front()) & 0x0f) * 4 : 0;
    icmphdr reply;
    if (packet.size() < start + qsizetype(sizeof reply))
        return false;
    std::memcpy(&reply, packet.data() + start, sizeof reply);
    return reply.type == ICMP_ECHOREPLY && reply.code == 0 && reply.un.echo.sequence == sequence;
}

QString f_get_computername()
{
    return QSysInfo::machineHostName();
}

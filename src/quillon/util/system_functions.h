#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// The machine and the running program.
struct SystemFunctions {
    static QString uf_directory_gettemp(); // ends with "/"
    // Where the operating system, and its programs, are installed: /usr and /usr/bin.
    static QString uf_directory_getwindows();
    static QString uf_directory_getsystem();

    static QString uf_application_getlocation(); // the executable's folder, ending with "/"
    static QString uf_application_getfilename();
    // True when another process of this user asked first and still runs. The lock is a file in the
    // user's runtime folder, held until the process ends.
    static bool uf_application_isrunning();

    static std::optional<QString> uf_system_getlogonname();
    // In local time, to the second. False when the system refuses, as it does for an ordinary user.
    static bool uf_system_setdatetime(const QDateTime &adt_systemdatetime);
    // True when the dotted IPv4 address answers an ICMP echo within 200 ms.
    static bool uf_network_ping(const QString &as_ipaddr);
    // Makes a custom size, in tenths of a millimetre, the paper of the run. The orientation is 1 for
    // landscape, 2 for portrait and 0 for as the sheet is fed.
    static bool uf_printer_setpapersize(quint16 ai_width, quint16 ai_height, quint16 ai_orient);
};

// Whether a packet read from an ICMP socket is the echo reply with that sequence number, as it stands in the
// header. A raw socket's packets begin with their IP header. Error messages, such as "unreachable", and
// replies with another code are no answer, whatever they carry.
bool isEchoReply(QByteArrayView packet, bool withIpHeader, quint16 sequence);

QString f_get_computername();

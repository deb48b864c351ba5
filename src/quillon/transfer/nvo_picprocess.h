#pragma once

#include <QByteArray>
#include <QString>

// Moves the bytes of a file, such as a picture, into a blob and back.
class nvo_picprocess
{
public:
    // Empty, after a message, when the file cannot be read to its end.
    static QByteArray of_readpic(const QString &as_picname);
    // Replaces the file. With false, which an empty blob also gives, an existing file is as it was.
    [[nodiscard]] static bool of_writepic(const QString &as_picname, const QByteArray &ab_pic);
    // The passes that a transfer of this length takes in pieces of 32765 bytes, with the last, empty one.
    static int of_gettimes(qint64 al_len);
};

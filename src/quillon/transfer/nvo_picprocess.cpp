/*
 * Reads and writes whole files by their resolved path; a null name gives an empty blob without a
 * message.
 */
#include "quillon/transfer/nvo_picprocess.h"

#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"

QByteArray nvo_picprocess::of_readpic(const QString &as_picname)
{
    if (as_picname.isNull())
        return {};
    const auto content = paths::readFile(paths::resolve(as_picname));
    if (!content)
        dialogs::message("错误", "打开文件" + as_picname + "失败!");
    return content.value_or(QByteArray());
}

bool nvo_picprocess::of_writepic(const QString &as_picname, const QByteArray &ab_pic)
{
    return !ab_pic.isEmpty() && paths::writeFile(paths::resolve(as_picname), ab_pic);
}

int nvo_picprocess::of_gettimes(qint64 al_len)
{
    constexpr qint64 pieceSize = 32765;
    // Rounds up to at least one piece, then adds the empty pass: 0 bytes give 2, 32766 give 3.
    return int(std::max<qint64>(1, (al_len + pieceSize - 1) / pieceSize)) + 1;
}

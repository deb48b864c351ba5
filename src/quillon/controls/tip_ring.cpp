/*
 * Keeps a tip number within 1 to the count by wrapping it at both ends, and carries it from window
 * to window through the ini file.
 */
#include "quillon/controls/tip_ring.h"

#include "context/context.h"
#include "platform/core/ini.h"

namespace {

constexpr auto section = "app_env";

} // namespace

int TipRing::moveTo(int number)
{
    // Of nine tips, 10 gives 1 and 0 gives 9.
    m_number = number > m_count ? 1 : number < 1 ? m_count : number;
    return m_number;
}

int TipRing::moveToStored()
{
    // toInt() gives 0 for text that is no number, and moveTo() turns that into the last tip.
    return moveTo(ini::read(context().gs_inipath, section, "tips_num", "1").trimmed().toInt());
}

void TipRing::store(bool showAtStart) const
{
    ini::write(context().gs_inipath, section, "tips", showAtStart ? "1" : "0");
    ini::write(context().gs_inipath, section, "tips_num", QString::number(m_number));
}

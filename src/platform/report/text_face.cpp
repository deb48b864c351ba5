/*
 * Builds a changed copy of an installed font in memory and registers it with Qt. The regular face
 * and, where there is one, the bold face are taken apart into their tables; the character map is
 * read, thinned out and written anew, the names are replaced, and all other collected tables go
 * into the new file as they are. Font files store numbers with the high byte first, so parsing and
 * writing go through read and append. Whenever the regular face cannot be copied, the installed
 * family's name comes back, so callers can always draw with the result.
 */
#include "platform/report/text_face.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace text_face {

namespace {

// The tables that OpenType registers; a face holds some of them.
constexpr const char *knownTables[] = {
    "BASE", "CBDT", "CBLC", "CFF ", "CFF2", "COLR", "CPAL", "DSIG", "EBDT", "EBLC", "EBSC", "GDEF", "GPOS",
    "GSUB", "HVAR", "JSTF", "LTSH", "MATH", "MERG", "MVAR", "OS/2", "PCLT", "STAT", "SVG ", "VDMX", "VORG",
    "VVAR", "avar", "cmap", "cvar", "cvt ", "fpgm", "fvar", "gasp", "glyf", "gvar", "hdmx", "head", "hhea",
    "hmtx", "kern", "loca", "maxp", "meta", "name", "post", "prep", "sbix", "vhea", "vmtx"};

// How well a character stands for the ideograph glyph that it reaches, best first; none for what is no
// ideograph or radical. The unified block is what texts hold; extension A, the compatibility ideographs and
// the radicals look alike in the face and are rarely what was meant.
std::optional<int> ideographRank(quint32 character)
{
    if (character >= 0x4e00 && character <= 0x9fff)
        return 0;
    // The compatibility supplement lies inside this range and has to be left out here, or it would
    // never reach its own, lower rank below.
    if (character >= 0x20000 && character <= 0x3ffff && !(character >= 0x2f800 && character <= 0x2fa1f))
        return 1;
    if (character >= 0x3400 && character <= 0x4dbf)
        return 2;
    if ((character >= 0xf900 && character <= 0xfaff) || (character >= 0x2f800 && character <= 0x2fa1f))
        return 3;
    if (character >= 0x2e80 && character <= 0x2fdf)
        return 4;
    return std::nullopt;
}

// Takes up to four bytes, high byte first: 4e 00 gives 0x4e00. A place outside the data reads as
// 0, so a missing or cut-off table looks like one with no entries and the callers need few checks
// of their own.
quint32 read(const QByteArray &data, qsizetype at, int bytes)
{
    if (at < 0 || at + bytes > data.size())
        return 0;
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | quint8(data[at + i]);
    return value;
}

void append(QByteArray &data, quint32 value, int bytes)
{
    // Bits above the asked width are dropped; 0x409 in two bytes becomes 04 09.
    for (int i = bytes - 1; i >= 0; --i)
        data.append(char(value >> (8 * i) & 0xff));
}

using CharacterMap = std::map<quint32, quint32>; // character to glyph

CharacterMap readFormat4(const QByteArray &cmap, qsizetype at)
{
    CharacterMap result;
    // The table stores twice the number of segments.
    const int segments = int(read(cmap, at + 6, 2) / 2);
    // Four parallel arrays of two-byte values follow each other, with one unused word after the
    // first. Three segments put them at 14, 22, 28 and 34 bytes from the start of the subtable.
    const qsizetype ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                    rangeOffsets = deltas + 2 * segments;
    for (int i = 0; i < segments; ++i) {
        const quint32 start = read(cmap, starts + 2 * i, 2), end = read(cmap, ends + 2 * i, 2);
        const quint32 delta = read(cmap, deltas + 2 * i, 2);
        const quint32 rangeOffset = read(cmap, rangeOffsets + 2 * i, 2);
        // The value 0xffff only closes the list of segments and is no character.
        for (quint32 character = start; character <= end && character < 0xffff; ++character) {
            quint32 glyph = character;
            if (rangeOffset != 0) {
                // The offset counts in bytes from the place where it is stored itself, hence the
                // position of entry i in the sum.
                glyph = read(cmap, rangeOffsets + 2 * i + rangeOffset + 2 * (character - start), 2);
                // Zero means no glyph here; adding the delta would turn it into a wrong one.
                if (glyph == 0)
                    continue;
            }
            // The sum wraps at 16 bits, which is how a delta can lower a number: 0x4e00 with delta
            // 0xb300 gives 0x10100, so glyph 0x100.
            if (const quint32 mapped = (glyph + delta) & 0xffff; mapped != 0)
                result[character] = mapped;
        }
    }
    return result;
}

CharacterMap readFormat12(const QByteArray &cmap, qsizetype at)
{
    CharacterMap result;
    const quint32 groups = read(cmap, at + 12, 4);
    // The count comes from the file, so the loop also stops at the last group of 12 bytes that
    // fits in the data. The limit on the end below keeps a broken group from running through all
    // 32-bit values.
    for (quint32 i = 0; i < groups && at + 16 + 12 * qsizetype(i) + 12 <= cmap.size(); ++i) {
        const qsizetype group = at + 16 + 12 * qsizetype(i);
        const quint32 start = read(cmap, group, 4),
                      end = std::min<quint32>(read(cmap, group + 4, 4), 0x10ffff);
        for (quint32 character = start, glyph = read(cmap, group + 8, 4); character <= end;
             ++character, ++glyph)
            result[character] = glyph;
    }
    return result;
}

struct Cmap {
    CharacterMap characters;
    // Can be moved to another place in the table unchanged, since its offsets count from its own
    // start.
    QByteArray variations; // the format 14 subtable, as it stands
};

// The face's Unicode map, from its fullest subtable.
std::optional<Cmap> readCmap(const QByteArray &cmap)
{
    std::optional<qsizetype> format4, format12;
    Cmap result;
    for (quint32 i = 0, count = read(cmap, 2, 2); i < count; ++i) {
        const quint32 platform = read(cmap, 4 + 8 * i, 2), encoding = read(cmap, 6 + 8 * i, 2);
        const qsizetype at = read(cmap, 8 + 8 * i, 4);
        // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 covers the basic plane
        // and 10 all of Unicode. If several records qualify for one format, the last one counts.
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        const quint32 format = read(cmap, at, 2);
        if (unicode && format == 12)
            format12 = at;
        else if (unicode && format == 4)
            format4 = at;
        else if (platform == 0 && encoding == 5 && format == 14)
            result.variations = cmap.mid(at, read(cmap, at + 2, 4));
    }
    // Format 12 comes first because format 4 cannot hold characters above 0xffff.
    if (format12)
        result.characters = readFormat12(cmap, *format12);
    else if (format4)
        result.characters = readFormat4(cmap, *format4);
    else
        return std::nullopt;
    return result;
}

// A format 12 subtable for every character, and the variation sequences.
QByteArray writeCmap(const Cmap &cmap)
{
    // Each group holds the first character, the last character and the glyph of the first. A
    // character joins the last group only if both it and its glyph follow on: 0x4e00 to 10, 0x4e01
    // to 11 and 0x4e03 to 13 make two groups. The map's ascending order also gives the sorted
    // groups that the format demands.
    std::vector<std::array<quint32, 3>> groups;
    for (const auto &[character, glyph] : cmap.characters) {
        if (!groups.empty() && groups.back()[1] + 1 == character &&
            groups.back()[2] + (character - groups.back()[0]) == glyph)
            groups.back()[1] = character;
        else
            groups.push_back({character, character, glyph});
    }
    const bool variations = !cmap.variations.isEmpty();
    const int subtables = variations ? 3 : 2;
    // Offsets count from the start of the table. With variations and two groups the main subtable
    // starts at 28, is 40 bytes long, and the variations follow at 68.
    const quint32 mainAt = 4 + 8 * subtables, mainLength = 16 + 12 * quint32(groups.size());
    QByteArray result;
    append(result, 0, 2);
    append(result, subtables, 2);
    const auto record = [&result](quint32 platform, quint32 encoding, quint32 at) {
        append(result, platform, 2);
        append(result, encoding, 2);
        append(result, at, 4);
    };
    // Records must be sorted by platform, then encoding. The first and the last share one
    // subtable.
    record(0, 4, mainAt);
    if (variations)
        record(0, 5, mainAt + mainLength);
    record(3, 10, mainAt);
    append(result, 12, 2);
    append(result, 0, 2);
    append(result, mainLength, 4);
    append(result, 0, 4);
    append(result, quint32(groups.size()), 4);
    for (const auto &group : groups) {
        for (const quint32 value : group)
            append(result, value, 4);
    }
    return result + cmap.variations;
}

// The English name of that number, as Windows records it; empty when there is none.
QString englishName(const QByteArray &name, int id)
{
    const qsizetype strings = read(name, 4, 2);
    for (quint32 i = 0, count = read(name, 2, 2); i < count; ++i) {
        const qsizetype at = 6 + 12 * i;
        // Platform 3 with encoding 1 stores UTF-16, and 0x409 is American English; the first match
        // is taken.
        if (read(name, at, 2) != 3 || read(name, at + 2, 2) != 1 || read(name, at + 4, 2) != 0x409 ||
            read(name, at + 6, 2) != quint32(id))
            continue;
        const QByteArray text = name.mid(strings + read(name, at + 10, 2), read(name, at + 8, 2));
        QString result;
        for (qsizetype c = 0; c + 1 < text.size(); c += 2)
            result += QChar(char16_t(read(text, c, 2)));
        return result;
    }
    return {};
}

// Our family's names, with the copyright and the licence of the face it is made from.
QByteArray writeName(const QByteArray &original, const QString &family, bool bold)
{
    QString style = englishName(original, 2);
    if (style.isEmpty())
        style = bold ? "Bold" : "Regular";
    // PostScript names allow no spaces and at most 63 characters; "Some Sans" in "Regular" becomes
    // "SomeSans-Regular".
    QString postscript = QString(family + "-" + style).remove(QRegularExpression("[^A-Za-z0-9-]")).left(63);
    // The numbers must ascend, as readers expect sorted records. Texts that the original lacks are
    // skipped below, so the count is taken in the loop.
    const std::vector<std::pair<int, QString>> names = {{0, englishName(original, 0)},
                                                        {1, family},
                                                        {2, style},
                                                        {3, postscript},
                                                        {4, family + " " + style},
                                                        {6, postscript},
                                                        {13, englishName(original, 13)},
                                                        {14, englishName(original, 14)}};
    QByteArray records, strings;
    int count = 0;
    for (const auto &[id, text] : names) {
        if (text.isEmpty())
            continue;
        ++count;
        append(records, 3, 2);
        append(records, 1, 2);
        append(records, 0x409, 2);
        append(records, id, 2);
        append(records, quint32(text.size() * 2), 2);
        // Has to be written before the text is appended, while the size of the strings is still
        // where this one starts.
        append(records, quint32(strings.size()), 2);
        for (const QChar c : text)
            append(strings, c.unicode(), 2);
    }
    QByteArray result;
    append(result, 0, 2);
    append(result, count, 2);
    append(result, 6 + 12 * count, 2);
    return result + records + strings;
}

// Of the data padded to whole 32-bit words.
quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    const char *bytes = data.constData();
    const qsizetype whole = data.size() / 4 * 4;
    for (qsizetype at = 0; at < whole; at += 4)
        sum += qFromBigEndian<quint32>(bytes + at);
    // Left-over bytes fill a word from the top, as if zeros followed: ab cd adds 0xabcd0000.
    for (qsizetype at = whole; at < data.size(); ++at)
        sum += quint32(quint8(bytes[at])) << (8 * (3 - at % 4));
    return sum;
}

// A face file of these tables, in the order that readers look them up by.
QByteArray writeFace(std::map<QByteArray, QByteArray> tables)
{
    const bool outlinesInCff = tables.contains("CFF ") || tables.contains("CFF2");
    // The sums must be taken with this field of the head table at zero; its real value depends on
    // the whole file and is put in at the end.
    if (tables.contains("head"))
        tables["head"].replace(8, 4, QByteArray(4, '\0'));
    const auto count = quint32(tables.size());
    int power = 0;
    // Finds the largest power of two within the count, for the fields that help readers search the
    // directory by halves. With 20 tables the power is 4, the range 256 and the rest 320 - 256 =
    // 64.
    while ((2u << power) <= count)
        ++power;
    QByteArray header;
    append(header, outlinesInCff ? 0x4f54544f : 0x00010000, 4);
    append(header, count, 2);
    append(header, 16u << power, 2);
    append(header, quint32(power), 2);
    append(header, count * 16 - (16u << power), 2);
    qsizetype at = header.size() + 16 * qsizetype(count), headAt = -1;
    quint32 sum = 0;
    for (const auto &[tag, table] : tables) {
        if (tag == "head")
            headAt = at;
        const quint32 tableSum = checksum(table);
        sum += tableSum;
        header += tag;
        append(header, tableSum, 4);
        append(header, quint32(at), 4);
        // The directory records the true length, while the next table starts at a multiple of
        // four: after 10 bytes the position moves on by 12.
        append(header, quint32(table.size()), 4);
        at += (table.size() + 3) / 4 * 4;
    }
    // Tables start on whole words and are padded with zeros, so the sums of the parts add up to
    // the sum of the file.
    sum += checksum(header);
    QByteArray result;
    result.reserve(at);
    result += header;
    for (const auto &[tag, table] : tables) {
        result += table;
        result.append((4 - result.size() % 4) % 4, '\0');
    }
    if (headAt >= 0) {
        QByteArray adjustment;
        // Brings the sum over the finished file to the constant that the format prescribes; the
        // subtraction may wrap.
        append(adjustment, 0xb1b0afba - sum, 4);
        result.replace(headAt + 8, 4, adjustment);
    }
    return result;
}

std::map<QByteArray, QByteArray> tablesOf(const QRawFont &face)
{
    std::map<QByteArray, QByteArray> tables;
    // QRawFont hands out a table only by its tag, so the known ones are tried in turn. A table
    // that is not listed does not get into the copy.
    for (const char *tag : knownTables) {
        if (QByteArray table = face.fontTable(tag); !table.isEmpty())
            tables.emplace(tag, std::move(table));
    }
    return tables;
}

quint32 weightClass(const QRawFont &face)
{
    // The weight is the 16-bit number at byte 4, such as 400 for regular and 700 for bold; 0
    // without the table.
    return read(face.fontTable("OS/2"), 4, 2);
}

// Leaves each ideograph glyph reached by one character only, the one that ranks best (the lowest of
// those); gives how many were taken away.
qsizetype keepOneCharacterPerGlyph(CharacterMap &characters)
{
    // The choice needs a pass of its own, because the best character may come after worse ones: ⾦
    // (0x2fa6, rank 4) is met first and then gives way to 金 (0x91d1, rank 0).
    std::map<quint32, std::pair<int, quint32>> best; // glyph to the rank and character kept
    for (const auto &[character, glyph] : characters) {
        const std::optional<int> rank = ideographRank(character);
        if (!rank)
            continue;
        const auto found = best.find(glyph);
        // Characters come in ascending order, so the strict comparison leaves the lowest one in
        // place when ranks are equal.
        if (found == best.end() || *rank < found->second.first)
            best[glyph] = {*rank, character};
    }
    // Characters without a rank stay even if they share a glyph, and so does a radical that is the
    // only one to reach its glyph.
    return std::erase_if(characters, [&best](const auto &entry) {
        const auto found = best.find(entry.second);
        return ideographRank(entry.first) && found != best.end() && found->second.second != entry.first;
    });
}

// Registers the face, each ideograph glyph under one character, as `family`; false where no glyph had more
// or it cannot be read.
bool registerCopy(const QRawFont &face, const QString &family, bool bold)
{
    std::optional<Cmap> cmap = readCmap(face.fontTable("cmap"));
    if (!cmap || keepOneCharacterPerGlyph(cmap->characters) == 0)
        return false;
    std::map<QByteArray, QByteArray> tables = tablesOf(face);
    tables["cmap"] = writeCmap(*cmap);
    tables["name"] = writeName(tables["name"], family, bold);
    const int id = QFontDatabase::addApplicationFontFromData(writeFace(std::move(tables)));
    // Qt may accept the data and yet list it under another name; drawing in `family` would then
    // silently fall back to some other font.
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
}

QString makeCopy(const QString &installed)
{
    if (!QFontDatabase::hasFamily(installed))
        return installed;
    QFont wanted(installed);
    const QRawFont regular = QRawFont::fromFont(wanted);
    wanted.setBold(true);
    // Qt answers with the nearest face it has, which can be the regular one again or one of
    // another family. The checks on name and weight below keep such a face from being registered
    // as bold.
    const QRawFont bold = QRawFont::fromFont(wanted);
    if (!regular.isValid() || regular.familyName() != installed)
        return installed;
    // The copy needs a name of its own so that Qt can tell it from the installed family, which
    // stays available.
    const QString family = "Tabrel " + installed;
    if (!registerCopy(regular, family, false))
        return installed;
    // Where there is no bold face, Qt makes the copy bold as it would the installed one.
    if (bold.isValid() && bold.familyName() == installed && weightClass(bold) > weightClass(regular))
        registerCopy(bold, family, true);
    return family;
}

} // namespace

QString familyFor(const QString &installed)
{
    // Holds failures too, as the installed name itself, so each family is examined and registered
    // no more than once while the program runs.
    static std::map<QString, QString> made;
    auto found = made.find(installed);
    if (found == made.end())
        found = made.emplace(installed, makeCopy(installed)).first;
    return found->second;
}

} // namespace text_face

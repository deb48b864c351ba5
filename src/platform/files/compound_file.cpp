/*
 * Wraps one stream in a new compound file and finds a stream by name in an existing one. For
 * writing, Layout first settles how many sectors each part takes, and the parts must then be
 * appended in exactly that order, since the sector numbers follow from it. For reading, sectorsOf
 * gathers the allocation table, which then leads through the directory to the stream. Short
 * streams take a second step, with the root's stream cut into small sectors of its own.
 */
#include "platform/files/compound_file.h"

#include "platform/core/encodings.h"
#include "platform/files/bytes.h"

namespace files {
namespace {

constexpr char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr quint32 indexSector = 0xFFFFFFFC;
constexpr quint32 tableSector = 0xFFFFFFFD;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 unused = 0xFFFFFFFF;
constexpr quint32 sectorSize = 512;
constexpr quint32 perSector = sectorSize / 4;
constexpr quint32 headerSlots = 109; // sectors of the allocation table that the header itself lists
constexpr quint32 entrySize = 128;
constexpr quint32 miniSectorSize = 64;
constexpr quint32 miniStreamLimit = 4096; // shorter streams lie within the root's stream

enum EntryType : quint8 { Empty = 0, Stream = 2, Root = 5 };

// Rounds up: 4097 bytes in sectors of 512 make 9.
quint32 divideUp(quint32 count, quint32 by)
{
    return (count + by - 1) / by;
}

// The stream comes first, then the directory, the allocation table, and the index of that table.
struct Layout {
    quint32 directory;
    quint32 tableSectors = 1;
    quint32 indexSectors = 0;

    explicit Layout(quint32 streamSectors) : directory(streamSectors)
    {
        // The table has an entry for its own sectors and those of the index too, so growing it can
        // call for more. 127 stream sectors, the directory and one table sector make 129, which is
        // more than 128 entries, so a second table sector is added.
        while (tableSectors * perSector < end()) {
            ++tableSectors;
            // The last entry of an index sector links to the next one, which leaves 127 for table
            // sectors.
            indexSectors =
                tableSectors > headerSlots ? divideUp(tableSectors - headerSlots, perSector - 1) : 0;
        }
    }
    quint32 table() const { return directory + 1; }
    quint32 index() const { return table() + tableSectors; }
    quint32 end() const { return index() + indexSectors; }
    quint32 tableSlot(quint32 slot) const { return slot < tableSectors ? table() + slot : unused; }

    quint32 successor(quint32 sector) const
    {
        // The stream's sectors run in sequence up to the one before the directory; the directory
        // is a chain of a single sector.
        if (sector < table())
            return sector + 1 < directory ? sector + 1 : endOfChain;
        return sector < index() ? tableSector : sector < end() ? indexSector : unused;
    }
};

// The fields fill exactly one sector, 8 + 16 + 10 + 10 + 32 + 109 * 4 = 512 bytes, so that sector
// 0 starts right behind them.
void putHeader(QByteArray &file, const Layout &layout)
{
    file.append(signature).append(16, '\0');
    put<quint16, quint16, quint16, quint16, quint16>(file, 0x3E, 3, 0xFFFE, 9, 6); // version, sector sizes
    file.append(10, '\0');
    put(file, layout.tableSectors, layout.directory, quint32(0), miniStreamLimit, endOfChain, quint32(0),
        layout.indexSectors ? layout.index() : endOfChain, layout.indexSectors);
    for (quint32 slot = 0; slot < headerSlots; ++slot)
        put(file, layout.tableSlot(slot));
}

void putEntry(QByteArray &file, const QString &name, EntryType type, quint32 start, quint64 size)
{
    const QByteArray encoded = encodings::encode(name, encodings::Encoding::Utf16Le);
    const bool used = type != Empty;
    // The name may have at most 31 UTF-16 units, as its length counts a closing zero and
    // leftJustified does not cut a longer one.
    file.append(encoded.leftJustified(64, '\0'));
    // The root names entry 1 as its child, so the stream's entry must directly follow the root's.
    put(file, quint16(used ? encoded.size() + 2 : 0), quint8(type), quint8(used), unused, unused,
        type == Root ? quint32(1) : unused);
    file.append(36, '\0');
    put(file, start, size);
}

// Sectors that a table links into chains.
struct Sectors {
    QByteArrayView bytes;
    qint64 size;
    QByteArray table;

    QByteArrayView at(quint32 sector) const
    {
        const qint64 start = sector * size;
        // The last sector may be cut short. A start beyond the end gives a negative size, which
        // slice rejects.
        return slice(bytes, start, std::min(size, bytes.size() - start));
    }

    QByteArray chain(quint32 first) const
    {
        QByteArray content;
        // Numbers from indexSector upward are marks, not sectors, and end the chain.
        for (quint32 sector = first; sector < indexSector; sector = get<quint32>(table, sector * 4LL)) {
            // A chain that runs in a circle would never end, so it may not grow beyond the file.
            // An empty sector is refused because it would not add to that growth.
            if (content.size() >= bytes.size() || at(sector).isEmpty())
                throw FileError::damaged();
            content.append(at(sector));
        }
        return content;
    }
};

Sectors sectorsOf(const QByteArray &file)
{
    const qint64 size = get<quint16>(file, 30) == 12 ? 4096 : sectorSize;
    // The header takes up a whole sector, whatever the sector size, so sector 0 begins after size
    // bytes.
    Sectors sectors{slice(file, size, file.size() - size), size, {}};
    const qint64 tableSectors = get<quint32>(file, 44);
    if (tableSectors * size > file.size())
        throw FileError::damaged();

    QByteArray index = slice(file, 76, headerSlots * 4).toByteArray();
    // The header gives the first 109 table sectors; each index sector adds the rest of its entries
    // and ends with the number of the next.
    for (quint32 next = get<quint32>(file, 68); index.size() < tableSectors * 4;) {
        index.append(slice(sectors.at(next), 0, size - 4));
        next = get<quint32>(sectors.at(next), size - 4);
    }
    for (qint64 slot = 0; slot < tableSectors; ++slot)
        sectors.table.append(sectors.at(get<quint32>(index, slot * 4)));
    return sectors;
}

} // namespace

bool isCompoundFile(const QByteArray &bytes)
{
    return bytes.startsWith(signature);
}

QByteArray toCompoundFile(const QString &streamName, QByteArray stream)
{
    // Padding spares us the mini stream.
    const Layout layout(divideUp(std::max<quint32>(stream.size(), miniStreamLimit), sectorSize));
    // From here on the size is the padded one and is also what the directory records: 10 bytes are
    // read back as 4096, with zeros at the end.
    stream.append(qsizetype(layout.directory) * sectorSize - stream.size(), '\0');

    QByteArray file;
    file.reserve((qsizetype(layout.end()) + 1) * sectorSize);
    putHeader(file, layout);
    file.append(stream);
    putEntry(file, "Root Entry", Root, endOfChain, 0);
    putEntry(file, streamName, Stream, 0, stream.size());
    // Four entries of 128 bytes fill the directory's only sector.
    putEntry(file, {}, Empty, 0, 0);
    putEntry(file, {}, Empty, 0, 0);
    // Runs to the end of the last table sector, so entries without a sector are marked unused.
    for (quint32 sector = 0; sector < layout.tableSectors * perSector; ++sector)
        put(file, layout.successor(sector));
    // slot carries on from the header's 109 entries and across index sectors; past the last table
    // sector it yields unused.
    for (quint32 sector = layout.index(), slot = headerSlots; sector < layout.end(); ++sector) {
        for (quint32 i = 1; i < perSector; ++i)
            put(file, layout.tableSlot(slot++));
        put(file, sector + 1 < layout.end() ? sector + 1 : endOfChain);
    }
    return file;
}

QByteArray compoundStream(const QByteArray &file, const QString &streamName)
{
    constexpr int nameLengthAt = 64, startAt = 116, sizeAt = 120;
    const Sectors sectors = sectorsOf(file);
    const QByteArray directory = sectors.chain(get<quint32>(file, 48));
    const QByteArray name = encodings::encode(streamName, encodings::Encoding::Utf16Le);

    for (qint64 at = 0; at < directory.size(); at += entrySize) {
        const QByteArrayView entry = slice(directory, at, entrySize);
        // The length settles what the prefix leaves open, or a search for "Book" would also accept
        // "Book2".
        if (!entry.startsWith(name) || get<quint16>(entry, nameLengthAt) != name.size() + 2)
            continue;
        const quint32 start = get<quint32>(entry, startAt);
        const quint32 size = get<quint32>(entry, sizeAt);
        if (size >= miniStreamLimit)
            return slice(sectors.chain(start), 0, size).toByteArray();
        // The root is the first entry, so its start lies at startAt of the directory itself. root
        // must outlive mini, which only views its bytes.
        const QByteArray root = sectors.chain(get<quint32>(directory, startAt));
        const Sectors mini{root, miniSectorSize, sectors.chain(get<quint32>(file, 60))};
        return slice(mini.chain(start), 0, size).toByteArray();
    }
    // A missing stream gives the same empty result as a stream without content; damage throws
    // instead.
    return {};
}

} // namespace files

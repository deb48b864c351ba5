#include "quillon/util/phrase_dictionary.h"

#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Debian's package pinyin-database. Table py_phrase_N holds the words of N + 1 characters with their
// frequency and, for each character k, the ids of its initial (sk) and final (yk).
constexpr auto installedPath = "/usr/share/pinyin-database/main.db";
constexpr int longestWord = PhraseDictionary::longestWord;

// Id 0 is a syllable without initial consonant, spelled by its final: a..ao, e..er, o..ou.
QChar letterOf(int initialId, int finalId)
{
    constexpr char initials[] = "?BCCDFGHJKLMNPQRSSTWXYZZ";
    if (initialId > 0 && initialId < int(sizeof initials) - 1)
        return QChar(initials[initialId]);
    if (initialId != 0)
        return {};
    if (finalId >= 24 && finalId <= 28)
        return u'A';
    if (finalId >= 29 && finalId <= 33)
        return u'E';
    if (finalId >= 44 && finalId <= 46)
        return u'O';
    return {};
}

struct Statement {
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// A syllable by its initial and final ids, and how common it is for the character that has it.
struct Reading {
    int initialId = 0;
    int finalId = 0;
    int frequency = -1;
};

// The dictionary gives many words two readings of the same frequency (重启 with chóng and with zhòng). Of
// those, the one that the longer words beginning with the word prefer wins (重启动, 重启电脑 read chóng):
// that is how the word itself reads. Where they do not tell, the one whose characters take their own most
// frequent readings, the first character first (沈万三 with wàn, not mò); the syllable ids decide the rest,
// so that the choice never rests on the order of the table's rows.
struct Candidate {
    int frequency = 0;
    int longerWords = 0; // that read the word so more often than in the other tied readings
    QList<int> characterFrequencies;
    QList<int> ids;
    QString initials;

    bool beats(const Candidate &other) const
    {
        if (frequency != other.frequency)
            return frequency > other.frequency;
        if (longerWords != other.longerWords)
            return longerWords > other.longerWords;
        if (characterFrequencies != other.characterFrequencies)
            return characterFrequencies > other.characterFrequencies;
        return ids < other.ids;
    }
};

} // namespace

struct PhraseDictionary::Data {
    sqlite3 *db = nullptr;
    // The readings of each character: a word is looked up by them, as the tables are indexed by readings
    // and not by text.
    QHash<char32_t, QList<Reading>> readings;
    Statement lookups[longestWord + 1];
    // The longer words of each length that begin with a word's first two syllables and characters.
    Statement beginnings[longestWord + 1];
    mutable QHash<QString, std::pair<QString, int>> known;

    ~Data() { sqlite3_close_v2(db); } // once its statements are finalized too
    bool prepare(Statement &statement, const QByteArray &sql) const
    {
        return sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.handle, nullptr) ==
               SQLITE_OK;
    }
    std::pair<QString, int> lookUp(const QString &word) const;
    QHash<QString, int> longerWords(const QString &word, const QList<int> &ids) const;
    void preferWhatLongerWordsRead(const QString &word, std::vector<Candidate> &tied) const;
    int frequencyOf(char32_t character, int initialId, int finalId) const
    {
        for (const Reading &reading : readings.value(character)) {
            if (reading.initialId == initialId && reading.finalId == finalId)
                return reading.frequency;
        }
        return -1;
    }
};

const PhraseDictionary &PhraseDictionary::instance()
{
    static const PhraseDictionary dictionary(installedPath);
    return dictionary;
}

PhraseDictionary::PhraseDictionary(const QString &path) : m(std::make_unique<Data>())
{
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    if (!QFile::exists(path) ||
        sqlite3_open_v2(uri.constData(), &m->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
        std::fprintf(stderr,
                     "The phrase dictionary %s cannot be read: words take the readings of their characters\n",
                     qPrintable(path));
        sqlite3_close(m->db);
        m->db = nullptr;
        return;
    }
    Statement characters;
    if (m->prepare(characters, "select phrase, s0, y0, max(freq) from py_phrase_0 group by phrase, s0, y0 "
                               "order by phrase, max(freq) desc, s0, y0")) {
        while (sqlite3_step(characters.handle) == SQLITE_ROW) {
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(characters.handle, 0)));
            const QList<uint> codes = text.toUcs4();
            if (codes.size() == 1)
                m->readings[codes.front()] +=
                    {sqlite3_column_int(characters.handle, 1), sqlite3_column_int(characters.handle, 2),
                     sqlite3_column_int(characters.handle, 3)};
        }
    }
    for (int length = 2; length <= longestWord; ++length) {
        QByteArray sql = "select freq";
        for (int k = 0; k < length; ++k)
            sql += QByteArray(", s%1, y%1").replace("%1", QByteArray::number(k));
        sql += " from py_phrase_" + QByteArray::number(length - 1) +
               " where s0 = ?1 and y0 = ?2 and s1 = ?3 and y1 = ?4 and phrase = ?5";
        m->prepare(m->lookups[length], sql);
        if (length < 3)
            continue;
        QByteArray beginning = "select phrase, freq";
        for (int k = 0; k < length; ++k)
            beginning += QByteArray(", s%1, y%1").replace("%1", QByteArray::number(k));
        beginning += " from py_phrase_" + QByteArray::number(length - 1) +
                     " where s0 = ?1 and y0 = ?2 and s1 = ?3 and y1 = ?4 and substr(phrase, 1, ?5) = ?6";
        m->prepare(m->beginnings[length], beginning);
    }
}

PhraseDictionary::~PhraseDictionary() = default;

bool PhraseDictionary::isOpen() const
{
    return m->db != nullptr;
}

std::pair<QString, int> PhraseDictionary::Data::lookUp(const QString &word) const
{
    const QList<uint> characters = word.toUcs4();
    const qsizetype length = characters.size();
    if (!db || length < 2 || length > longestWord || !lookups[length].handle)
        return {};
    sqlite3_stmt *statement = lookups[length].handle;
    const QByteArray text = word.toUtf8();
    std::vector<Candidate> readable;
    for (const Reading &first : readings.value(characters[0])) {
        for (const Reading &second : readings.value(characters[1])) {
            sqlite3_reset(statement);
            sqlite3_bind_int(statement, 1, first.initialId);
            sqlite3_bind_int(statement, 2, first.finalId);
            sqlite3_bind_int(statement, 3, second.initialId);
            sqlite3_bind_int(statement, 4, second.finalId);
            sqlite3_bind_text(statement, 5, text.constData(), int(text.size()), SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Candidate candidate{sqlite3_column_int(statement, 0)};
                for (int k = 0; k < length; ++k) {
                    const int initialId = sqlite3_column_int(statement, 1 + 2 * k);
                    const int finalId = sqlite3_column_int(statement, 2 + 2 * k);
                    if (const QChar letter = letterOf(initialId, finalId); !letter.isNull())
                        candidate.initials += letter;
                    candidate.characterFrequencies << frequencyOf(characters[k], initialId, finalId);
                    candidate.ids << initialId << finalId;
                }
                if (candidate.initials.size() == length)
                    readable.push_back(std::move(candidate));
            }
        }
    }
    sqlite3_reset(statement);
    if (readable.empty())
        return {};
    const int most = std::ranges::max(readable, {}, &Candidate::frequency).frequency;
    std::erase_if(readable, [most](const Candidate &candidate) { return candidate.frequency < most; });
    if (readable.size() > 1)
        preferWhatLongerWordsRead(word, readable);
    const Candidate &best = *std::ranges::max_element(
        readable, [](const Candidate &a, const Candidate &b) { return b.beats(a); });
    return {best.initials, best.frequency};
}

// The longer words that begin with the word read as the ids say, each with its frequency in that reading.
QHash<QString, int> PhraseDictionary::Data::longerWords(const QString &word, const QList<int> &ids) const
{
    QHash<QString, int> found;
    const qsizetype length = word.toUcs4().size();
    const QByteArray text = word.toUtf8();
    for (qsizetype longer = length + 1; longer <= longestWord; ++longer) {
        sqlite3_stmt *statement = beginnings[longer].handle;
        if (!statement)
            continue;
        sqlite3_reset(statement);
        for (int k = 0; k < 4; ++k)
            sqlite3_bind_int(statement, k + 1, ids[k]);
        sqlite3_bind_int(statement, 5, int(length));
        sqlite3_bind_text(statement, 6, text.constData(), int(text.size()), SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            bool readsSo = true;
            for (int k = 4; k < ids.size() && readsSo; ++k)
                readsSo = sqlite3_column_int(statement, 2 + k) == ids[k];
            if (!readsSo)
                continue;
            const QString phrase =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            int &frequency = found[phrase];
            frequency = std::max(frequency, sqlite3_column_int(statement, 1));
        }
        sqlite3_reset(statement);
    }
    return found;
}

// Each tied reading counts the longer words that read the word so more often than in any other.
void PhraseDictionary::Data::preferWhatLongerWordsRead(const QString &word,
                                                       std::vector<Candidate> &tied) const
{
    std::vector<QHash<QString, int>> longer;
    for (const Candidate &candidate : tied)
        longer.push_back(longerWords(word, candidate.ids));
    for (size_t one = 0; one < tied.size(); ++one) {
        for (auto phrase = longer[one].cbegin(); phrase != longer[one].cend(); ++phrase) {
            bool oftener = true;
            for (size_t other = 0; other < tied.size() && oftener; ++other)
                oftener = other == one || longer[other].value(phrase.key(), -1) < phrase.value();
            tied[one].longerWords += oftener ? 1 : 0;
        }
    }
}

QString PhraseDictionary::initials(QStringView word, int *frequency) const
{
    const QString key = word.toString();
    auto found = m->known.constFind(key);
    if (found == m->known.cend())
        found = m->known.insert(key, m->lookUp(key));
    if (frequency)
        *frequency = found->second;
    return found->first;
}

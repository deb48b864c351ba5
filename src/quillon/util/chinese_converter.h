#pragma once

#include <QString>

// Simplified and traditional characters, word by word, through OpenCC and its installed configurations.
// Opening one reads its dictionaries, so keep it in a static.
class ChineseConverter
{
public:
    // A configuration file of the OpenCC data, such as "s2tw.json".
    explicit ChineseConverter(const char *configuration);
    ~ChineseConverter();
    ChineseConverter(const ChineseConverter &) = delete;
    ChineseConverter &operator=(const ChineseConverter &) = delete;

    // The text keeps its number of characters: where a word would change its length, its characters
    // are converted one by one, and one that would still change stays as it was.
    QString operator()(const QString &text) const;

private:
    QString convert(const QString &text) const;

    void *m_handle;
};

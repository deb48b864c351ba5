#pragma once

#include <QString>

#include <unicode/translit.h>

#include <memory>

// One of ICU's text transforms. Making one is slow, so keep it in a static.
class Transliterator
{
public:
    explicit Transliterator(const char *id);
    QString operator()(const QString &text) const;

private:
    std::unique_ptr<icu::Transliterator> m_transform;
};

#pragma once

#include "platform/report/printers.h"

#include <QTemporaryDir>

// Stands in for the system's printers while it lives. Each job becomes a PDF file, which support/pdf.h
// reads, and the set-up dialog is confirmed without being shown.
class ScriptedPrinter : public printers::Service
{
public:
    struct Job {
        QString printer;
        QString file;
    };

    ScriptedPrinter();
    ScriptedPrinter(const ScriptedPrinter &) = delete;
    ~ScriptedPrinter() override;

    QStringList names = {"前台打印机", "仓库打印机"}; // the first is the default
    std::optional<bool> setUpAnswer = true;           // nothing: the real dialog opens
    bool succeeds = true;

    int setUpCount = 0;
    QList<Job> jobs;

private:
    QStringList installed() override { return names; }
    std::unique_ptr<QPrinter> open(const QString &name) override;
    std::optional<bool> answerSetUp() override;

    QTemporaryDir m_folder;
};

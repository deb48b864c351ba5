/*
 * Loads each definition built into the program and checks that its expressions compile and that
 * its drop-down lists exist. Expressions are compiled against a row store that has been given the
 * definition, so a reference to a column it does not have shows up here. Failures do not stop the
 * loop, so one run reports the faults of all definitions.
 */
#include "platform/data/row_store.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QStringList expressionsOf(const Definition &definition)
{
    QStringList texts{definition.filter, definition.detailColor.expression};
    for (const Group &group : definition.groups)
        texts += group.by;
    for (const Column &column : definition.columns)
        texts += column.validation;
    for (const Element &e : definition.elements) {
        texts += QStringList{e.expression,
                             e.visible.expression,
                             e.protect.expression,
                             e.color.expression,
                             e.background.expression,
                             e.font.height.expression,
                             e.font.weight.expression};
    }
    // Properties without an expression leave empty texts here, which are not meant to be compiled.
    texts.removeAll(QString());
    return texts;
}

void checkExpressions(const Definition &definition)
{
    RowStore store;
    // The definition must be set first, because source() is what the expressions are compiled
    // against.
    store.setDefinition(definition);
    Expression::Error error;
    for (const QString &text : expressionsOf(definition)) {
        EXPECT_TRUE(Expression::compile(text, store.source(), {}, &error))
            << qPrintable(text + ": " + error.message);
    }
    EXPECT_TRUE(compileSort(definition.sort, store.source(), &error))
        << qPrintable(definition.sort + ": " + error.message);
}

void checkDropDownLists(const Definition &definition)
{
    for (const Element &element : definition.elements) {
        if (element.edit.kind != EditStyle::Kind::DropDown)
            continue;
        const auto list = Definition::load(element.edit.list);
        // columnNumber() counts from 1 and gives 0 for an unknown name, hence the test for more
        // than 0.
        EXPECT_TRUE(list && list->columnNumber(element.edit.displayColumn) > 0 &&
                    list->columnNumber(element.edit.dataColumn) > 0)
            << qPrintable(element.name + ": the list " + element.edit.list +
                          " or one of its columns is missing");
    }
}

TEST(CompiledDefinitions, AllLoadAndWhatTheyReferToExists)
{
    const QFileInfoList files = QDir(":/definitions").entryInfoList();
    // Without this an empty resource folder would let the test pass with nothing checked.
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo &file : files) {
        SCOPED_TRACE(qPrintable(file.fileName()));
        QString error;
        const auto definition = Definition::load(file.completeBaseName(), &error);
        EXPECT_TRUE(definition) << qPrintable(error);
        // EXPECT_TRUE does not leave the test, so an empty result must be skipped before it is
        // dereferenced.
        if (!definition)
            continue;
        checkExpressions(*definition);
        checkDropDownLists(*definition);
    }
}

} // namespace

// A store's life, its definition and its sharing. The other row_store_*.cpp files hold the rest.

#include "platform/data/row_store.h"

#include "platform/data/row_reader.h"
#include "platform/data/store_state.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Taking a definition raises no row focus change: the stored rows of one are simply there.
void announceDefinition(const std::shared_ptr<StoreState> state)
{
    // The caller's shared_ptr is taken by value, so the state lives on even if a handler destroys
    // the store; that is also why the store pointer is tested after notify().
    state->followRows(1);
    state->focusPending = false;
    state->notify({StoreState::Change::Kind::Definition});
    if (state->store)
        state->store->onDefinitionChanged();
}

void define(StoreState &state, std::optional<Definition> definition)
{
    // The definition is moved away here, so the lines below read it from the state. The
    // announcement comes last, when rows, filter and sort are all in place.
    state.redefine(std::move(definition), {}, {});
    state.arguments.clear();
    state.shared->filter = state.definition.filter;
    state.shared->sort = state.definition.sort;
    state.replaceRows(storedRows(state.definition));
    announceDefinition(state.shared_from_this());
}

void announceRows(const std::shared_ptr<StoreState> state)
{
    // The reset goes out before the focus event, so a view has let go of the old rows by the time
    // focus handlers run.
    state->notify({StoreState::Change::Kind::Reset});
    state->raisePendingFocus();
}

void joinEmptyRows(StoreState &state)
{
    const Definition &definition = state.definition;
    // Filter and sort start again from the definition's own, not from those of the rows being
    // left.
    state.join(std::make_shared<SharedRows>(
        SharedRows{RowSet(int(definition.columns.size())), definition.filter, {}, definition.sort}));
    state.followRows(1);
}

QString objectError(const Element &element, StoreState &state)
{
    static const QRegularExpression validName("^[\\p{L}_][\\p{L}\\p{N}_]*$");
    if (!state.defined || !validName.match(element.name).hasMatch())
        return QString("对象名称无效: %1").arg(element.name);
    // A column element that names no column stands for the column of its own name.
    const QString &column = element.column.isEmpty() ? element.name : element.column;
    if (element.kind == Element::Kind::Column && !state.definition.columnNumber(column))
        return QString("没有这一列: %1").arg(column);
    // A computed field's expression is compiled even when empty, another element's only when it
    // has one.
    const bool computes = element.kind == Element::Kind::Computed || !element.expression.isEmpty();
    if (computes && !Expression::compile(element.expression, state.shown, {}, &state.expressionError))
        return state.expressionError.message;
    return {};
}

} // namespace

RowStore::RowStore() : d(std::make_shared<StoreState>(this)) {}

RowStore::RowStore(const QString &definitionName, Transaction *db) : RowStore()
{
    setTransaction(db);
    setDefinition(definitionName);
}

RowStore::~RowStore()
{
    // The state can outlive the store while an announcement still holds it, so the pointer is
    // cleared before anything else is taken down.
    d->store = nullptr;
    d->lists.clear();
    d->leave();
}

bool RowStore::setDefinition(const QString &nameOrPath)
{
    QString error;
    std::optional<Definition> definition = Definition::load(nameOrPath, &error);
    if (!error.isEmpty())
        qWarning().noquote() << error;
    // Read before the move, as a moved-from optional still says that it has a value. A failed load
    // goes on to define() too, so the previous definition and rows go in either case.
    const bool found = definition.has_value();
    define(*d, std::move(definition));
    return found;
}

void RowStore::setDefinition(Definition definition)
{
    define(*d, std::move(definition));
}

bool RowStore::hasDefinition() const
{
    return d->defined;
}

QString RowStore::definitionName() const
{
    return d->definition.name;
}

void RowStore::cloneFrom(const RowStore &other)
{
    if (&other == this)
        return;
    // Called before other.d->grid is read, because definition() settles the other's grid first.
    const Definition &definition = other.definition();
    d->redefine(other.hasDefinition() ? std::optional(definition) : std::nullopt, other.d->grid,
                *other.d->shared);
    d->arguments = other.d->arguments;
    d->lists.copyRowsFrom(other.d->lists);
    announceDefinition(d);
}

const Definition &RowStore::definition() const
{
    d->markedLines();
    return d->settled();
}

const Element *RowStore::object(const QString &name) const
{
    return definition().element(name);
}

const Column *RowStore::column(const ColumnRef &column) const
{
    const int number = d->columnNumber(column);
    return number ? &d->markedLines().columns[size_t(number - 1)] : nullptr;
}

int RowStore::columnCount() const
{
    return int(d->definition.columns.size());
}

int RowStore::columnNumber(const QString &name) const
{
    return d->columnNamed(name);
}

Element &RowStore::modify(const QString &name)
{
    // The change is announced before the caller makes it. The element is looked up again
    // afterwards, as a handler may have altered the elements and left an earlier pointer dangling.
    if (d->definition.element(name))
        d->layoutChanged();
    Element *element = d->definition.element(name);
    // The scratch element is reset on each use, so nothing set through one unknown name shows up
    // under the next.
    return element ? *element : d->scratch = {};
}

Definition &RowStore::modifyDefinition()
{
    d->layoutChanged();
    return d->definition;
}

bool RowStore::addObject(Element element, QString *error)
{
    element.name = element.name.toLower();
    if (const QString reason = objectError(element, *d); !reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    // Has to come before the element is moved below, which takes its name along.
    d->grid.forget(element.name);
    if (Element *existing = d->definition.element(element.name))
        *existing = std::move(element);
    else
        d->definition.elements.push_back(std::move(element));
    d->layoutChanged();
    return true;
}

bool RowStore::removeObject(const QString &name)
{
    const QString key = name.toLower();
    // Later elements move down by one, and with them the handles that RowSource::findField()
    // derives from their index, so handles taken earlier no longer fit.
    if (!std::erase_if(d->definition.elements, [&](const Element &element) { return element.name == key; }))
        return false;
    d->grid.forget(key);
    d->layoutChanged();
    return true;
}

QString RowStore::select() const
{
    return d->definition.select;
}

bool RowStore::setSelect(const QString &select)
{
    if (!d->defined || select.trimmed().isEmpty())
        return false;
    d->definition.select = select;
    return true;
}

quint64 RowStore::revision() const
{
    // Taking the larger lets a change of sharing show even where the newly joined rows carry an
    // older revision.
    return std::max(d->rows().revision(), d->sharingRevision);
}

quint64 RowStore::layoutRevision() const
{
    return d->layoutRevision;
}

bool RowStore::shareFrom(RowStore &owner)
{
    // Compares number and types in order, but not names: Char, Char against Char alone is refused,
    // while two columns of equal type may be called differently.
    if (&owner == this || !hasDefinition() ||
        !std::ranges::equal(d->definition.columns, owner.d->definition.columns, {}, &Column::type,
                            &Column::type))
        return false;
    if (d->shared == owner.d->shared)
        return true;
    const std::shared_ptr<StoreState> state = d;
    state->join(owner.d->shared);
    state->followRows(1);
    // Joining rows is neither a retrieve nor an insert, so the drop-down lists are filled here,
    // and only if there are rows to show.
    if (!state->rows().live().empty())
        state->lists.autoRetrieve();
    announceRows(state);
    return true;
}

void RowStore::stopSharing()
{
    // Joining other rows changes the member list, so those leaving are collected first, with
    // owning pointers that keep them alive through the handlers.
    std::vector<std::shared_ptr<StoreState>> leaving;
    for (StoreState *member : d->shared->members) {
        // For a borrower this picks only the store itself; for the owner it picks all members but
        // itself, and none if nobody shares.
        if (d->borrowed == (member == d.get()))
            leaving.push_back(member->shared_from_this());
    }
    // All stores get their empty rows before the first handler runs, so no handler meets a store
    // that is still to be detached.
    for (const auto &member : leaving)
        joinEmptyRows(*member);
    for (const auto &member : leaving)
        announceRows(member);
}

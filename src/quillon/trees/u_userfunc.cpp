/*
 * Shows the rows of a source store as a tree with check boxes and keeps the ticks of parents and
 * children in step. Leaves get their tick from the target store when the tree is built or
 * refreshed; a click instead sets the item, then everything below it, then everything above it.
 * The state of a branch is not read from any row but worked out from its direct children by
 * of_setparentstate(). The ticks live in the items' state pictures, and both stores are held as
 * plain pointers, so they must outlive their use here.
 */
#include "quillon/trees/u_userfunc.h"

#include "platform/ui/input.h"
#include "quillon/util/string_functions.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr int boxSize = 16;
// Must equal the picture index that the source gives its leaves. build() knows leaves by
// is_lastclscol, but refresh() has just the item to go by.
constexpr int leafPicture = 4;

int stateOf(bool checked)
{
    return checked ? u_userfunc::Checked : u_userfunc::Unchecked;
}

// The style's own check box, unchecked, checked and partly checked.
QList<QIcon> checkBoxes(QWidget *tree)
{
    QList<QIcon> boxes;
    // The order must follow the State enum: Unchecked is 1, Checked 2 and PartlyChecked 3.
    for (const QStyle::State state : {QStyle::State_Off, QStyle::State_On, QStyle::State_NoChange}) {
        // The pixmap is sized in device pixels and then given the ratio, so painting goes on in
        // logical units: at a ratio of 2 it has 32 by 32 pixels, and the box still fills 14 by 14
        // units inside a margin of 1.
        QPixmap box(boxSize * tree->devicePixelRatio(), boxSize * tree->devicePixelRatio());
        box.setDevicePixelRatio(tree->devicePixelRatio());
        // A new pixmap has undefined content, so it is cleared before the style draws on it.
        box.fill(Qt::transparent);
        QPainter painter(&box);
        QStyleOptionButton option;
        option.initFrom(tree);
        option.rect = QRect(1, 1, boxSize - 2, boxSize - 2);
        option.state = state | QStyle::State_Enabled;
        tree->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, tree);
        boxes << QIcon(box);
    }
    return boxes;
}

} // namespace

u_userfunc::u_userfunc(QWidget *parent) : ou_tvdw(parent)
{
    units::resize(this, 503, 368);
    setRootIsDecorated(true);
    setStatePictures(checkBoxes(this));
    onStatePictureClicked.replace([this](int handle) {
        // Clicks do nothing until of_setenabled(true), as ib_enabled starts out false.
        if (ib_enabled)
            of_clickitem(handle);
    });
}

int u_userfunc::of_setdatatarget(RowStore *ads_target, const QString &as_id)
{
    if (!ads_target || f_str_isnull(as_id))
        return -1;
    const Column *id = ads_target->column(as_id);
    if (!id || id->type != ColumnType::Char)
        return -1;
    ids_target = ads_target;
    ls_iddd_tg = as_id;
    return 1;
}

bool u_userfunc::isTicked(const QString &id) const
{
    // Only the stored text is trimmed here, so the caller passes a trimmed id: a stored "12  "
    // then matches "12". The scan runs once for each leaf, so the cost grows with leaves times
    // target rows.
    for (int row = 1; row <= ids_target->rowCount(); ++row) {
        if (trimSpaces(ids_target->text(row, ls_iddd_tg)) == id)
            return true;
    }
    return false;
}

int u_userfunc::of_inittreeview(int al_handle, const QString &as_pid, bool ab_expand)
{
    if (!ids_temp || !ids_target)
        return -1;
    const WaitPointer wait;
    // The path starts with as_pid, so a row below that repeats this id is not descended into
    // either.
    QStringList path{as_pid};
    return build(al_handle, as_pid, ab_expand, path);
}

// The path holds the ids above, so that a row that is its own ancestor is shown once and not descended into.
int u_userfunc::build(int parent, const QString &parentId, bool expand, QStringList &path)
{
    // With an empty target every new item starts Unchecked, and the walk up from each leaf can be
    // left out.
    const bool anyTicked = ids_target->rowCount() > 0;
    for (int row = 1; row <= ids_temp->rowCount(); ++row) {
        if (ids_temp->text(row, is_piddd) != parentId)
            continue;
        const QString id = ids_temp->text(row, ls_iddd);
        const bool leaf = ids_temp->text(row, is_lastclscol) == "Y";
        const bool ticked = leaf && isTicked(trimSpaces(id));
        const int handle =
            insertLast(parent, {.label = ids_temp->text(row, is_nameee),
                                .data = id,
                                .picture = ids_temp->item(row, is_pictureindexcol).toInt(),
                                .selectedPicture = ids_temp->item(row, is_selectpictureindexcol).toInt(),
                                .statePicture = stateOf(ticked),
                                .children = !leaf});
        // The items above are worked out again after each leaf. A ticked first leaf makes its
        // parent Checked; an unticked second one then turns it to PartlyChecked.
        if (leaf && anyTicked)
            of_setparentstate(handle, ticked);
        if (!leaf && handle > 0 && !path.contains(id)) {
            path << id;
            build(handle, id, expand, path);
            // Taking the id off again lets it appear in a neighbouring branch; just its own
            // descendants may not repeat it.
            path.removeLast();
        }
        if (expand)
            expandItem(handle);
    }
    return 1;
}

void u_userfunc::setState(int handle, int state)
{
    // Changes this one item. Whoever calls it has to bring the items below and above in step.
    changeItem(handle, [state](TreeItem &item) { item.statePicture = state; });
}

int u_userfunc::of_clickitem(int al_handle)
{
    const std::optional<TreeItem> clicked = item(al_handle);
    if (al_handle < 1 || !clicked)
        return -1;
    // A partly ticked item counts as ticked here, so clicking it clears the whole subtree.
    const bool checked = clicked->statePicture == Unchecked;
    setState(al_handle, stateOf(checked));
    of_setchildstate(al_handle, checked);
    // Comes after the item's own state is set, because the parent compares the states of its
    // children, this item among them.
    of_setparentstate(al_handle, checked);
    return 1;
}

int u_userfunc::of_setchildstate(int al_handle, bool ab_checked)
{
    if (al_handle < 0)
        return -1;
    for (int child : childItems(al_handle)) {
        setState(child, stateOf(ab_checked));
        of_setchildstate(child, ab_checked);
    }
    return 1;
}

int u_userfunc::of_setparentstate(int al_handle, bool ab_checked)
{
    if (al_handle < 0)
        return -1;
    // Goes from the nearest parent upward, since each level is judged by the level below it.
    // Children Checked and Checked give Checked; Checked and Unchecked give PartlyChecked, and a
    // PartlyChecked child matches neither value, so it makes all items above it partly ticked too.
    for (int above = parentItem(al_handle); above > 0; above = parentItem(above))
        setState(above, of_ischildsame(above, ab_checked) ? stateOf(ab_checked) : PartlyChecked);
    return 1;
}

bool u_userfunc::of_ischildsame(int al_handle, bool ab_checked) const
{
    if (al_handle < 0)
        return false;
    const QList<int> children = childItems(al_handle);
    // An item without children counts as the same for either value.
    return std::ranges::all_of(children,
                               [&](int child) { return item(child)->statePicture == stateOf(ab_checked); });
}

void u_userfunc::of_selectall()
{
    // Handle 0 stands above the top items, so this reaches the whole tree and no parent is left to
    // update.
    of_setchildstate(0, true);
}

int u_userfunc::of_refresh(int al_handle)
{
    if (al_handle < 0 || !ids_target)
        return -1;
    bool found = false;
    refresh(al_handle, found);
    return 1;
}

// Leaves take their tick from the target; the items above them follow, the lowest level first.
void u_userfunc::refresh(int handle, bool &found)
{
    // A nested call resets this too, so after a branch it speaks for that branch and the leaves
    // that follow. That is enough: if the children differ, of_ischildsame() fails for both values
    // and the parent becomes PartlyChecked, and if all are alike, the last child gives the right
    // value.
    found = false;
    int last = 0;
    for (int child : childItems(handle)) {
        const TreeItem node = *item(child);
        // Leaves are known by their picture, as the source gives it to them.
        const bool leaf = node.picture == leafPicture;
        const bool ticked = leaf && isTicked(trimSpaces(node.data));
        found = found || ticked;
        // A branch is cleared first and gets its real state from the nested call; one without
        // children stays Unchecked.
        setState(child, stateOf(ticked));
        if (firstChild(child) > 0)
            refresh(child, found);
        last = child;
    }
    if (last > 0)
        of_setparentstate(last, found);
}

bool u_userfunc::of_isselected(int al_handle) const
{
    const std::optional<TreeItem> found = item(al_handle);
    return found && (found->statePicture == Checked || found->statePicture == PartlyChecked);
}

QString u_userfunc::of_gethandledata(int al_hdl) const
{
    const std::optional<TreeItem> found = item(al_hdl);
    return found ? trimSpaces(found->data) : QString();
}

int u_userfunc::of_gethandlepicidx(int al_hdl) const
{
    const std::optional<TreeItem> found = item(al_hdl);
    return found ? found->picture : 0;
}

int u_userfunc::of_gethandlestateidx(int al_handle) const
{
    const std::optional<TreeItem> found = item(al_handle);
    // 0 lies outside State and so tells a missing item from an unticked one.
    return found ? found->statePicture : 0;
}

int u_userfunc::of_getroot() const
{
    return firstChild(0);
}

#include "moc_u_userfunc.cpp"

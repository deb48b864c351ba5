/*
 * Shows windows as documents under a tab bar, one at a time. open() docks a window, adds its tab
 * and makes it active; a click on a tab and the end of the active document lead to activate().
 * There makeActive() changes m_active and present() brings the page into view. The tab at an index
 * belongs to the document at the same index of m_documents, so both lists change together.
 * Handlers called on the way may close documents or switch to others, which is why m_active and
 * the list are checked again after them.
 */
#include "platform/ui/document_dock.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/look.h"
#include "platform/ui/pictures.h"
#include "platform/ui/window_host.h"

#include <QPainter>
#include <QTabBar>

namespace {

constexpr int tabsHeight = 29;
constexpr QColor tabsBackground{0xe3, 0xe8, 0xef};

QString tabsStyle()
{
    return QString("QTabBar::tab { height: 24px; margin: 3px 0 0 3px; padding: 0 4px 0 8px; color: #404a57;"
                   "  background: #edf0f5; border: 1px solid %1;"
                   "  border-top-left-radius: 4px; border-top-right-radius: 4px; }"
                   "QTabBar::tab:hover { background: %2; }"
                   "QTabBar::tab:selected { background: white; color: %3; border-bottom-color: white; }")
        .arg(look::line.name(), look::accentLight.name(), look::accent.darker(130).name());
}

} // namespace

DocumentDock::DocumentDock(QWidget *parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_page(new QWidget(this))
{
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->setTabsClosable(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setStyleSheet(tabsStyle());
    // The bar reports -1 when it has no tab left; value() turns that into null, which activate()
    // ignores.
    connect(m_tabs, &QTabBar::currentChanged, this,
            [this](int index) { activate(m_documents.value(index)); });
    connect(m_tabs, &QTabBar::tabCloseRequested, this, [this](int index) { askToClose(m_documents[index]); });
}

DocumentDock::~DocumentDock()
{
    // Child widgets are destroyed in ~QWidget, when the members of this class are already gone.
    // Without this, their last signals would still run remove().
    for (Window *document : std::as_const(m_documents))
        document->disconnect(this);
}

Window *DocumentDock::open(const QString &className, const QString &title, const QString &picture,
                           Parcel parameter)
{
    return open(windows::create(className), title, picture, std::move(parameter));
}

Window *DocumentDock::open(std::unique_ptr<Window> window, const QString &title, const QString &picture,
                           Parcel parameter)
{
    if (!window || window->hasClosed())
        return nullptr;
    // Keeps a retired window from being destroyed meanwhile, so that `document` can still be asked
    // at the end whether it is open.
    const dispatch::HandlerScope running;
    Window *document = window.release();
    arrange();
    WindowHost::dock(*document, m_page);
    m_documents << document;
    {
        // The first tab becomes current as soon as it is added, and would activate the document
        // before it has its title and connections.
        const QSignalBlocker silent(m_tabs);
        m_tabs->addTab(pictures::icon(picture), {});
    }
    setTitle(document, title);
    connect(document, &Window::finished, this, [this, document] { remove(document); });
    // A document that finishes and is then destroyed calls remove() twice; the second call no
    // longer finds it and returns.
    connect(document, &QObject::destroyed, this, [this, document] { remove(document); });

    makeActive(document);
    if (WindowHost::start(*document, std::move(parameter), Window::of(this)))
        present(document);
    return document->isOpen() ? document : nullptr;
}

QList<Window *> DocumentDock::documents() const
{
    return m_documents;
}

QString DocumentDock::title(const Window *document) const
{
    return m_tabs->tabData(indexOf(document)).toString();
}

void DocumentDock::setTitle(const Window *document, const QString &title)
{
    // The data keeps the plain title for title(), while the text doubles each "&", which the bar
    // would take for a shortcut mark: "R&D" is set as "R&&D".
    m_tabs->setTabData(indexOf(document), title);
    m_tabs->setTabText(indexOf(document), QString(title).replace('&', "&&"));
}

void DocumentDock::removeCloseButton(const Window *document)
{
    m_tabs->setTabButton(indexOf(document), QTabBar::RightSide, nullptr);
}

void DocumentDock::activate(Window *document)
{
    if (indexOf(document) < 0)
        return;
    const dispatch::HandlerScope running;
    makeActive(document);
    present(document);
}

bool DocumentDock::activate(const QString &title)
{
    // Goes backwards, so that of several documents with the same title the one opened last is
    // taken.
    for (qsizetype index = m_documents.size() - 1; index >= 0; --index) {
        if (this->title(m_documents[index]) == title) {
            activate(m_documents[index]);
            return true;
        }
    }
    return false;
}

// Stops at the first document that refuses; those closed before it stay closed. The loop relies on
// remove() taking each closed document off the list.
bool DocumentDock::closeAll()
{
    while (!m_documents.isEmpty()) {
        if (!askToClose(m_documents.last()))
            return false;
    }
    return true;
}

void DocumentDock::resizeEvent(QResizeEvent *)
{
    arrange();
}

void DocumentDock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), tabsBackground);
    if (!m_documents.isEmpty())
        painter.fillRect(0, tabsHeight - 1, width(), 1, look::line);
}

int DocumentDock::indexOf(const Window *document) const
{
    return int(m_documents.indexOf(document));
}

// The other documents follow when they are next shown.
void DocumentDock::arrange()
{
    m_tabs->setGeometry(0, 0, width(), tabsHeight);
    m_page->setGeometry(0, tabsHeight, width(), std::max(0, height() - tabsHeight));
    if (m_active)
        m_active->setGeometry(m_page->rect());
}

void DocumentDock::makeActive(Window *document)
{
    if (document == m_active)
        return;
    if (m_active)
        WindowHost::setActive(*m_active, false);
    if (indexOf(document) < 0) // that handler has closed it
        return;
    onActiveChanging(document);
    m_active = document;
    // The history ends with the latest document: after A, B, C, activating A gives B, C, A, and
    // closing A then leads back to C.
    m_history.removeOne(document);
    m_history << document;
    const QSignalBlocker silent(m_tabs);
    m_tabs->setCurrentIndex(indexOf(document));
}

// Each handler on the way may close the document or activate another.
void DocumentDock::present(Window *document)
{
    if (document != m_active)
        return;
    arrange();
    WindowHost::reportSize(*document);
    if (document != m_active)
        return;
    document->show();
    document->raise();
    // Before the others are hidden, or Qt would move the focus on within the one that has it.
    WindowHost::takeFocus(*document);
    // documents() returns a copy, so the loop holds even if hiding a window changes the list.
    for (Window *other : documents()) {
        if (other != m_active)
            other->hide();
    }
    if (document == m_active)
        WindowHost::setActive(*document, true);
}

// The user sees which document is asking.
bool DocumentDock::askToClose(Window *document)
{
    const dispatch::HandlerScope running;
    activate(document);
    return document->close();
}

void DocumentDock::remove(const Window *document)
{
    const int index = indexOf(document);
    if (index < 0)
        return;
    m_history.removeOne(m_documents.takeAt(index));
    {
        // The bar picks a new current tab by itself; its signal is blocked because m_history
        // decides which document follows.
        const QSignalBlocker silent(m_tabs);
        m_tabs->removeTab(index);
    }
    update();
    if (document != m_active)
        return;
    m_active = nullptr;
    // When the frame itself has closed, no other document is brought up in its place.
    if (const Window *frame = Window::of(this); frame && frame->hasClosed())
        return;
    if (m_history.isEmpty())
        onActiveChanging(nullptr);
    else
        activate(m_history.last());
}

#include "moc_document_dock.cpp"

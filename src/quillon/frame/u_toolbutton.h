#pragma once

#include <QPointer>
#include <QWidget>

class Label;
class Menu;
class u_toolbar;

// One button of the frame toolbar. It stands for a menu item: flat while the pointer is elsewhere, raised
// under it, sunk while pressed or while its item is checked, and a release over it chooses the item. From
// the first move over it the button holds the mouse, until it sees the pointer outside with no button down.
class u_toolbutton : public QWidget
{
    Q_OBJECT

public:
    enum Look { None = -1, Flat = 0, Raised = 1, Sunken = 2 };

    explicit u_toolbutton(QWidget *window);

    QPointer<Menu> imenu;
    u_toolbar *iuo_toolbar = nullptr;
    Label *st_text;
    QString is_picname; // the picture shown; the toolbar's business

    int ii_type = None;
    bool ib_mousecaptured = false;

    void of_highlight(int ai_type);
    // 1, or -1 when there was nothing to do.
    int of_capturemouse();
    int of_releasemouse();

    // The picture's place, which shifts with the sunken look.
    QRect pictureRect() const;
    bool edgeShown() const { return m_edge; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool isInside(const QPoint &pixels) const;
    bool itemEnabled() const;
    bool itemChecked() const;
    void place(int shift);

    QPoint m_pictureAt; // layout units, at rest
    QPoint m_textAt;
    QPoint m_shift;
    bool m_edge = false;
};

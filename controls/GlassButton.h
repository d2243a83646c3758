#pragma once

#include <QWidget>

#include <functional>

// An invisible child window over everything else in its rectangle: it draws nothing, so what
// lies beneath shows through, and it takes every mouse press there.
class TGlassButton : public QWidget {
    Q_OBJECT
public:
    // Created in front of its siblings.
    explicit TGlassButton(QWidget* Parent);

    // In the parent's client coordinates; brings the button in front again.
    void SetBounds(int Left, int Top, int Width, int Height);

    // A left press and release on the button.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    bool FPressed = false;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QEventLoop;
class QWidget;
class TPanel;

// A drop-down: its panel, hidden in its owner, opens in a borderless stay-on-top window of
// its own below an anchor, a pop-up of the owner's window that the window system neither
// manages nor lists (where the window system places windows itself, it places this one
// relative to the owner's window). A left press anywhere outside it, in any of the program's
// windows, closes it and still reaches what lies under the pointer; so does a request to quit, or the
// owner's window or its own going away. Keys and a change of the active window leave it open.
class TExplorerPopup : public QObject {
    Q_OBJECT
public:
    explicit TExplorerPopup(QWidget* Owner);
    ~TExplorerPopup() override;

    // The panel the drop-down shows; fill it with controls and size it.
    TPanel* Panel() const { return FPanel; }

    // Opens the drop-down below Anchor, a rectangle of the owner's window, and returns once it
    // has closed; the program's windows stay live and timers fire meanwhile. Does nothing while
    // it is open.
    void DropDown(const QRect& Anchor);
    // Closes it and gives the panel back to the owner, hidden. Does nothing while closed.
    void CloseUp();

    bool IsOpen() const { return FWindow != nullptr; }
    // The drop-down's own window while it is open.
    QWidget* PopupWindow() const { return FWindow; }

    // The screen area the placement keeps to: that of the screen holding the owner's window
    // unless replaced.
    std::function<QRect()> ScreenArea;

    // Where the drop-down's top-left corner goes: below the anchor, above it where the screen
    // ends too soon, and moved left where it would pass the screen's right edge.
    static QPoint Placement(QPoint AnchorTopLeft, int AnchorHeight, QSize PanelSize, const QRect& Screen);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Gives the keyboard back to the window that had it when the drop-down opened.
    void ReturnKeyboard();
    // Whether a press on Target at a screen point falls on the drop-down, edges included.
    bool Inside(const QObject* Target, QPoint ScreenPos) const;

    QPointer<QWidget> FOwner;
    TPanel* FPanel;
    QWidget* FWindow = nullptr;
    QPointer<QWidget> FKeyboardOwner;
    QEventLoop* FLoop = nullptr;
};

// The view of a browser window: its own context menu, the keys the program takes for itself,
// and no drops.
#pragma once

#include <QPointer>
#include <QWebEngineView>

namespace Lexiscope {

class ClientPage;

class ClientView : public QWebEngineView {
  Q_OBJECT

 public:
  // kind is kDefaultView or kCompactView (shell_services.h); the view makes its own page.
  ClientView(int kind, QWidget* parent);
  ~ClientView() override;

  ClientPage* Page() const { return page_; }
  // While hidden, gives the page's render widget the view's size at once, as showing would:
  // a page painted before the window is shown is then painted at its size.
  void LayOutWhileHidden();
  int Kind() const { return kind_; }

  // The user-interface labels of the context menu's items (110 undo to 116 select all) for a
  // language id: Latvian 1062, Lithuanian 1063, English for every other id.
  static QString MenuLabel(int lcid, int id);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void AttachFocusProxy();

  int kind_;
  ClientPage* page_;
  QPointer<QWidget> filtered_;
};

}  // namespace Lexiscope

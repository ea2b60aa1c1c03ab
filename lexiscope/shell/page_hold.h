// Keeps a picture of the page a view showed over it while the view goes to another page of
// ours, until that page shows what it was opened for. The engine keeps no old frame between
// our pages: without the picture the window would show an empty document until the new page
// has started and its lookup has answered.
// So it does when a view hidden with its page is shown again after its render process ended
// meanwhile: the picture is the one the view showed when it was hidden.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QWebEngineView;

namespace Lexiscope {

class ClientPage;

class PageHold : public QObject {
  Q_OBJECT

 public:
  PageHold(QWebEngineView* view, ClientPage* page);
  ~PageHold() override;

  bool Holding() const { return overlay_ != nullptr; }

  // The longest a picture stays, whatever the new page does.
  static constexpr int kGuardMs = 3000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Hold();
  // Puts picture over the view until the page shows (see Hold).
  void Cover(const QPixmap& picture);
  // reason goes to the shell log: shown, guard, resized, hidden, stopped or failed.
  void Release(const char* reason);
  void ProbeWhenSettled();
  void Probe();
  // The page has made its frame: the picture goes once the view has painted the next one.
  void AwaitFrame();
  // Ends the probes and the wait for a frame of the page given up.
  void StopWaiting();

  QWebEngineView* view_;
  QPointer<ClientPage> page_;
  QLabel* overlay_ = nullptr;
  QTimer guard_;
  QTimer frameWait_;
  QPointer<QWidget> drawing_;
  // The view as it was when it was hidden: shown again after its render process ended
  // meanwhile, the view would show an empty white client until the new process has drawn.
  QPixmap hiddenPicture_;
  bool endedWhileHidden_ = false;
  bool loaded_ = false;
  bool lookupOpen_ = false;
  bool probing_ = false;
  int generation_ = 0;
};

}  // namespace Lexiscope

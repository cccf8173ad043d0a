#pragma once
// The browser engine behind the web views lives in a library of its own (verotan_webengine), loaded the
// first time a web view opens, so that start-up and the sign-in window never load it.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class QWebEngineView;
class QWidget;

namespace web {

// A web view made by the engine: the same object as a widget and as the engine's view.
struct View {
  QWidget* widget = nullptr;
  QWebEngineView* view = nullptr;
};

// What the program asks of the engine.
class Engine {
 public:
  virtual ~Engine() = default;
  virtual View CreateView(QWidget* parent) = 0;
  virtual void SetUrl(QWebEngineView* view, const QUrl& url) = 0;
  // Loads the page a form posts (application/x-www-form-urlencoded) to the address.
  virtual void PostForm(QWebEngineView* view, const QUrl& url, const QByteArray& body) = 0;
  // A script that runs in every page and frame of the view once its document is ready.
  virtual void AddDocumentScript(QWebEngineView* view, const QString& name, const QString& source) = 0;
  // Silent mode, set first (the view gets a page of its own, so scripts and handlers come after it): its
  // pages' alert, confirm and prompt boxes show nothing (a confirm answers no, a prompt is cancelled) and
  // their script errors are not reported.
  virtual void SetSilent(QWebEngineView* view) = 0;
  // Called when a page in the view asks to close its window (a script's window.close()); the view itself
  // closes nothing.
  virtual void OnCloseRequested(QWebEngineView* view, std::function<void()> handler) = 0;
};

// The engine, loaded on the first call; nullptr (and a warning in the log) when its library is missing.
Engine* LoadEngine();

// What the engine needs settled before the application object exists, since it is loaded only later (with
// the first web view): shared OpenGL contexts, and for root a start without its sandbox, which it refuses
// to start for root. The program and every benchmark that opens a screen with a web view call it first.
// The engine's notes on its own start (its settings, a machine without graphics acceleration) and the notes
// and warnings of its log stay off the terminal unless VEROTAN_DEBUG is set (to anything but 0); the
// engine's errors and criticals, and the program's own warnings and errors, still go there.
void PrepareBeforeApplication();

}  // namespace web

// The library's entry point.
extern "C" using VerotanWebEngineEntry = web::Engine* (*)();
inline constexpr const char* kWebEngineEntry = "verotan_web_engine";

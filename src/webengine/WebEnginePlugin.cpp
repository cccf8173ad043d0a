// The browser engine of the web views, built as a library that the program loads on first use.
#include <QCoreApplication>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/ui/Form.h"
#include "shell/WebEngine.h"

namespace {

class SilentPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

class QtWebEngine : public web::Engine {
 public:
  web::View CreateView(QWidget* parent) override {
    auto* v = new QWebEngineView(parent);
    // A key the page does not use comes back to the view's parent as a new event.
    v->setProperty(ui::kHandsUnusedKeysBack, true);
    // A page that loads leaves the keyboard where the user is (every page of the views' profile, also one
    // that replaces a view's first page).
    QWebEngineProfile::defaultProfile()->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    // The program leaves its windows to the end of the process; a view's page must go before the engine's
    // profile, which goes with the application object.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, v, [v] { delete v; });
    return {v, v};
  }
  void SetUrl(QWebEngineView* view, const QUrl& url) override { view->setUrl(url); }
  void PostForm(QWebEngineView* view, const QUrl& url, const QByteArray& body) override {
    QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setPostData(body);
    view->load(request);
  }
  void SetSilent(QWebEngineView* view) override {
    if (dynamic_cast<SilentPage*>(view->page())) return;
    view->setPage(new SilentPage(view->page()->profile(), view));
  }
  void AddDocumentScript(QWebEngineView* view, const QString& name, const QString& source) override {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(true);
    script.setWorldId(QWebEngineScript::MainWorld);
    view->page()->scripts().insert(script);
  }
  void OnCloseRequested(QWebEngineView* view, std::function<void()> handler) override {
    QObject::connect(view->page(), &QWebEnginePage::windowCloseRequested, view, std::move(handler));
  }
};

}  // namespace

extern "C" Q_DECL_EXPORT web::Engine* verotan_web_engine() {
  static QtWebEngine engine;
  return &engine;
}

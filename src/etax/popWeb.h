#pragma once
// The window in which pages of the electronic tax-invoice service are shown: nothing but a browser that
// fills it. The browser engine is loaded with the first window; without it the window stays empty.
#include <QString>

#include "platform/ui/Form.h"

class QWebEngineView;

class popWeb : public ui::Form {
 public:
  popWeb();

  QWebEngineView* WB = nullptr;  // nullptr when the engine could not be loaded
  // Opened whenever the window becomes active, when not empty.
  QString vAddr;

  // Loads the address into WB.
  void Navigate2(const QString& address);
  // The window's outer height, kept once the window system has put its frame around it.
  void SetHeight(int twips);
  // The address WB was last sent to (also without an engine).
  const QString& NavigatedTo() const { return navigated_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void resizeEvent(class QResizeEvent* e) override;
  void showEvent(class QShowEvent* e) override;

 private:
  QWidget* wbWidget_ = nullptr;  // WB as a widget
  QString navigated_;
  int height_ = 0;
};

// Shows one of the service's pages the way its callers do: an address the service answered as an error
// code (beginning with "-") opens nothing; otherwise a new window with the caption, 10000 twips high,
// goes to the address and is shown modally. True when it was shown.
bool ShowServicePage(const QString& caption, const QString& address);
